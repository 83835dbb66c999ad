/*
 * Tests the quick search, both the per-item scoring function and the search object that ranks
 * matching items, splits them at a separator into in-scope and out-of-scope parts, and turns them
 * into list entries. The fixture installs a fake main window before each test and removes it
 * afterwards, so that choosing an entry and gaining focus can be checked through the calls the
 * window records. Each test fills a fresh document through the shared helper and then reads
 * scores, entry texts, or results with their guids and out-of-scope flags.
 */
#include "finding/quick_search.h"
#include "platform/fake_main_window.h"
#include "tests/finding/finding_fixture.h"

#include <gtest/gtest.h>

namespace {

class QuickSearchTest : public ::testing::Test {
protected:
    // The window must be in place before any test runs because choosing an entry and gaining focus
    // report to it, and TearDown clears it so that no later test reaches this fixture's window
    // once it is destroyed.
    void SetUp() override { OrgSetMainWindow(&m_window); }
    void TearDown() override { OrgSetMainWindow(nullptr); }
    QString Add(const COrgItem& item) { return OrgTestAddItem(m_doc, item); }
    // EntryTexts reflects only the latest Search, so every call searches again with whatever scope
    // is set at that moment.
    QStringList Entries(const QString& typed) {
        m_search.Search(typed, &m_doc);
        return m_search.EntryTexts();
    }

