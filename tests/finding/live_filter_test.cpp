/*
 * Tests COrgLiveFilter, which narrows a list of items by a title text and by keywords chosen from
 * a table built over a folder-and-type scope. Each test adds items to the fixture's document,
 * configures a filter and checks ItemPasses, the keyword table and list texts, menu texts, status
 * and what Tick reports. Most settings take effect at once. Owner notices and the rebuild after a
 * resize wait for the next Tick.
 */
#include "finding/live_filter.h"
#include "tests/finding/finding_fixture.h"

#include <gtest/gtest.h>

namespace {

class LiveFilterTest : public ::testing::Test {
protected:
    QString Add(const COrgItem& item) { return OrgTestAddItem(m_doc, item); }
    // Dereferences without a check; callers pass guids just returned by Add.
    const COrgItem& Item(const QString& guid) { return *m_doc.FindItemByGuid(guid); }

    // Selects the list entries of these keywords (each must be listed).
    void Select(COrgLiveFilter& filter, const QStringList& keywords) {
        std::vector<int> rows;
        for (const QString& keyword : keywords) {
            int row = -1;
            // The last row with an equal keyword wins; the comparison is exact, so Work and work
            // are different rows.
            for (size_t i = 0; i < filter.KeywordTable().size(); ++i) {
                if (filter.KeywordTable()[i].keyword == keyword)
                    row = static_cast<int>(i);
            }
            // A failed fatal assertion leaves only this helper, and the test carries on.
            ASSERT_GE(row, 0) << keyword.toStdString();
            rows.push_back(row);
        }
        filter.SetSelectedRows(rows);
    }

    std::vector<SOrgKeywordEntry> Table(const COrgLiveFilter& filter) { return filter.KeywordTable(); }

