/*
 * Checks how visible-column lists and user-defined fields are looked up along a folder path in a
 * COrgDocument. A folder's own stored list wins, otherwise the nearest ancestor's applies,
 * otherwise the built-in defaults for the item type. Each returned column carries an origin text
 * naming where it came from. Each test starts from a fresh fixture tree, stores lists through the
 * save functions and reads them back through the lookup functions, so only the stored folder
 * variables link one call to the next. Width rules, reserved names, built-in column sets and
 * per-type variable names are checked as well.
 */
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "views/columns.h"
#include "views/list_columns_default.h"

#include <gtest/gtest.h>

namespace {
// Reduces a list to its variable names in order, so tests compare which columns appear and in what
// order while ignoring widths, captions and origins.
QStringList Variables(const COrgColumnList& list) {
    QStringList names;
    for (const COrgColumnDef& column : list)
        names << column.variable;
    return names;
}

// Collects each column's origin text, which the lookup fills with 'built-in', 'directly in ...' or
// 'inherited from ...'.
QStringList Origins(const COrgColumnList& list) {
    QStringList origins;
    for (const COrgColumnDef& column : list)
        origins << column.origin;
    return origins;
}

// Builds a user column with width 100 and kind string; an empty display name is passed on as it
// is.
COrgColumnDef UserField(const QString& name, const QString& display = QString()) {
    return COrgColumnDef(name, display, 100, true, QStringLiteral("string"));
}

// \Work\Projects\Alpha and \Home.
class ColumnLookupTest : public ::testing::Test {
protected:
    // FindOrCreatePath also creates the missing parents, so \Work and \Work\Projects exist too and
    // tests can store lists on them.
    void SetUp() override {
        doc.Tree().FindOrCreatePath(QStringLiteral("\\Work\\Projects\\Alpha"));
        doc.Tree().FindOrCreatePath(QStringLiteral("\\Home"));
    }

    // Type defaults to notes, the type most of these tests use.
    COrgColumnList Visible(const char* path, int type = OrgItemNote) {
        return OrgColumnsGetVisible(QString::fromLatin1(path), type, &doc);
    }
    // Passes the list by address; the tests that remove a stored list call OrgColumnsSaveVisible
    // directly with nullptr instead.
    bool SaveVisible(const char* path, const COrgColumnList& list, int type = OrgItemNote) {
        return OrgColumnsSaveVisible(QString::fromLatin1(path), type, &list, &doc);
    }

    COrgDocument doc;
    COrgFakeDesktop ui;
    // Declared after ui, so the guard is built once the fake desktop exists and torn down before
    // it; messages raised by the code under test land in ui.
    COrgDesktopGuard guard{&ui};
    const COrgColumnList rootList = {COrgColumnDef("org_title", "Name", 300),
                                     COrgColumnDef("org_keywords", "", 120)};
    const COrgColumnList workList = {COrgColumnDef("org_modified", "Changed", 90)};
};
} // namespace

// With no list stored anywhere, every item type gets exactly its default list and every column
// reports 'built-in'; \Work\Projects exists only as a parent created in SetUp.
TEST_F(ColumnLookupTest, WithNothingStoredTheListDefaultsApply) {
    for (int type : {OrgItemTask, OrgItemToDo, OrgItemNote, OrgItemContact}) {
        const COrgColumnList visible = Visible("\\Work\\Projects", type);
        EXPECT_EQ(visible, OrgListDefaultColumns(type)) << type;
        for (const COrgColumnDef& column : visible)
            EXPECT_EQ(column.origin, QStringLiteral("built-in"));
    }
    EXPECT_EQ(Variables(OrgListDefaultColumns(OrgItemToDo)),
              QStringList({"org_completion", "org_priority", "org_title", "org_folders", "org_taskend",
                           "org_created", "org_modified"}));
    EXPECT_EQ(OrgListDefaultColumns(OrgItemContact).size(), 17u);
}