    COrgDocument m_doc;
    COrgQuickSearch m_search;
    COrgFakeMainWindow m_window;
};

TEST_F(QuickSearchTest, ScoresTheFirstPartThatMatches) {
    // The scoring flags are aggregate-initialised in order: {} keeps the defaults, and {true}
    // turns on partial words. In the three-value cases, {false, false, false} leaves the note
    // unread, and {false, true, true} gives words spread over several variables a weak 0.01.
    struct Case {
        const char* what;
        COrgTestItem item;
        const char* query;
        SOrgQuickScoring scoring;
        double score;
    };
    // The first part that matches decides the score. The whole query as a phrase in the title or
    // note gives 1.0, and every word present in any order gives 0.5. A variable holding the whole
    // text gives 0.2. Each partial keyword hit adds 0.5, so three keywords containing "work" would
    // reach 1.5 but are held at 1.0.
    const Case cases[] = {
        {"whole text in the title", COrgTestItem(OrgItemNote, "Grab the Red Apple"), "red apple", {}, 1.0},
        {"every word in the title", COrgTestItem(OrgItemNote, "Apple, red and ripe"), "red apple", {}, 0.5},
        {"one word missing", COrgTestItem(OrgItemNote, "Apple pie"), "red apple", {}, 0.0},
        {"blanks split the words", COrgTestItem(OrgItemNote, "Apple red"), "  red   apple ", {}, 0.5},
        {"the title wins over the keywords",
         COrgTestItem(OrgItemNote, "red apple").Keywords({"red", "apple"}),
         "red apple",
         {},
         1.0},
        {"every word a keyword",
         COrgTestItem(OrgItemNote, "x").Keywords({"Red", "apple"}),
         "red apple",
         {},
         1.0},
        {"half the words a keyword", COrgTestItem(OrgItemNote, "x").Keywords({"red"}), "red apple", {}, 0.5},
        {"contained keywords count only when partial",
         COrgTestItem(OrgItemNote, "x").Keywords({"homework"}),
         "work",
         {},
         0.0},
        {"a contained keyword, partial",
         COrgTestItem(OrgItemNote, "x").Keywords({"homework"}),
         "work",
         {true},
         0.5},
        {"partial adds up, at most 1",
         COrgTestItem(OrgItemNote, "x").Keywords({"homework", "networks", "work"}),
         "work",
         {true},
         1.0},
        {"a variable holds the whole text",
         COrgTestItem(OrgItemContact, "x").Var("City", "New York"),
         "new york",
         {},
         0.2},
        {"a variable by its display text", COrgTestItem(OrgItemNote, "x").Var("Flag", true), "true", {}, 0.2},
        {"the note like the title",
         COrgTestItem(OrgItemNote, "x").Body(OrgTestRtf("buy red apples")),
         "red apple",
         {},
         1.0},
        {"the note, words only",
         COrgTestItem(OrgItemNote, "x").Body(OrgTestRtf("apples, red")),
         "red apple",
         {},
         0.5},
        {"the note after the budget",
         COrgTestItem(OrgItemNote, "x").Body(OrgTestRtf("red apple")),
         "red apple",
         {false, false, false},
         0.0},
        {"words spread over variables, one-type pass",
         COrgTestItem(OrgItemContact, "x").Var("City", "York").Var("Nick", "new"),
         "new york",
         {false, true, true},
         0.01},
        {"words spread over variables, every type",
         COrgTestItem(OrgItemContact, "x").Var("City", "York").Var("Nick", "new"),
         "new york",
         {},
         0.0},
        {"the weak variable score never hides the note",
         COrgTestItem(OrgItemNote, "x").Body(OrgTestRtf("new york")).Var("City", "York new"),
         "new york",
         {false, true, true},
         1.0},
        {"nothing typed", COrgTestItem(OrgItemNote, "anything"), "   ", {}, 0.0},
    };
    // Every case adds its item to the same document, but the score is asked for that one item by
    // its guid.
    for (const Case& c : cases) {
        const QString guid = Add(c.item);
        EXPECT_DOUBLE_EQ(OrgQuickSearchScore(*m_doc.FindItemByGuid(guid), SOrgQuickQuery(c.query), c.scoring),
                         c.score)
            << c.what;
    }
}

TEST_F(QuickSearchTest, InScopeFirstThenTheRestAfterTheSeparator) {
    Add(COrgTestItem(OrgItemToDo, "Budget plan").In({"\\Work"}));
    Add(COrgTestItem(OrgItemNote, "Budget meeting notes").In({"\\Work"})); // another type
    Add(COrgTestItem(OrgItemToDo, "Budget").In({"\\Home"}));               // another folder
    Add(COrgTestItem(OrgItemToDo, "Old budget").In({"\\Work\\Archive"}));  // below: in scope
    Add(COrgTestItem(OrgItemToDo, "Nothing here").In({"\\Work"}));
    Add(COrgTestItem(OrgItemContact, "x").Keywords({"budget"}));
    m_search.SetScope("\\Work", OrgItemToDo);
    EXPECT_EQ(Entries("budget"), (QStringList{"Budget plan", "Old budget",
                                              " -- Out of current scope :", "Budget meeting notes  [Note]",
                                              "Budget  [ToDo]", "x  [Contact]"}));
    // The separator's position equals the index of the first out-of-scope result, and that result
    // shows as entry 3 because the separator entry shifts every later entry up by one.
    EXPECT_EQ(m_search.SeparatorPosition(), 2);
    EXPECT_TRUE(m_search.Results()[2].outOfScope);
    EXPECT_FALSE(m_search.Results()[1].outOfScope);

    // Entries map back to items; the separator to none.
    EXPECT_EQ(m_search.EntryGuid(1), m_search.Results()[1].guid);
    // Both the separator entry and an index past the last entry map to an empty guid.
    EXPECT_EQ(m_search.EntryGuid(2), QString());
    EXPECT_EQ(m_search.EntryGuid(3), m_search.Results()[2].guid);
    EXPECT_EQ(m_search.EntryGuid(6), QString());
    // Choose refuses the separator. Entry 5 is Results()[4], the contact, and choosing it both
    // locates the item in the window and opens its editor.
    EXPECT_FALSE(m_search.Choose(2));
    EXPECT_TRUE(m_search.Choose(5));
    EXPECT_EQ(m_window.m_located, QStringList{m_search.Results()[4].guid});
    EXPECT_EQ(m_window.m_openedEditors, QStringList{m_search.Results()[4].guid});

    // Nothing in scope: everything is out of scope, with the separator first.
    m_search.SetScope("\\Home", OrgItemNote);
    // With no matches in scope, the separator comes first, at position 0.
    EXPECT_EQ(Entries("plan"), (QStringList{" -- Out of current scope :", "Budget plan  [ToDo]"}));
    // Nothing at all: not even the separator.
    EXPECT_TRUE(Entries("zebra").isEmpty());
    EXPECT_TRUE(Entries("").isEmpty());
}

// Scope "\\" with type 0 takes in every item here, so no separator appears and the order is by
// score alone: 1.0, 1.0, 0.5, 0.2.
TEST_F(QuickSearchTest, RanksByScoreWithinEachPart) {
    Add(COrgTestItem(OrgItemNote, "x").Var("v", "red apple")); // 0.2
    Add(COrgTestItem(OrgItemNote, "Apple red"));               // 0.5
    Add(COrgTestItem(OrgItemNote, "A red apple"));             // 1.0
    Add(COrgTestItem(OrgItemNote, "Red apple too"));           // 1.0
    m_search.SetScope("\\", 0);
    EXPECT_EQ(Entries("red apple"), (QStringList{"A red apple", "Red apple too", "Apple red", "x"}));
    EXPECT_EQ(m_search.Results()[0].score, 1.0);
}

// There are 35 matches in scope, but the first pass stops at 30. Because at least ten were found
// in scope, no out-of-scope pass runs and there is no separator.
TEST_F(QuickSearchTest, PassesStopAtTheirCaps) {
    for (int i = 0; i < 35; ++i)
        Add(COrgTestItem(OrgItemNote, QStringLiteral("match %1").arg(i)).In({"\\In"}));
    for (int i = 0; i < 35; ++i)
        Add(COrgTestItem(OrgItemNote, QStringLiteral("match out %1").arg(i)).In({"\\Out"}));
    m_search.SetScope("\\In", OrgItemNote);
    m_search.Search("match", &m_doc);
    EXPECT_EQ(m_search.Results().size(), 30u); // ten or more in scope: no second pass
    EXPECT_EQ(m_search.SeparatorPosition(), -1);

    // With nothing in scope, the out-of-scope pass finds 70 matches and keeps 30, after a
    // separator at 0.
    COrgQuickSearch few;
    few.SetScope("\\Nowhere", OrgItemNote);
    few.Search("match", &m_doc);
    EXPECT_EQ(few.Results().size(), 30u); // the second pass's cap
    EXPECT_EQ(few.SeparatorPosition(), 0);
}

// When exact matches are scarce, the partial keyword matches are listed after the separator with
// their type.
TEST_F(QuickSearchTest, PartialWordsOnlyWhenFewResults) {
    Add(COrgTestItem(OrgItemNote, "n1").Keywords({"homework"}));
    Add(COrgTestItem(OrgItemNote, "n2").Keywords({"networking"}));
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("work"), (QStringList{" -- Out of current scope :", "n1  [Note]", "n2  [Note]"}));

