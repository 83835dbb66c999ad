// The rules of the editors' own fields: the priority and completion boxes, the folder list, the
// keywords edit, the contact's title and labels, the task's times and the to-do's deadline.
#include "base/options.h"
#include "editors/edit_fields.h"
#include "platform/fake_desktop.h"
#include "schedule/schedule_fixtures.h"
#include "store/document.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

namespace {

// Each row types text into a box that holds `current` and expects the stored value. Priority takes
// a whole number from 0 to 100 with an optional "%" and trailing blank, or low, medium or high in
// any letter case, stored as 0, 50 and 100. Anything else keeps `current`: 150, -5, "7x", "urgent"
// and the empty text. Completion stores 100 for "yes" and "100%". "no" gives 0 only when the value
// was 100, so a partial 30 survives it.
TEST(GeneralComboBox, StoresTypedNumbersAndWordsAndIgnoresTheRest) {
    using K = EOrgGeneralCombo;
    const struct {
        K kind;
        const char* text;
        int current;
        int expected;
    } cases[] = {
        {K::Priority, "75% ", 20, 75},   {K::Priority, "75", 20, 75},     {K::Priority, "150", 20, 20},
        {K::Priority, "0%", 20, 0},      {K::Priority, "normal", 0, 50},  {K::Priority, "Medium", 0, 50},
        {K::Priority, "LOW", 90, 0},     {K::Priority, "high", 0, 100},   {K::Priority, "urgent", 40, 40},
        {K::Priority, "", 40, 40},       {K::Priority, "-5", 40, 40},     {K::Priority, "7x", 40, 40},
        {K::Completion, "yes", 30, 100}, {K::Completion, "no", 100, 0},   {K::Completion, "no", 30, 30},
        {K::Completion, "100%", 0, 100}, {K::Completion, "done", 30, 30},
    };
    // The text is streamed with each check so that a failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(OrgGeneralComboStore(c.kind, QString::fromLatin1(c.text), c.current), c.expected) << c.text;
}

// Percent mode lists 11 entries, from "0%" to "100%". Word mode maps a level to a word: 0 to 33 is
// low, 34 to 66 is medium and 67 or more is high. Completion reads "yes" only at exactly 100, so
// 99 still shows "no".
TEST(GeneralComboBox, OffersPercentsOrWordsAndShowsTheLevel) {
    using K = EOrgGeneralCombo;
    const QStringList percents = OrgGeneralComboEntries(K::Priority, true);
    ASSERT_EQ(percents.size(), 11);
    EXPECT_EQ(percents.first(), "0%");
    EXPECT_EQ(percents.last(), "100%");
    EXPECT_EQ(OrgGeneralComboEntries(K::Priority, false), (QStringList{"low", "medium", "high"}));
    EXPECT_EQ(OrgGeneralComboEntries(K::Completion, false), (QStringList{"no", "yes"}));
    EXPECT_EQ(OrgGeneralComboText(K::Priority, true, 75), "75%");
    // 33 and 34 are the low/medium boundary, and 67 is the first value shown as high.
    EXPECT_EQ(OrgGeneralComboText(K::Priority, false, 33), "low");
    EXPECT_EQ(OrgGeneralComboText(K::Priority, false, 34), "medium");
    EXPECT_EQ(OrgGeneralComboText(K::Priority, false, 67), "high");
    EXPECT_EQ(OrgGeneralComboText(K::Completion, false, 99), "no");
    EXPECT_EQ(OrgGeneralComboText(K::Completion, false, 100), "yes");
}

// Creating "Work\\Projects" also creates "Work". The list starts with the root and then walks
// depth first, so Projects comes right after its parent. Home is listed last because it was
// created after Work.
TEST(FolderSelector, ListsTheRootThenEveryFolderDepthFirstIndentedByLevel) {
    COrgDocument doc;
    doc.Tree().FindOrCreatePath(QStringLiteral("Work\\Projects"));
    doc.Tree().FindOrCreatePath(QStringLiteral("Home"));
    QStringList texts;
    QStringList paths;
    for (const SOrgFolderEntry& entry : OrgFolderSelectorEntries(&doc)) {
        texts << entry.text;
        paths << entry.path;
    }
    // The shown text has one leading blank per level below the root. The path is the full path
    // from the root.
    EXPECT_EQ(texts, (QStringList{"\\", " Work", "  Projects", " Home"}));
    EXPECT_EQ(paths, (QStringList{"\\", "\\Work", "\\Work\\Projects", "\\Home"}));
}

// Only the four words separated by blanks alone ask for the hint. One comma anywhere, three words
// or an empty text do not.
TEST(KeywordsEdit, HintsAtCommasWhenKeywordsAreSeparatedByBlanksOnly) {
    EXPECT_TRUE(OrgKeywordsNeedCommaHint("car house garden boat"));
    EXPECT_FALSE(OrgKeywordsNeedCommaHint("car, house garden boat"));
    EXPECT_FALSE(OrgKeywordsNeedCommaHint("car house garden"));
    EXPECT_FALSE(OrgKeywordsNeedCommaHint(""));
}

// The two notes in \Work spell budget and Budget differently. The unfiled note repeats "meeting",
// which is also used in the folder, and adds "budgie" and "garden".
class KeywordCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc.Tree().FindOrCreatePath(QStringLiteral("Work"));
        m_doc.AddItem(COrgTestItem(OrgItemNote, "a").In({"\\Work"}).Keywords({"meeting", "budget"}));
        m_doc.AddItem(COrgTestItem(OrgItemNote, "b").In({"\\Work"}).Keywords({"Budget", "agenda"}));
        m_doc.AddItem(COrgTestItem(OrgItemNote, "c").Keywords({"budgie", "garden", "meeting"}));
    }
    COrgDocument m_doc;
};

