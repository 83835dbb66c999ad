#include "finding/quick_search.h"
#include "platform/fake_main_window.h"
#include "tests/finding/finding_fixture.h"

#include <gtest/gtest.h>

namespace {

class QuickSearchTest : public ::testing::Test {
protected:
    void SetUp() override { OrgSetMainWindow(&m_window); }
    void TearDown() override { OrgSetMainWindow(nullptr); }
    QString Add(const SFindingItem& wanted) { return OrgTestAddItem(m_doc, wanted); }
    QStringList Entries(const QString& typed) {
        m_search.Search(typed, &m_doc);
        return m_search.EntryTexts();
    }

    COrgDocument m_doc;
    COrgQuickSearch m_search;
    COrgFakeMainWindow m_window;
};

TEST_F(QuickSearchTest, ScoresTheFirstPartThatMatches) {
    COrgVar flag;
    flag.SetBool(true);
    struct Case {
        const char* what;
        SFindingItem item;
        const char* query;
        SOrgQuickScoring scoring;
        double score;
    };
    const Case cases[] = {
        {"whole text in the title", {"Grab the Red Apple"}, "red apple", {}, 1.0},
        {"every word in the title", {"Apple, red and ripe"}, "red apple", {}, 0.5},
        {"one word missing", {"Apple pie"}, "red apple", {}, 0.0},
        {"blanks split the words", {"Apple red"}, "  red   apple ", {}, 0.5},
        {"the title wins over the keywords",
         {"red apple", OrgItemNote, {"\\"}, {"red", "apple"}},
         "red apple",
         {},
         1.0},
        {"every word a keyword", {"x", OrgItemNote, {"\\"}, {"Red", "apple"}}, "red apple", {}, 1.0},
        {"half the words a keyword", {"x", OrgItemNote, {"\\"}, {"red"}}, "red apple", {}, 0.5},
        {"contained keywords count only when partial",
         {"x", OrgItemNote, {"\\"}, {"homework"}},
         "work",
         {},
         0.0},
        {"a contained keyword, partial", {"x", OrgItemNote, {"\\"}, {"homework"}}, "work", {true}, 0.5},
        {"partial adds up, at most 1",
         {"x", OrgItemNote, {"\\"}, {"homework", "networks", "work"}},
         "work",
         {true},
         1.0},
        {"a variable holds the whole text",
         {"x", OrgItemContact, {"\\"}, {}, {}, {{"City", COrgVar(QStringLiteral("New York"))}}},
         "new york",
         {},
         0.2},
        {"a variable by its display text",
         {"x", OrgItemNote, {"\\"}, {}, {}, {{"Flag", flag}}},
         "true",
         {},
         0.2},
        {"the note like the title",
         {"x", OrgItemNote, {"\\"}, {}, OrgTestRtf("buy red apples")},
         "red apple",
         {},
         1.0},
        {"the note, words only",
         {"x", OrgItemNote, {"\\"}, {}, OrgTestRtf("apples, red")},
         "red apple",
         {},
         0.5},
        {"the note after the budget",
         {"x", OrgItemNote, {"\\"}, {}, OrgTestRtf("red apple")},
         "red apple",
         {false, false, false},
         0.0},
        {"words spread over variables, one-type pass",
         {"x",
          OrgItemContact,
          {"\\"},
          {},
          {},
          {{"City", COrgVar(QStringLiteral("York"))}, {"Nick", COrgVar(QStringLiteral("new"))}}},
         "new york",
         {false, true, true},
         0.01},
        {"words spread over variables, every type",
         {"x",
          OrgItemContact,
          {"\\"},
          {},
          {},
          {{"City", COrgVar(QStringLiteral("York"))}, {"Nick", COrgVar(QStringLiteral("new"))}}},
         "new york",
         {},
         0.0},
        {"the weak variable score never hides the note",
         {"x",
          OrgItemNote,
          {"\\"},
          {},
          OrgTestRtf("new york"),
          {{"City", COrgVar(QStringLiteral("York new"))}}},
         "new york",
         {false, true, true},
         1.0},
        {"nothing typed", {"anything"}, "   ", {}, 0.0},
    };
    for (const Case& c : cases) {
        const QString guid = Add(c.item);
        EXPECT_DOUBLE_EQ(OrgQuickSearchScore(*m_doc.FindItemByGuid(guid), SOrgQuickQuery(c.query), c.scoring),
                         c.score)
            << c.what;
    }
}

TEST_F(QuickSearchTest, InScopeFirstThenTheRestAfterTheSeparator) {
    Add({"Budget plan", OrgItemToDo, {"\\Work"}});
    Add({"Budget meeting notes", OrgItemNote, {"\\Work"}}); // another type
    Add({"Budget", OrgItemToDo, {"\\Home"}});               // another folder
    Add({"Old budget", OrgItemToDo, {"\\Work\\Archive"}});  // below: in scope
    Add({"Nothing here", OrgItemToDo, {"\\Work"}});
    Add({"x", OrgItemContact, {"\\"}, {"budget"}});
    m_search.SetScope("\\Work", OrgItemToDo);
    EXPECT_EQ(Entries("budget"), (QStringList{"Budget plan", "Old budget",
                                              " -- Out of current scope :", "Budget meeting notes  [Note]",
                                              "Budget  [ToDo]", "x  [Contact]"}));
    EXPECT_EQ(m_search.SeparatorPosition(), 2);
    EXPECT_TRUE(m_search.Results()[2].outOfScope);
    EXPECT_FALSE(m_search.Results()[1].outOfScope);

    // Entries map back to items; the separator to none.
    EXPECT_EQ(m_search.EntryGuid(1), m_search.Results()[1].guid);
    EXPECT_EQ(m_search.EntryGuid(2), QString());
    EXPECT_EQ(m_search.EntryGuid(3), m_search.Results()[2].guid);
    EXPECT_EQ(m_search.EntryGuid(6), QString());
    EXPECT_FALSE(m_search.Choose(2));
    EXPECT_TRUE(m_search.Choose(5));
    EXPECT_EQ(m_window.m_located, QStringList{m_search.Results()[4].guid});
    EXPECT_EQ(m_window.m_openedEditors, QStringList{m_search.Results()[4].guid});

    // Nothing in scope: everything is out of scope, with the separator first.
    m_search.SetScope("\\Home", OrgItemNote);
    EXPECT_EQ(Entries("plan"), (QStringList{" -- Out of current scope :", "Budget plan  [ToDo]"}));
    // Nothing at all: not even the separator.
    EXPECT_TRUE(Entries("zebra").isEmpty());
    EXPECT_TRUE(Entries("").isEmpty());
}

TEST_F(QuickSearchTest, RanksByScoreWithinEachPart) {
    Add({"x", OrgItemNote, {"\\"}, {}, {}, {{"v", COrgVar(QStringLiteral("red apple"))}}}); // 0.2
    Add({"Apple red"});                                                                     // 0.5
    Add({"A red apple"});                                                                   // 1.0
    Add({"Red apple too"});                                                                 // 1.0
    m_search.SetScope("\\", 0);
    EXPECT_EQ(Entries("red apple"), (QStringList{"A red apple", "Red apple too", "Apple red", "x"}));
    EXPECT_EQ(m_search.Results()[0].score, 1.0);
}

TEST_F(QuickSearchTest, PassesStopAtTheirCaps) {
    for (int i = 0; i < 35; ++i)
        Add({QStringLiteral("match %1").arg(i), OrgItemNote, {"\\In"}});
    for (int i = 0; i < 35; ++i)
        Add({QStringLiteral("match out %1").arg(i), OrgItemNote, {"\\Out"}});
    m_search.SetScope("\\In", OrgItemNote);
    m_search.Search("match", &m_doc);
    EXPECT_EQ(m_search.Results().size(), 30u); // ten or more in scope: no second pass
    EXPECT_EQ(m_search.SeparatorPosition(), -1);

    COrgQuickSearch few;
    few.SetScope("\\Nowhere", OrgItemNote);
    few.Search("match", &m_doc);
    EXPECT_EQ(few.Results().size(), 30u); // the second pass's cap
    EXPECT_EQ(few.SeparatorPosition(), 0);
}

TEST_F(QuickSearchTest, PartialWordsOnlyWhenFewResults) {
    Add({"n1", OrgItemNote, {"\\"}, {"homework"}});
    Add({"n2", OrgItemNote, {"\\"}, {"networking"}});
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("work"), (QStringList{" -- Out of current scope :", "n1  [Note]", "n2  [Note]"}));