    // Three exact results are enough: the partial pass does not run.
    for (int i = 0; i < 3; ++i)
        Add(COrgTestItem(OrgItemNote, QStringLiteral("work %1").arg(i)));
    // Once the exact title matches exist, the partial pass is skipped, so n1, n2 and the separator
    // vanish.
    EXPECT_EQ(Entries("work"), (QStringList{"work 0", "work 1", "work 2"}));
}

TEST_F(QuickSearchTest, NotesAreReadWithinTheBudget) {
    Add(COrgTestItem(OrgItemNote, "Shopping").Body(OrgTestRtf("remember the quinces")));
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("quince"), QStringList{"Shopping"});
    // A note budget of zero leaves the note bodies unread, so the only match is lost.
    m_search.SetNoteBudgetMs(0);
    EXPECT_TRUE(Entries("quince").isEmpty());
}

// The 64-character title is cut to its first 50 characters plus "...". Out of scope, the type
// suffix follows the dots.
TEST_F(QuickSearchTest, LongTitlesAreCut) {
    const QString title = QString(60, QLatin1Char('a')) + QStringLiteral(" key");
    Add(COrgTestItem(OrgItemTask, title));
    m_search.SetScope("\\", OrgItemTask);
    EXPECT_EQ(Entries("key"), QStringList{QString(50, QLatin1Char('a')) + "..."});
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("key").last(), QString(50, QLatin1Char('a')) + "...  [Task]");
}

TEST_F(QuickSearchTest, FocusWritesTheHint) {
    // FocusGained is static and writes its hint straight to the main window's advisor.
    COrgQuickSearch::FocusGained();
    EXPECT_EQ(m_window.m_advisorTexts, QStringList{"Quick search: simply start entering words.\r\n"});
}

} // namespace
