/*
 * Checks how the list views turn an item into cell text and icons, row emphasis, one-line detail
 * text, row heights, separator colours and background bitmap paths. Each test builds items with
 * COrgTestItem and calls the free OrgList functions directly, then compares the returned
 * SOrgListCell fields or strings with literal expectations. The fixture fixes the time locale,
 * points the options at a file in a temporary directory and sets the long date format, so
 * formatted dates match on any machine. Cell options are passed in as a value, so only the calls
 * that read settings themselves depend on the stored options.
 */
#include "base/options.h"
#include "store/item.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "views/list_cells.h"

#include <gtest/gtest.h>

#include <QDir>
#include <clocale>
#include <string>

namespace {
class ListCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Querying with nullptr returns the current LC_TIME name; it is copied into a std::string
        // because later setlocale calls may overwrite the returned buffer, and TearDown restores
        // it.
        m_locale = std::setlocale(LC_TIME, nullptr);
        // The "C" locale keeps any locale-dependent time formatting fixed, so the expected strings
        // do not change with the machine's language.
        std::setlocale(LC_TIME, "C");
        // The options file lives in the temporary directory, so resetting and setting options here
        // never touches settings outside the test.
        OrgSetOptionsFileForTests(m_dir.filePath(QStringLiteral("org_options.ini")));
        OrgResetOptionsForTests();
        // With "%Y-%m-%d" as the long date, the date columns below read e.g. "2024-03-05 14:30":
        // the long date followed by hours and minutes.
        OrgGetOptions().SetString(kOrgOptLongDate, QStringLiteral("%Y-%m-%d"));
    }
    void TearDown() override {
        // The options are reset before the options file is detached, which leaves the next test
        // with defaults; the locale is put back last.
        OrgResetOptionsForTests();
        OrgSetOptionsFileForTests(QString());
        std::setlocale(LC_TIME, m_locale.c_str());
    }

    // Removed with its contents when the fixture is destroyed, which also disposes of the options
    // file and the fake program directory.
    QTemporaryDir m_dir;
    std::string m_locale;
};
} // namespace

// A zero date and a date marked Invalid both show "unknown", while set dates show the long format
// plus the time; the column names match without regard to letter case ("ORG_MODIFIED").
TEST_F(ListCellsTest, DateColumnsShowTheLongFormatWithTheTime) {
    const COrgItem task = COrgTestItem(OrgItemTask, "t")
                              .From(COrgDateTime(0.0)) // never set
                              .To(COrgDateTime(45000.5, COrgDateTime::Invalid))
                              .Created(COrgDateTime::FromFields(2024, 3, 5, 14, 30))
                              .Modified(COrgDateTime::FromFields(2025, 12, 31, 23, 59));
    const SOrgListCellOptions options;
    EXPECT_EQ(OrgListCell(task, QStringLiteral("org_created"), options).text,
              QStringLiteral("2024-03-05 14:30"));
    EXPECT_EQ(OrgListCell(task, QStringLiteral("ORG_MODIFIED"), options).text,
              QStringLiteral("2025-12-31 23:59"));
    EXPECT_EQ(OrgListCell(task, QStringLiteral("org_taskstart"), options).text, QStringLiteral("unknown"));
    EXPECT_EQ(OrgListCell(task, QStringLiteral("org_taskend"), options).text, QStringLiteral("unknown"));
}

// For a to-do the end column depends on the deadline flag: "Not defined" without it, the formatted
// end date once the flag is set.
TEST_F(ListCellsTest, AToDoWithoutDeadlineShowsNotDefined) {
    COrgItem todo = COrgTestItem(OrgItemToDo, "t").To(COrgDateTime::FromFields(2026, 1, 2, 8, 0));
    const SOrgListCellOptions options;
    EXPECT_EQ(OrgListCell(todo, QStringLiteral("org_taskend"), options).text, QStringLiteral("Not defined"));
    todo.SetFlag(kOrgFlagDeadline, true);
    EXPECT_EQ(OrgListCell(todo, QStringLiteral("org_taskend"), options).text,
              QStringLiteral("2026-01-02 08:00"));
    // A task's end is always its end, whatever the flag.
    const COrgItem task = COrgTestItem(OrgItemTask, "t").To(COrgDateTime::FromFields(2026, 1, 2, 8, 0));
    EXPECT_EQ(OrgListCell(task, QStringLiteral("org_taskend"), options).text,
              QStringLiteral("2026-01-02 08:00"));
}