// "travel,  bud" is 12 characters long and the caret is at its end. The word runs back from the
// caret to just after the comma and two blanks, so it spans 9 to 12.
TEST_F(KeywordCompletion, TakesTheWordBeforeTheCaretAndListsTheFolderFirst) {
    const QString text = QStringLiteral("travel,  bud");
    const SOrgKeywordCompletion found =
        OrgKeywordCompletion(text, static_cast<int>(text.size()), "\\Work", &m_doc);
    EXPECT_EQ(found.word, "bud");
    EXPECT_EQ(found.wordStart, 9);
    EXPECT_EQ(found.wordEnd, 12);
    // One spelling per keyword, whatever its letter case; the others only add what is new.
    EXPECT_EQ(found.inFolder, QStringList{"budget"});
    EXPECT_EQ(found.others, QStringList{"budgie"});
    // Candidates are numbered through inFolder first and then others. Here 0 is budget, 1 is
    // budgie, and 2 is past the end, so it is empty.
    EXPECT_EQ(found.Candidate(1), "budgie");
    EXPECT_TRUE(found.Candidate(2).isEmpty());
    int caret = 0;
    // Characters 9 to 12 are replaced by "budget", and the caret lands after it at 9 + 6 = 15.
    EXPECT_EQ(OrgApplyKeyword(text, found, found.Candidate(0), &caret), "travel,  budget");
    EXPECT_EQ(caret, 15);
}

// After "x, " the word before the caret is empty, so every keyword matches. The folder's keywords
// come sorted, and "meeting" is left out of others because the folder already lists it.
TEST_F(KeywordCompletion, AnEmptyWordListsEveryKeywordOfTheFolderFirst) {
    const SOrgKeywordCompletion found = OrgKeywordCompletion("x, ", 3, "\\Work", &m_doc);
    EXPECT_TRUE(found.word.isEmpty());
    EXPECT_EQ(found.inFolder, (QStringList{"agenda", "budget", "meeting"}));
    EXPECT_EQ(found.others, (QStringList{"budgie", "garden"}));
}

// With the caret at 3, the word is "gar" even though more text follows. Without a caret pointer,
// applying "garden" still keeps ", meeting".
TEST_F(KeywordCompletion, AWordInTheMiddleEndsAtTheCaret) {
    const SOrgKeywordCompletion found = OrgKeywordCompletion("gar, meeting", 3, "\\Work", &m_doc);
    EXPECT_EQ(found.word, "gar");
    EXPECT_TRUE(found.inFolder.isEmpty());
    EXPECT_EQ(found.others, QStringList{"garden"});
    EXPECT_EQ(OrgApplyKeyword("gar, meeting", found, "garden"), "garden, meeting");
}