    COrgDocument m_doc;
};

TEST_F(LiveFilterTest, TextFilterIsALowerCasedSubstringOfTheTitle) {
    struct Case {
        const char* text;
        const char* title;
        bool passes;
    };
    // A case matches when the lower-cased text lies inside the lower-cased title: "ab c" lies in
    // "grab cake" because the blank between the words counts, but not in "ab-c".
    const Case cases[] = {
        {"ab c", "Grab cake", true}, // across a word boundary, the blank included
        {"ab c", "ab-c", false},         {"AB C", "grab CAKE", true},
        {" ", "Grab cake", true},        {" ", "Grab", false},
        {"über", "Das ÜBER Ding", true}, {"*", "anything", false}, // no wildcards
        {"", "anything", true},                                    // an empty edit filters nothing
    };
    for (const Case& c : cases) {
        // Each case adds a new item; earlier ones remain, but only this guid is checked.
        const QString guid = Add(COrgTestItem(OrgItemNote, QString::fromUtf8(c.title)));
        COrgLiveFilter filter(false, &m_doc);
        filter.SetTextFilterActive(true);
        filter.SetText(QString::fromUtf8(c.text));
        // false skips the scope check, so folder and type play no part.
        EXPECT_EQ(filter.ItemPasses(Item(guid), false), c.passes) << c.text << " / " << c.title;
        // Switched off, the text is kept but filters nothing.
        filter.SetTextFilterActive(false);
        EXPECT_TRUE(filter.ItemPasses(Item(guid), false));
    }
}

TEST_F(LiveFilterTest, KeywordMatchingInBothModes) {
    // Every keyword appears on some item so that it can be selected.
    Add(COrgTestItem(OrgItemNote, "all").Keywords({"a", "b", "c", "Work", "work"}));
    struct Case {
        int mode;
        QStringList selected;
        QStringList itemKeywords;
        bool passes;
    };
    const Case cases[] = {
        {OrgFilterMatchAny, {}, {"a"}, false}, // nothing selected: nothing passes
        {OrgFilterMatchAll, {}, {"a"}, false},
        {OrgFilterMatchAny, {"a"}, {"a", "b"}, true},
        {OrgFilterMatchAny, {"a", "b"}, {"b"}, true},
        {OrgFilterMatchAny, {"a", "b"}, {"c"}, false},
        {OrgFilterMatchAll, {"a", "b"}, {"a"}, false},
        {OrgFilterMatchAll, {"a", "b"}, {"b", "c", "a"}, true},
        {OrgFilterMatchAll, {"a"}, {}, false},
        {OrgFilterMatchAll, {"a", "b"}, {"a", "a"}, false}, // a repeated keyword is still one
        {OrgFilterMatchAny, {"Work"}, {"work"}, false},     // exact, letter case counts
        {OrgFilterMatchAll, {"work"}, {"work"}, true},
    };
    for (const Case& c : cases) {
        COrgLiveFilter filter(false, &m_doc);
        filter.SetKeywordFilterActive(true);
        filter.SetMatchMode(c.mode);
        Select(filter, c.selected);
        // A stand-alone item: ItemPasses takes the item itself, so its keywords need not be on a
        // stored item.
        COrgItem item;
        item.SetKeywords(c.itemKeywords);
        EXPECT_EQ(filter.ItemPasses(item, false), c.passes)
            << c.mode << " " << c.selected.join(',').toStdString() << " / "
            << c.itemKeywords.join(',').toStdString();
    }
}

TEST_F(LiveFilterTest, KeywordTableCountsItemsInScopeAndKeepsLetterCaseApart) {
    // Only the first three are notes in \Work or below; \WorkX shares the prefix but is a
    // different folder.
    Add(COrgTestItem(OrgItemNote, "1").In({"\\Work"}).Keywords({"Work", "x"}));
    Add(COrgTestItem(OrgItemNote, "2").In({"\\Work\\Sub"}).Keywords({"Work"}));
    Add(COrgTestItem(OrgItemNote, "3").In({"\\Work"}).Keywords({"work", "work"})); // named twice, one item
    Add(COrgTestItem(OrgItemToDo, "4").In({"\\Work"}).Keywords({"todo-only"}));    // another type
    Add(COrgTestItem(OrgItemNote, "5").In({"\\WorkX"}).Keywords({"beside"}));      // not below \Work
    COrgLiveFilter filter(false, &m_doc);
    filter.SetKeywordFilterActive(true);
    filter.SetScope("\\Work", OrgItemNote, true);
    // Work counts items 1 and 2, work counts item 3 once though named twice, and x counts item 1.
    const std::vector<SOrgKeywordEntry> expected = {{"Work", 2}, {"x", 1}, {"work", 1}};
    auto table = Table(filter);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], expected[0]); // the most popular first; the equal counts in any order
    EXPECT_TRUE((table[1] == expected[1] && table[2] == expected[2]) ||
                (table[1] == expected[2] && table[2] == expected[1]));
    // Each list text is the keyword followed by its count in brackets.
    ASSERT_EQ(filter.ListEntries().size(), 3);
    EXPECT_EQ(filter.ListEntries()[0], "Work (2)");

    // Without subfolders the item in \Work\Sub drops out.
    filter.SetScope("\\Work", OrgItemNote, false);
    // Without subfolders Work counts only item 1.
    EXPECT_EQ(Table(filter)[0], (SOrgKeywordEntry{"Work", 1}));
    // Every type.
    filter.SetScope("\\Work", 0, true);
    EXPECT_EQ(Table(filter).size(), 4u);
}

TEST_F(LiveFilterTest, AlphabeticalOrderIgnoresLetterCase) {
    // Banana and banana2 test both a capital and a shared beginning.
    Add(COrgTestItem(OrgItemNote, "1").Keywords({"cherry", "Banana", "apple", "Date", "banana2"}));
    COrgLiveFilter filter(false, &m_doc);
    filter.SetKeywordFilterActive(true);
    EXPECT_EQ(filter.MenuTexts(), (QStringList{"select all", "unselect all", "", "sort alphabetically"}));
    filter.RunMenuCommand(OrgFilterToggleOrder);
    EXPECT_EQ(filter.KeywordOrder(), OrgKeywordsAlphabetical);
    // The last menu text names the order the toggle would switch to.
    EXPECT_EQ(filter.MenuTexts().last(), "sort by popularity");
    // apple before Banana before cherry despite the capitals, and Banana before banana2, the
    // longer one.
    EXPECT_EQ(filter.ListEntries(),
              (QStringList{"apple (1)", "Banana (1)", "banana2 (1)", "cherry (1)", "Date (1)"}));
}