// Across the cases, 0 to 33 shows the Low icon and 67 to 100 the High icon. The middle band shows
// Medium only when percentages are on and no icon otherwise. The "N%" text appears only with the
// option, and the repeat icon only for a task whose repeating variable is set.
TEST_F(ListCellsTest, PriorityCellIconsAndText) {
    struct Case {
        int priority;
        bool asPercents;
        int type;
        bool repeating;
        EOrgPriorityIcon icon;
        const char* text;
        bool repeatIcon;
    } cases[] = {
        {0, false, OrgItemTask, false, EOrgPriorityIcon::Low, "", false},
        {33, false, OrgItemToDo, false, EOrgPriorityIcon::Low, "", false},
        {34, false, OrgItemToDo, false, EOrgPriorityIcon::None, "", false}, // medium stays quiet
        {66, true, OrgItemToDo, false, EOrgPriorityIcon::Medium, "66%", false},
        {67, false, OrgItemTask, false, EOrgPriorityIcon::High, "", false},
        {100, true, OrgItemTask, true, EOrgPriorityIcon::High, "100%", true},
        {50, false, OrgItemTask, true, EOrgPriorityIcon::None, "", true},
        {50, true, OrgItemToDo, true, EOrgPriorityIcon::Medium, "50%", false}, // only tasks repeat
    };
    for (const Case& c : cases) {
        COrgTestItem item = COrgTestItem(c.type, "t").Priority(c.priority);
        // A repeating item is marked by setting the variable task_repeating_n_active to 1; the
        // to-do case shows that this alone gives no repeat icon.
        if (c.repeating)
            item.Var("task_repeating_n_active", 1);
        // Fresh options for each case, so one case's percentage setting never carries over to the
        // next.
        SOrgListCellOptions options;
        options.priorityAsPercents = c.asPercents;
        const SOrgListCell cell = OrgListCell(item, QStringLiteral("org_priority"), options);
        // The priority is streamed into each failure message to tell which case failed.
        EXPECT_EQ(cell.priorityIcon, c.icon) << c.priority;
        EXPECT_EQ(cell.text, QString::fromLatin1(c.text)) << c.priority;
        EXPECT_EQ(cell.repeatIcon, c.repeatIcon) << c.priority;
    }
    // The option is read from the settings once, not per cell.
    OrgGetOptions().SetBool(kOrgOptPriorityAsPercents, true);
    // OrgListCellOptionsFromSettings builds the options struct from the stored settings; callers
    // then pass that value to each OrgListCell call.
    EXPECT_TRUE(OrgListCellOptionsFromSettings().priorityAsPercents);
}