TEST_F(ColumnLookupTest, TheRootListAppliesBelowUntilASubfolderStoresItsOwn) {
    ASSERT_TRUE(SaveVisible("\\", rootList));
    EXPECT_EQ(Variables(Visible("\\Work\\Projects\\Alpha")), Variables(rootList));
    // The origin names the root as '\' and marks the column as inherited, while the root itself
    // reports the same list as stored directly.
    EXPECT_EQ(Origins(Visible("\\Work\\Projects\\Alpha")).first(), QStringLiteral("inherited from '\\'"));
    EXPECT_EQ(Visible("\\").front().origin, QStringLiteral("directly in '\\'"));
    // Other item types are not touched.
    EXPECT_EQ(Visible("\\Home", OrgItemTask), OrgListDefaultColumns(OrgItemTask));

    ASSERT_TRUE(SaveVisible("\\Work", workList));
    EXPECT_EQ(Variables(Visible("\\Work\\Projects\\Alpha")), Variables(workList));
    EXPECT_EQ(Visible("\\Work\\Projects\\Alpha").front().origin, QStringLiteral("inherited from 'Work'"));
    // The lower-case path still resolves, and the origin uses the folder's own title 'Work', not
    // the spelling of the query.
    EXPECT_EQ(Visible("\\work").front().origin, QStringLiteral("directly in 'Work'"));
    // \Home is not below \Work, so it keeps the root's list.
    EXPECT_EQ(Variables(Visible("\\Home")), Variables(rootList));
}

TEST_F(ColumnLookupTest, RemovingASubfoldersListBringsBackTheRootsNotTheDefaults) {
    ASSERT_TRUE(SaveVisible("\\", rootList));
    ASSERT_TRUE(SaveVisible("\\Work\\Projects", workList));
    // A null list removes the folder's stored list, so lookup walks on to the root's list;
    // removing the root's as well leaves only the defaults.
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\Work\\Projects"), OrgItemNote, nullptr, &doc));
    EXPECT_EQ(Variables(Visible("\\Work\\Projects")), Variables(rootList));
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\"), OrgItemNote, nullptr, &doc));
    EXPECT_EQ(Visible("\\Work\\Projects"), OrgListDefaultColumns(OrgItemNote));
}

TEST_F(ColumnLookupTest, StoredWidthsAreReadByTheStorageRules) {
    const COrgColumnList list = {COrgColumnDef("org_title", "", 900), COrgColumnDef("org_guid", "", -1),
                                 COrgColumnDef("org_created", "", 800)};
    ASSERT_TRUE(SaveVisible("\\Home", list));
    const COrgColumnList back = Visible("\\Home");
    ASSERT_EQ(back.size(), 3u);
    // 900 is read back as 100 while 800 is kept, by the width rules checked in
    // column_storage_test; -1 comes back unchanged.
    EXPECT_EQ(back[0].width, 100);
    EXPECT_EQ(back[1].width, -1); // the list view shows it as 100
    EXPECT_EQ(OrgListColumnWidth(back[1].width), 100);
    EXPECT_EQ(back[2].width, 800);
}

TEST_F(ColumnLookupTest, AStoredListWithoutAReadableRowCountsAsNone) {
    ASSERT_TRUE(SaveVisible("\\", rootList));
    // Writes a row with only two fields straight into \Home's variable; the decoder needs at least
    // five fields per row, so nothing is read and the lookup falls through to the root's list
    // instead of returning an empty one.
    doc.Tree()
        .FindByPath(QStringLiteral("\\Home"))
        ->Vars()
        .SetString(OrgColumnsVisibleVarName(OrgItemNote), QStringLiteral("broken,row"));
    EXPECT_EQ(Variables(Visible("\\Home")), Variables(rootList));
}

TEST_F(ColumnLookupTest, APathThatDoesNotResolveGivesDefaultsAndStoresNothing) {
    // A path with no folder gives the note defaults rather than failing.
    EXPECT_EQ(Visible("\\Nowhere"), OrgListDefaultColumns(OrgItemNote));
    EXPECT_FALSE(SaveVisible("\\Nowhere", rootList));
    // An empty path and the undefined type, whose variable name is empty, are refused just like a
    // missing folder.
    EXPECT_FALSE(SaveVisible("", rootList));
    EXPECT_FALSE(SaveVisible("\\", rootList, OrgItemUndefined));
    EXPECT_FALSE(
        OrgColumnsSaveUserDefinedCols(QStringLiteral("\\Nowhere"), OrgItemNote, {UserField("x")}, &doc));
    EXPECT_TRUE(OrgColumnsGetUserDefined(QStringLiteral("\\Nowhere"), OrgItemNote, &doc).empty());
    // The root must have no variables at all afterwards, so none of the refused saves wrote
    // anything.
    EXPECT_EQ(doc.Tree().GetRoot()->Vars().GetCount(), 0);
}