// The non-empty names are joined with a single blank. The company is used only when all three
// names are empty, and everything empty gives an empty name.
TEST(ContactTitle, NamesEachFollowedByOneBlankElseTheCompany) {
    const struct {
        const char* first;
        const char* middle;
        const char* last;
        const char* company;
        const char* expected;
    } cases[] = {
        {"Ann", "", "", "Acme", "Ann"},
        {"", "", "", "Acme", "Acme"},
        {"Ann", "B.", "Smith", "Acme", "Ann B. Smith"},
        {"", "", "Smith", "", "Smith"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrgContactDisplayName(c.first, c.middle, c.last, c.company), c.expected) << c.expected;

    // With false, the title is built from the variables, so it is "Smith". With true, the stored
    // title wins until it is cleared, and then the built name is used again.
    COrgItem contact =
        COrgTestItem(OrgItemContact, "Dr. Smith").Var("Last name", "Smith").Var("Company", "Acme");
    EXPECT_EQ(OrgContactTitle(contact, false), "Smith");
    EXPECT_EQ(OrgContactTitle(contact, true), "Dr. Smith");
    contact.SetTitle(QString());
    EXPECT_EQ(OrgContactTitle(contact, true), "Smith");
}

TEST(ContactLabels, OpenTheValueWithItsScheme) {
    // Removing the option makes the messenger link use the default web address as its prefix.
    OrgGetOptions().Remove(kOrgOptMessengerWebAddress);
    using L = EOrgContactLink;
    EXPECT_EQ(OrgContactLinkTarget(L::Email, "ann@example.org"), "mailto:ann@example.org");
    EXPECT_EQ(OrgContactLinkTarget(L::Email, "mailto:ann@example.org"), "mailto:ann@example.org");
    EXPECT_EQ(OrgContactLinkTarget(L::Web, "example.org"), "http://example.org");
    EXPECT_EQ(OrgContactLinkTarget(L::Web, "https://example.org"), "https://example.org");
    EXPECT_EQ(OrgContactLinkTarget(L::Call, "+48 600 100 200"), "callto:+48 600 100 200");
    EXPECT_EQ(OrgContactLinkTarget(L::Messenger, "ann77"), kOrgDefaultMessengerWebAddress + "ann77");
    EXPECT_EQ(OrgContactLinkTarget(L::Messenger, "http://x.example/ann"), "http://x.example/ann");
    EXPECT_TRUE(OrgContactLinkTarget(L::Call, "  ").isEmpty());

    // The fake desktop records each opened target. An empty e-mail opens nothing and returns
    // false.
    COrgFakeDesktop ui;
    COrgDesktopGuard guard(&ui);
    EXPECT_FALSE(OrgOpenContactLink(L::Email, ""));
    EXPECT_TRUE(ui.Opened().isEmpty());
    EXPECT_TRUE(OrgOpenContactLink(L::Call, "12345"));
    EXPECT_EQ(ui.Opened(), QStringList{"callto:12345"});
}

// The task opens at 10:00 to 11:30, a duration of 90 minutes. Moving the start to 11:00 stays
// before the end, so it returns false and the end is untouched. Moving it to 12:00 passes the end,
// so the end becomes 12:00 + 90 = 13:30 and the call returns true.
TEST(TaskTimes, AStartPastTheEndMovesTheEndKeepingTheDurationAtOpening) {
    COrgTaskTimes times(At(2024, 5, 6, 10), At(2024, 5, 6, 11, 30), false);
    EXPECT_FALSE(times.SetStart(At(2024, 5, 6, 11)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 11:30:00");
    // The duration kept is the one at opening (90 minutes), not the 30 minutes left just now.
    EXPECT_TRUE(times.SetStart(At(2024, 5, 6, 12)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 13:30:00");
    // An end before the start is put back after it.
    EXPECT_TRUE(times.SetEnd(At(2024, 5, 6, 9)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 13:30:00");
    EXPECT_FALSE(times.SetEnd(At(2024, 5, 6, 18)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 18:00:00");
}

// For a new task the stored 4 hours are ignored and a quarter hour is used: a start of 15:00 gives
// an end of 15:15.
TEST(TaskTimes, ANewTaskEndsAQuarterOfAnHourAfterTheStart) {
    COrgTaskTimes times(At(2024, 5, 6, 10), At(2024, 5, 6, 14), true);
    EXPECT_TRUE(times.SetStart(At(2024, 5, 6, 15)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 15:15:00");
}

// Stored as 10:00 to 9:00, the duration is negative, so it is replaced by 15 minutes. The rejected
// 8:00 end becomes 10:15.
TEST(TaskTimes, ATaskStoredEndingBeforeItStartsTakesAQuarterOfAnHour) {
    COrgTaskTimes times(At(2024, 5, 6, 10), At(2024, 5, 6, 9), false);
    EXPECT_TRUE(times.SetEnd(At(2024, 5, 6, 8)));
    EXPECT_EQ(Ymdhms(times.End()), "2024-05-06 10:15:00");
}

// Only a new item shows the zero date as `now`. An existing item keeps the zero date, and a real
// date is shown unchanged.
TEST(TaskDates, TheZeroDateOfANewItemIsShownAsNow) {
    const COrgDateTime now = At(2025, 3, 1, 8, 15);
    EXPECT_EQ(OrgEditorShownDate(COrgDateTime(0.0), true, now), now);
    EXPECT_EQ(OrgEditorShownDate(COrgDateTime(0.0), false, now), COrgDateTime(0.0));
    EXPECT_EQ(OrgEditorShownDate(At(2024, 1, 1), true, now), At(2024, 1, 1));
}

// A to-do without the deadline flag loads as unset, with the picker on `now`. Saving with the box
// on sets the flag and stores the picker as the task end, and loading again reads both back.
TEST(ToDoDeadline, TheBoxIsTheFlagAndThePickersTheEnd) {
    const COrgDateTime now = At(2025, 3, 1, 8, 15);
    COrgItem todo = COrgTestItem(OrgItemToDo, "Tax return");
    SOrgDeadlineFields fields = OrgLoadDeadline(todo, now);
    EXPECT_FALSE(fields.set);
    EXPECT_EQ(fields.when, now);

    OrgSaveDeadline(todo, {true, At(2025, 4, 30, 23, 59)});
    EXPECT_TRUE(todo.HasFlag(kOrgFlagDeadline));
    EXPECT_EQ(Ymdhms(todo.GetTaskEnd()), "2025-04-30 23:59:00");
    fields = OrgLoadDeadline(todo, now);
    EXPECT_TRUE(fields.set);
    EXPECT_EQ(fields.when, At(2025, 4, 30, 23, 59));

    // Saving with the box off clears the flag.
    OrgSaveDeadline(todo, {false, fields.when});
    EXPECT_FALSE(todo.HasFlag(kOrgFlagDeadline));
}

} // namespace