// Completion is shown as a percentage, folders are joined with ';', the type shows its name, and
// user variables are found without regard to case ("done" finds "Done"), with booleans as "true".
// Unknown and empty variable names give empty text.
TEST_F(ListCellsTest, OtherColumnsShowTheVariableText) {
    const COrgItem note = COrgTestItem(OrgItemNote, "Rock & roll")
                              .Completion(40)
                              .In({"\\A", "\\B\\C"})
                              .Var("Done", true)
                              .Var("Weight", 1.5);
    const SOrgListCellOptions options;
    struct Case {
        const char* variable;
        const char* text;
    } cases[] = {
        {"org_completion", "40%"},
        {"org_folders", "\\A;\\B\\C"},
        {"org_item_type", "Note"},
        {"done", "true"},
        {"Weight", "1.5"},
        {"missing", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgListCell(note, QString::fromLatin1(c.variable), options).text,
                  QString::fromLatin1(c.text))
            << c.variable;
    // The title keeps the "&" as it is, and only the title column carries the type icon.
    const SOrgListCell title = OrgListCell(note, QStringLiteral("org_title"), options);
    EXPECT_EQ(title.text, QStringLiteral("Rock & roll"));
    EXPECT_TRUE(title.typeIcon);
    EXPECT_FALSE(OrgListCell(note, QStringLiteral("org_folders"), options).typeIcon);
}

// Rows are emphasized only for tasks and to-dos below 100% completion: 99 still counts as
// unfinished, while notes and contacts are never emphasized in these cases.
TEST_F(ListCellsTest, UnfinishedTasksAndToDosAreEmphasized) {
    struct Case {
        int type;
        int completion;
        bool emphasized;
    } cases[] = {{OrgItemTask, 0, true},    {OrgItemTask, 100, false}, {OrgItemToDo, 99, true},
                 {OrgItemToDo, 100, false}, {OrgItemNote, 0, false},   {OrgItemContact, 0, false}};
    for (const Case& c : cases) {
        const COrgItem item = COrgTestItem(c.type, "t").Completion(c.completion);
        EXPECT_EQ(OrgListRowEmphasized(item), c.emphasized) << c.type << "/" << c.completion;
    }
}

TEST_F(ListCellsTest, DetailTextIsTheNoteOnOneLineOrTheContactSummary) {
    // "\r\n" and "\n" each become one space while a lone "\r" is dropped, so "a\r\nb\nc\rd" gives
    // "a b cd".
    EXPECT_EQ(OrgListOneLine(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a b cd"));

    // The note body is RTF; the detail text is its plain text with the paragraph break turned into
    // a space.
    const COrgItem note = COrgTestItem(OrgItemNote, "t").Body("{\\rtf1 first\\par second}");
    EXPECT_EQ(OrgListDetailText(note), QStringLiteral("first second"));

    // The expected summary puts the e-mail and the ungrouped Company under "Personal:", the phone
    // under "Business:" with its line break flattened, ZIP before City under "Personal address:",
    // and the body's plain text after "note:", with the sections joined by "\r\n".
    const COrgItem contact = COrgTestItem(OrgItemContact, "t")
                                 .Var("[Personal] E-mails", "ann@example.org")
                                 .Var("Company", "Acme")
                                 .Var("[Business] Phone", "123\r\n456")
                                 .Var("[Personal] City", "Paris")
                                 .Var("[Personal] ZIP", "75001")
                                 .Body("{\\rtf1 likes tea}");
    EXPECT_EQ(OrgListDetailText(contact),
              QStringLiteral("Personal: [Personal] e-mails: ann@example.org [Personal] Company: Acme"
                             "\r\nBusiness: [Business] phone: 123 456"
                             "\r\nPersonal address: [Personal] ZIP: 75001 [Personal] City: Paris"
                             "\r\nnote: likes tea"));
    // A contact with no fields still yields all four section headings.
    EXPECT_EQ(OrgContactSummary(COrgTestItem(OrgItemContact, "t")),
              QStringLiteral("Personal:\r\nBusiness:\r\nPersonal address:\r\nnote:"));
}

TEST_F(ListCellsTest, RowGeometryAndSeparator) {
    // The values fit lines times line height plus two: 1 * 16 + 2 = 18 and 6 * 16 + 2 = 98.
    EXPECT_EQ(OrgListRowHeight(1, 16), 18);
    EXPECT_EQ(OrgListRowHeight(6, 16), 98);
    // A one-line row never shows detail, even when tall; two lines need a height of at least
    // OrgListRowHeight(2, 16) = 34 here, so 18 is not enough.
    EXPECT_FALSE(OrgListShowsDetail(1, 98));
    EXPECT_FALSE(OrgListShowsDetail(2, 18));
    EXPECT_TRUE(OrgListShowsDetail(2, 34));

    // The separator goes 50 lighter on a background whose whole-number channel mean is 127 or less
    // and 50 darker otherwise, each channel held to 0..255. For example (240, 10, 130) has mean
    // 126, so it becomes (255, 60, 180), with 290 held at 255.
    struct Case {
        SOrgRgb background;
        SOrgRgb line;
    } cases[] = {
        {{0, 0, 0}, {50, 50, 50}},          {{255, 255, 255}, {205, 205, 205}},
        {{127, 128, 128}, {177, 178, 178}},                                   // mean 127: dark
        {{128, 128, 128}, {78, 78, 78}},    {{240, 10, 130}, {255, 60, 180}}, // held to the colour range
        {{20, 250, 140}, {0, 200, 90}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgListSeparatorColor(c.background), c.line) << c.background.red;
}

TEST_F(ListCellsTest, BackgroundBitmapIsLookedUpOnlyWhenWantedAndPresent) {
    // Tasks have no background name at all; the other types, including undefined, get a per-type
    // bitmap name.
    EXPECT_TRUE(OrgListBackgroundName(OrgItemTask).isEmpty());
    EXPECT_EQ(OrgListBackgroundName(OrgItemToDo), QStringLiteral("todos_list_background.bmp"));
    EXPECT_EQ(OrgListBackgroundName(OrgItemUndefined), QStringLiteral("any_list_background.bmp"));

    const QString program = m_dir.filePath(QStringLiteral("program"));
    // A fake program directory with an images folder, where the notes bitmap is placed.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/images")));
    const QString bitmap = program + QStringLiteral("/images/notes_list_background.bmp");
    // A two-byte file is enough for the lookup to find it.
    ASSERT_TRUE(OrgWriteFileBytes(bitmap, "BM"));
    const QString notes = OrgListBackgroundName(OrgItemNote);

    // The result is compared after QDir::cleanPath so the check does not depend on how the
    // separators are joined.
    EXPECT_EQ(QDir::cleanPath(OrgListBackgroundPath(notes, true, program)), bitmap);
    EXPECT_TRUE(OrgListBackgroundPath(notes, false, program).isEmpty());
    // Without a contacts bitmap in the images folder the path is empty, even though the background
    // is wanted.
    EXPECT_TRUE(OrgListBackgroundPath(OrgListBackgroundName(OrgItemContact), true, program).isEmpty());
    // A full path that exists is returned as given, whatever program directory is passed.
    EXPECT_EQ(OrgListBackgroundPath(bitmap, true, QStringLiteral("/elsewhere")), bitmap);
    EXPECT_TRUE(OrgListBackgroundPath(notes, true, QString()).isEmpty());
    // The option is off unless set.
    EXPECT_TRUE(OrgListBackgroundPath(OrgItemNote).isEmpty());
}