    // Three exact results are enough: the partial pass does not run.
    for (int i = 0; i < 3; ++i)
        Add({QStringLiteral("work %1").arg(i)});
    EXPECT_EQ(Entries("work"), (QStringList{"work 0", "work 1", "work 2"}));
}

TEST_F(QuickSearchTest, NotesAreReadWithinTheBudget) {
    Add({"Shopping", OrgItemNote, {"\\"}, {}, OrgTestRtf("remember the quinces")});
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("quince"), QStringList{"Shopping"});
    m_search.SetNoteBudgetMs(0);
    EXPECT_TRUE(Entries("quince").isEmpty());
}

TEST_F(QuickSearchTest, LongTitlesAreCut) {
    const QString title = QString(60, QLatin1Char('a')) + QStringLiteral(" key");
    Add({title, OrgItemTask, {"\\"}});
    m_search.SetScope("\\", OrgItemTask);
    EXPECT_EQ(Entries("key"), QStringList{QString(50, QLatin1Char('a')) + "..."});
    m_search.SetScope("\\", OrgItemNote);
    EXPECT_EQ(Entries("key").last(), QString(50, QLatin1Char('a')) + "...  [Task]");
}

TEST_F(QuickSearchTest, FocusWritesTheHint) {
    COrgQuickSearch::FocusGained();
    EXPECT_EQ(m_window.m_advisorTexts, QStringList{"Quick search: simply start entering words.\r\n"});
}

} // namespace
