/*
 * Tests the search tool, which lists the items in a folder and all its subfolders, filtered by the
 * checked types and by field/text criteria joined with AND or OR. Also tested are the
 * single-criterion matcher, the keyword panel that narrows results, the list of fields a criterion
 * may name, the indented folder chooser, and the find-in-text helper. The tool returns guids, and
 * the fixture's Found helper runs Find and turns them into titles in result order. Each test
 * builds its own document and tool and then drives them through Open, the type and criterion
 * setters, and Find.
 */
#include "finding/find_text.h"
#include "finding/folder_chooser.h"
#include "finding/search_tool.h"
#include "tests/finding/finding_fixture.h"
#include "views/column_def.h"
#include "views/columns.h"

#include <gtest/gtest.h>

namespace {

class SearchToolTest : public ::testing::Test {
protected:
    QString Add(const COrgItem& item) { return OrgTestAddItem(m_doc, item); }
    // Found calls Find on every use, so any change to types, criteria or folder since the previous
    // call takes effect.
    QStringList Found(COrgSearchTool& tool) {
        tool.Find();
        QStringList titles;
        for (const QString& guid : tool.Results())
            titles << m_doc.FindItemByGuid(guid)->GetTitle();
        return titles;
    }

    COrgDocument m_doc;
};

// Folder matching works by whole path segments and ignores case: \AB is not below \A, but \a\Y is.
// Type 0 checks every type, and an item in two folders is listed once.
TEST_F(SearchToolTest, WithoutCriteriaListsTheCheckedTypesInTheFolderAndBelow) {
    Add(COrgTestItem(OrgItemNote, "note in A").In({"\\A"}));
    Add(COrgTestItem(OrgItemTask, "task deep in A").In({"\\A\\B\\C"}));
    Add(COrgTestItem(OrgItemNote, "note in AB").In({"\\AB"}));
    Add(COrgTestItem(OrgItemContact, "contact in root"));
    Add(COrgTestItem(OrgItemToDo, "second folder in A").In({"\\X", "\\a\\Y"}));
    COrgSearchTool tool(&m_doc);
    tool.Open("\\A", 0);
    EXPECT_EQ(Found(tool), (QStringList{"note in A", "task deep in A", "second folder in A"}));
    EXPECT_EQ(tool.StatusText(), "3 items found");

    tool.Open("\\A", OrgItemTask);
    EXPECT_FALSE(tool.IsTypeChecked(OrgItemNote));
    EXPECT_EQ(Found(tool), QStringList{"task deep in A"});
    tool.SelectAllTypes();
    tool.SetTypeChecked(OrgItemToDo, false);
    EXPECT_EQ(Found(tool), (QStringList{"note in A", "task deep in A"}));

    // A null folder opens at the root, which takes in all five items.
    tool.Open(QString(), 0); // no folder given: the root
    EXPECT_EQ(tool.Folder(), "\\");
    EXPECT_EQ(Found(tool).size(), 5);

    // Find returns the count of matches, here 0, and the status text reports the same number.
    tool.SetCriterion(0, kOrgFieldTitle, "nothing like this");
    EXPECT_EQ(tool.Find(), 0);
    EXPECT_EQ(tool.StatusText(), "0 items found");
}

// Text matching ignores case and looks for contained text, so "red" also hits the keyword "dark
// red" in OR mode. Empty criterion texts drop out. When every criterion is empty, OR mode lists
// every item.
TEST_F(SearchToolTest, AndOrCombineTheCriteria) {
    Add(COrgTestItem(OrgItemNote, "alpha red").Keywords({"red"}));
    Add(COrgTestItem(OrgItemNote, "alpha plain").Keywords({"blue"}));
    Add(COrgTestItem(OrgItemNote, "beta red").Keywords({"dark red"}));
    Add(COrgTestItem(OrgItemNote, "beta plain"));
    Add(COrgTestItem(OrgItemNote, "gamma").Keywords({"one", "two"}));
    struct Case {
        int mode;
        std::vector<SOrgSearchCriterion> criteria; // placed from criterion 1 on
        QStringList found;
    };
    const Case cases[] = {
        {OrgSearchMatchAll, {{kOrgFieldTitle, "ALPHA"}, {kOrgFieldKeywords, "red"}}, {"alpha red"}},
        {OrgSearchMatchAny,
         {{kOrgFieldTitle, "alpha"}, {kOrgFieldKeywords, "red"}},
         {"alpha red", "alpha plain", "beta red"}},
        // Empty texts are skipped wherever they stand.
        {OrgSearchMatchAll, {{kOrgFieldTitle, ""}, {kOrgFieldTitle, "plain"}}, {"alpha plain", "beta plain"}},
        {OrgSearchMatchAny,
         {{kOrgFieldTitle, ""}, {kOrgFieldTitle, ""}},
         {"alpha red", "alpha plain", "beta red", "beta plain", "gamma"}},
        // Keywords are joined with single blanks, so a text may run across two of them.
        {OrgSearchMatchAll, {{kOrgFieldKeywords, "e tw"}}, {"gamma"}},
        {OrgSearchMatchAll, {{kOrgFieldKeywords, "onetwo"}}, {}},
        // An empty field matches.
        {OrgSearchMatchAll, {{QString(), "whatever"}, {kOrgFieldTitle, "beta"}}, {"beta red", "beta plain"}},
        // A variable no item has never matches, not even in OR mode next to nothing else.
        {OrgSearchMatchAny, {{"no_such_variable", "a"}}, {}},
    };
    // A fresh tool per case keeps one case's criteria and mode from carrying into the next.
    for (const Case& c : cases) {
        COrgSearchTool tool(&m_doc);
        tool.Open("\\", 0);
        tool.SetMatchMode(c.mode);
        for (size_t i = 0; i < c.criteria.size(); ++i)
            tool.SetCriterion(static_cast<int>(i), c.criteria[i].field, c.criteria[i].text);
        EXPECT_EQ(Found(tool), c.found) << c.mode << " " << c.criteria[0].text.toStdString();
    }
}

// Variable names are compared without regard to case, numbers and booleans are matched by their
// display text ("42", "true"), and "any part" covers title, note, keywords and user variable
// values.
TEST_F(SearchToolTest, FieldsReadTheirOwnValues) {
    const QString contact = Add(COrgTestItem(OrgItemContact, "Jane").Var("[Business] City", "Ljubljana"));
    const QString note = Add(COrgTestItem(OrgItemNote, "Plain title")
                                 .Keywords({"kw"})
                                 .Body(OrgTestRtf("Body with Secret word"))
                                 .Var("Shoe size", 42)
                                 .Var("Done", true));
    const COrgItem& c = *m_doc.FindItemByGuid(contact);
    const COrgItem& n = *m_doc.FindItemByGuid(note);
    struct Case {
        const COrgItem& item;
        QString field;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {c, kOrgFieldAnyPart, "ljub", true}, // only in a user field's value
        {c, "[business] city", "LJUBLJANA", true},
        {c, "[Personal] City", "ljub", false}, // a field the contact lacks
        {c, kOrgFieldTitle, "ljub", false},
        {n, kOrgFieldNote, "secret", true},
        {n, kOrgFieldTitle, "secret", false},
        {n, kOrgFieldAnyPart, "secret w", true},
        {n, kOrgFieldAnyPart, "42", true}, // a number by its display text
        {n, "Shoe size", "4", true},
        {n, kOrgFieldAnyPart, "true", true}, // a boolean as "true"
        {n, kOrgFieldKeywords, "kw", true},
        {n, "org_priority", "50", true}, // the standard names too
        {n, "org_item_type", "note", true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(OrgSearchCriterionMatches(k.item, k.field, k.text), k.match)
            << k.field.toStdString() << " " << k.text;
}

// The panel's keyword list covers every type in the search folder, so it offers two keywords even
// though only notes are checked. Once the filter is active, nothing selected means nothing found.
TEST_F(SearchToolTest, KeywordPanelNarrowsTheSearch) {
    Add(COrgTestItem(OrgItemNote, "one").In({"\\A"}).Keywords({"red"}));
    Add(COrgTestItem(OrgItemTask, "two").In({"\\A"}).Keywords({"blue"}));
    Add(COrgTestItem(OrgItemNote, "elsewhere").In({"\\B"}).Keywords({"green"}));
    COrgSearchTool tool(&m_doc);
    tool.Open("\\A", OrgItemNote);
    COrgLiveFilter& panel = tool.KeywordPanel();
    panel.SetKeywordFilterActive(true);
    // The panel offers the keywords of every type in the search folder.
    EXPECT_EQ(panel.ListEntries().size(), 2);
    tool.SelectAllTypes();
    EXPECT_EQ(Found(tool), QStringList{}); // nothing selected
    // Rows of KeywordTable line up with ListEntries, so one index selects a row by its keyword.
    for (int i = 0; i < panel.ListEntries().size(); ++i)
        panel.SetSelected(i, panel.KeywordTable()[i].keyword == "blue");
    EXPECT_EQ(Found(tool), QStringList{"two"});
    // A new folder gives the panel a new scope.
    tool.SetFolder("\\B");
    EXPECT_EQ(panel.ListEntries(), QStringList{"green (1)"});
}

// The note's user-defined columns are stored in a variable on the folder. "Mood" and "mood" differ
// only in case and are listed once. The four fixed entries come first, and org_title and
// org_keywords are not listed under those names.
TEST_F(SearchToolTest, CriterionFieldsFollowTheCheckedTypes) {
    m_doc.Tree().FindOrCreatePath("\\A");
    COrgColumnList noteFields = {COrgColumnDef("Mood", "Mood", 80, true),
                                 COrgColumnDef("mood", "", 80, true)};
    m_doc.Tree().FindByPath("\\A")->Vars().SetString(OrgColumnsUserDefinedVarName(OrgItemNote),
                                                     OrgEncodeColumns(noteFields));
    COrgSearchTool tool(&m_doc);
    tool.Open("\\A", OrgItemNote);
    const QStringList& fields = tool.CriterionFields();
    ASSERT_GE(fields.size(), 4);
    EXPECT_EQ(fields.mid(0, 4), (QStringList{"any part", "title", "note (contents)", "keywords"}));
    EXPECT_FALSE(fields.contains("org_title", Qt::CaseInsensitive));
    EXPECT_FALSE(fields.contains("org_keywords", Qt::CaseInsensitive));
    EXPECT_TRUE(fields.contains("org_guid"));
    EXPECT_EQ(fields.filter("mood", Qt::CaseInsensitive).size(), 1);
    EXPECT_FALSE(fields.contains("org_taskstart"));
    EXPECT_FALSE(fields.contains("First name"));

    // Task fields such as org_taskstart appear only when tasks are checked, and contact fields
    // only when contacts are. Fields that several types share are listed once.
    tool.SetTypeChecked(OrgItemTask, true);
    tool.SetTypeChecked(OrgItemContact, true);
    EXPECT_EQ(tool.CriterionFields().count("org_taskstart"), 1);
    EXPECT_EQ(tool.CriterionFields().count("org_guid"), 1); // shared by every type, listed once
    EXPECT_TRUE(tool.CriterionFields().contains("First name"));
}

// Each choice is indented by one blank per level below the root, in depth-first order. The lookup
// ignores case and gives -1 for a missing path, and \work\admin is found at index 4.
TEST(FolderChooserTest, RootFirstThenDepthFirstIndented) {
    COrgDocument doc;
    for (const char* path : {"Work\\Projects\\Alpha", "Work\\Admin", "Home"})
        doc.Tree().FindOrCreatePath(QString::fromLatin1(path));
    const std::vector<SOrgFolderChoice> expected = {
        {"\\", "\\"},
        {" Work", "\\Work"},
        {"  Projects", "\\Work\\Projects"},
        {"   Alpha", "\\Work\\Projects\\Alpha"},
        {"  Admin", "\\Work\\Admin"},
        {" Home", "\\Home"},
    };
    const auto choices = OrgFolderChoices(&doc);
    EXPECT_EQ(choices, expected);
    EXPECT_EQ(OrgFindFolderChoice(choices, "\\work\\admin"), 4);
    EXPECT_EQ(OrgFindFolderChoice(choices, "\\Gone"), -1);
}

// The last search is static and shared by every instance, so it is cleared before and after this
// test. In the text, "hello" matches at 0, 7 and 17 without regard to case, and "and" is found at
// 13.
TEST(FindTextTest, FindsAsYouTypeAndThenForward) {
    COrgFindText::SetLastSearch(QString());
    COrgFindText find("Hello, hello and HELLO.");
    EXPECT_FALSE(find.Tick()); // nothing typed yet

    find.SetEditText("hello");
    EXPECT_TRUE(find.Tick());
    EXPECT_EQ(find.SelectionStart(), 0);
    EXPECT_EQ(find.SelectionLength(), 5);
    EXPECT_FALSE(find.Tick()); // no change since the last tick: the selection stays

    EXPECT_TRUE(find.Next());
    EXPECT_EQ(find.SelectionStart(), 7);
    EXPECT_TRUE(find.Next());
    EXPECT_EQ(find.SelectionStart(), 17);
    EXPECT_FALSE(find.Next()); // forward only: no wrapping round
    EXPECT_EQ(find.SelectionStart(), 17);

    // A change of the text searches from the start again, whatever is selected.
    find.SetEditText("and");
    EXPECT_TRUE(find.Tick());
    EXPECT_EQ(find.SelectionStart(), 13);

    // "Next" starts at the end of a selection the user made.
    find.SetSelection(0, 2);
    find.SetEditText("l");
    find.Tick();
    find.SetSelection(0, 3);
    EXPECT_TRUE(find.Next());
    EXPECT_EQ(find.SelectionStart(), 3);

    // Accept keeps "l" as the last search, so a new finder starts with it and its first Tick finds
    // the "l" at 1 in "xlx".
    find.Accept();
    COrgFindText again("xlx");
    EXPECT_EQ(again.EditText(), "l");
    EXPECT_TRUE(again.Tick()); // reopening shows the first hit of the kept text
    EXPECT_EQ(again.SelectionStart(), 1);
    COrgFindText::SetLastSearch(QString());
}

} // namespace