TEST_F(ColumnLookupTest, UserFieldsGatherUpThePathAndAncestorsWinOnTheSameName) {
    ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\Work\\Projects"), OrgItemNote,
                                              {UserField("Budget", "near"), UserField("Client")}, &doc));
    ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\"), OrgItemNote,
                                              {UserField("Owner"), UserField("BUDGET", "far")}, &doc));
    const COrgColumnList fields =
        OrgColumnsGetUserDefined(QStringLiteral("\\Work\\Projects"), OrgItemNote, &doc);
    // The expected order is what adding the folder's own fields first and then the root's gives
    // under the in-place replacement rule: Owner is appended third and BUDGET takes Budget's slot,
    // with the root's spelling and display name.
    EXPECT_EQ(Variables(fields), QStringList({"BUDGET", "Client", "Owner"}));
    EXPECT_EQ(fields[0].displayName, QStringLiteral("far"));
    EXPECT_EQ(Origins(fields),
              QStringList({"inherited from '\\'", "directly in 'Projects'", "inherited from '\\'"}));

    // Available: the built-ins, then the fields.
    const COrgColumnList available =
        OrgColumnsGetAvailable(QStringLiteral("\\Work\\Projects"), OrgItemNote, &doc);
    // The first seven available columns are the note built-ins, and the gathered user fields
    // follow in the order OrgColumnsGetUserDefined returned them.
    EXPECT_EQ(Variables(available).mid(0, 7), Variables(OrgColumnsBuiltIn(OrgItemNote)));
    EXPECT_EQ(Variables(available).mid(7), QStringList({"BUDGET", "Client", "Owner"}));
}

TEST_F(ColumnLookupTest, BuiltInColumnsPerType) {
    EXPECT_EQ(OrgColumnsBuiltIn(OrgItemNote).size(), 7u);
    EXPECT_EQ(Variables(OrgColumnsBuiltIn(OrgItemTask)).mid(7),
              QStringList({"org_taskstart", "org_taskend", "org_completion", "org_priority"}));
    EXPECT_EQ(OrgColumnsBuiltIn(OrgItemToDo)[9].Caption(), QStringLiteral("Deadline"));
    const COrgColumnList contact = OrgColumnsBuiltIn(OrgItemContact);
    // The contact count is written as 7 + 5 + 34; index 7 is the first entry after the leading
    // seven.
    ASSERT_EQ(contact.size(), 7u + 5u + 34u);
    EXPECT_EQ(contact[7].variable, QStringLiteral("First name"));
    EXPECT_EQ(contact.back().variable, QStringLiteral("[Business] Jabber"));
    EXPECT_EQ(contact.back().Caption(), QStringLiteral("[Business] Jabber"));
}

TEST_F(ColumnLookupTest, SavingUserFieldsRefusesBuiltInColumns) {
    const COrgColumnList mixed = {UserField("Size"), COrgColumnDef("org_title", "Title", 200)};
    // One built-in column in the list is enough to refuse the whole save; the error goes to the
    // fake desktop and no user-defined variable is created on the root.
    EXPECT_FALSE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\"), OrgItemNote, mixed, &doc));
    EXPECT_EQ(ui.Messages(),
              QStringList({"Internal (minor) error: OrgColumnsSaveUserDefinedCols() : non-user "
                           "columns were passed, aborting"}));
    EXPECT_FALSE(doc.Tree().GetRoot()->Vars().Find(OrgColumnsUserDefinedVarName(OrgItemNote)));
}

TEST_F(ColumnLookupTest, ReservedNames) {
    struct Case {
        const char* name;
        bool reserved;
    } cases[] = {{"org_anything", true},
                 {"ORG_Title", true},
                 {"Reminder_S_Type", true},
                 {"reminder_d_at", true},
                 {"TASK_REPEATING_N_COUNT", true},
                 {"reminder_s_type2", false},
                 {"or", false},
                 {"organic", false},
                 {"Company", false}};
    // Names starting with org_ are reserved in any letter case, as are the exact reminder and
    // task-repeat names; a trailing suffix such as the 2, or a mere prefix like 'or', is not
    // reserved.
    for (const Case& c : cases)
        EXPECT_EQ(OrgColumnsIsReservedName(QString::fromLatin1(c.name)), c.reserved) << c.name;
}

TEST_F(ColumnLookupTest, VariableNamesPerType) {
    EXPECT_EQ(OrgColumnsVisibleVarName(OrgItemToDo), QStringLiteral("org_user_visible_columns_for_todo"));
    EXPECT_EQ(OrgColumnsUserDefinedVarName(OrgItemContact),
              QStringLiteral("org_user_defined_columns_for_contact"));
    // The undefined type has no variable name, which is why saves for it fail above.
    EXPECT_TRUE(OrgColumnsVisibleVarName(OrgItemUndefined).isEmpty());
}