TEST_F(LiveFilterTest, SelectionSurvivesARebuildOnlyForTheSameType) {
    Add(COrgTestItem(OrgItemNote, "n1").In({"\\A"}).Keywords({"k1", "k2"}));
    Add(COrgTestItem(OrgItemNote, "n2").In({"\\B"}).Keywords({"k1"}));
    Add(COrgTestItem(OrgItemTask, "t1").In({"\\A"}).Keywords({"k1"}));
    COrgLiveFilter filter(false, &m_doc);
    filter.SetKeywordFilterActive(true);
    filter.SetScope("\\A", OrgItemNote, true);
    Select(filter, {"k1", "k2"});

    // Another folder, same type: k1 is still there and still selected, k2 is gone.
    filter.SetScope("\\B", OrgItemNote, true);
    EXPECT_EQ(filter.SelectedKeywords(), QStringList{"k1"});
    // Back again: k2 is not reselected, it was lost with the previous list.
    filter.SetScope("\\A", OrgItemNote, true);
    EXPECT_EQ(filter.SelectedKeywords(), QStringList{"k1"});
    // Another tab: nothing is reselected.
    filter.SetScope("\\A", OrgItemTask, true);
    // The task scope lists k1 from t1, but the selection is not carried over because the type
    // changed.
    EXPECT_EQ(filter.ListEntries(), QStringList{"k1 (1)"});
    EXPECT_TRUE(filter.SelectedKeywords().isEmpty());

    // A folder without keyworded items empties the list, and then no item passes.
    Add(COrgTestItem(OrgItemTask, "plain").In({"\\C"}));
    filter.SetScope("\\C", OrgItemTask, true);
    EXPECT_TRUE(filter.ListEntries().isEmpty());
    // With no keyword selected, the keyword filter lets nothing through.
    EXPECT_FALSE(
        filter.ItemPasses(*m_doc.FindItemByGuid(Add(COrgTestItem(OrgItemTask, "p").In({"\\C"}))), true));
}

TEST_F(LiveFilterTest, ListStaysEmptyWhileTheKeywordFilterIsOff) {
    Add(COrgTestItem(OrgItemNote, "n").Keywords({"k"}));
    COrgLiveFilter filter(false, &m_doc);
    filter.SetScope("\\", 0, true);
    // The keyword filter is off, so no list is shown.
    EXPECT_TRUE(filter.ListEntries().isEmpty());
    filter.SetKeywordFilterActive(true);
    EXPECT_EQ(filter.ListEntries(), QStringList{"k (1)"});
    filter.SelectAll();
    filter.SetKeywordFilterActive(false);
    EXPECT_TRUE(filter.ListEntries().isEmpty());
    // Switched on again, the old selection is not brought back.
    filter.SetKeywordFilterActive(true);
    EXPECT_FALSE(filter.IsSelected(0));
}

TEST_F(LiveFilterTest, ScopeIsCheckedOnlyWhenAsked) {
    const QString task = Add(COrgTestItem(OrgItemTask, "t").In({"\\A\\Deep"}));
    const QString note = Add(COrgTestItem(OrgItemNote, "n").In({"\\A"}));
    const QString beside = Add(COrgTestItem(OrgItemTask, "b").In({"\\AB"}));
    COrgLiveFilter filter(false, &m_doc);
    filter.SetScope("\\a", OrgItemTask, true); // folder titles are case-blind
    // The task in \A\Deep passes because subfolders are included.
    EXPECT_TRUE(filter.ItemPasses(task, true));
    EXPECT_FALSE(filter.ItemPasses(note, true));
    // Without the scope check, the note's type does not matter.
    EXPECT_TRUE(filter.ItemPasses(note, false));
    // \AB is not below \A despite the shared prefix.
    EXPECT_FALSE(filter.ItemPasses(beside, true));
    filter.SetScope("\\A", OrgItemTask, false);
    EXPECT_FALSE(filter.ItemPasses(task, true));
    // An unknown guid never passes, even without the scope check.
    EXPECT_FALSE(filter.ItemPasses(QStringLiteral("{no-such-item}"), false));
}

TEST_F(LiveFilterTest, ChangesReachTheOwnerOnceOnTheNextTick) {
    Add(COrgTestItem(OrgItemNote, "n").Keywords({"k"}));
    COrgLiveFilter filter(false, &m_doc);
    filter.SetScope("\\", 0, true);

    struct Step {
        const char* what;
        std::function<void()> action;
        bool notifies;
    };
    // Each step must notify on the first Tick after it exactly when the case says so, and never on
    // the tick after that.
    const Step steps[] = {
        {"text filter on with an empty edit", [&] { filter.SetTextFilterActive(true); }, false},
        {"typing", [&] { filter.SetText("a"); }, true},
        {"more typing within one tick", [&] { filter.SetText("ab"), filter.SetText("abc"); }, true},
        {"the same text", [&] { filter.SetText("abc"); }, false},
        {"text filter off with text", [&] { filter.SetTextFilterActive(false); }, true},
        {"keyword filter on", [&] { filter.SetKeywordFilterActive(true); }, true},
        {"OR while OR", [&] { filter.SetMatchMode(OrgFilterMatchAny); }, false},
        {"And", [&] { filter.SetMatchMode(OrgFilterMatchAll); }, true},
        {"selection", [&] { filter.SetSelected(0, true); }, true},
        {"unselect all", [&] { filter.RunMenuCommand(OrgFilterUnselectAll); }, true},
        {"order", [&] { filter.RunMenuCommand(OrgFilterToggleOrder); }, true},
        {"scope", [&] { filter.SetScope("\\", OrgItemNote, true); }, false},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(filter.Tick().notifyOwner, step.notifies) << step.what;
        EXPECT_FALSE(filter.Tick().notifyOwner) << step.what;
    }
}

TEST_F(LiveFilterTest, StatusBlinksEveryThirdTickWhileActive) {
    COrgLiveFilter filter(false, &m_doc);
    // Ticks the filter and records its status after each tick.
    const auto statuses = [&](int ticks) {
        QStringList seen;
        for (int i = 0; i < ticks; ++i) {
            filter.Tick();
            seen << filter.StatusText();
        }
        return seen;
    };
    EXPECT_EQ(filter.StatusText(), "Filter inactive");
    EXPECT_EQ(statuses(3), (QStringList{"Filter inactive", "Filter inactive", ""}));
    // A text filter without text is not active.
    filter.SetTextFilterActive(true);
    EXPECT_EQ(statuses(3), (QStringList{"", "", ""}));
    filter.SetText("x");
    // While active, the status switches between shown and blank in runs of three ticks.
    EXPECT_EQ(statuses(9), (QStringList{"", "", "Filter active", "Filter active", "Filter active", "", "", "",
                                        "Filter active"}));
    filter.SetText("");
    filter.SetKeywordFilterActive(true);
    EXPECT_TRUE(filter.IsActive());
    filter.SetKeywordFilterActive(false);
    EXPECT_EQ(statuses(3).last(), "");
}

TEST_F(LiveFilterTest, ResizeRebuildsTheListOnTheNextTick) {
    COrgLiveFilter filter(false, &m_doc);
    filter.SetKeywordFilterActive(true);
    Add(COrgTestItem(OrgItemNote, "late").Keywords({"new"}));
    EXPECT_TRUE(filter.ListEntries().isEmpty());
    // The item added after the filter was made is not listed until a resize asks for a rebuild,
    // which the next Tick performs once.
    filter.Resized();
    EXPECT_TRUE(filter.NeedsRebuild());
    EXPECT_TRUE(filter.Tick().listRebuilt);
    EXPECT_EQ(filter.ListEntries(), QStringList{"new (1)"});
    EXPECT_FALSE(filter.Tick().listRebuilt);
}

TEST_F(LiveFilterTest, KeywordsOnlyPanelNeverFiltersText) {
    const QString guid = Add(COrgTestItem(OrgItemNote, "Grab cake"));
    // true makes a keywords-only filter: text settings are taken, yet the text filter stays off
    // and its edit disabled.
    COrgLiveFilter filter(true, &m_doc);
    filter.SetTextFilterActive(true);
    filter.SetText("zzz");
    EXPECT_FALSE(filter.IsTextFilterActive());
    EXPECT_FALSE(filter.TextEditEnabled());
    EXPECT_FALSE(filter.IsActive());
    EXPECT_TRUE(filter.ItemPasses(guid, false));
}

TEST_F(LiveFilterTest, TooltipsNameTheFilterThatMustBeOn) {
    // The two flags act as text filtering on and keyword filtering on: a control gets the
    // bracketed hint only when its own filter is off.
    EXPECT_EQ(OrgFilterTooltip(EOrgFilterControl::TextEdit, false, true),
              "Enter phrase to be found in items titles ('text filtering' must be active)");
    EXPECT_EQ(OrgFilterTooltip(EOrgFilterControl::TextEdit, true, false),
              "Enter phrase to be found in items titles");
    EXPECT_EQ(OrgFilterTooltip(EOrgFilterControl::MoreButton, true, false),
              "More options... ('keywords filtering' must be active)");
    EXPECT_EQ(OrgFilterTooltip(EOrgFilterControl::AllButton, false, true),
              "All of the above keywords must be present");
}

} // namespace
