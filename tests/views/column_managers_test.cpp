/*
 * Drives the two column-manager models and their entry point with scripted dialogs instead of real
 * windows. COrgVisibleColumnsManager edits the ordered visible list of one folder and item type
 * and stores it on Accept. COrgUserFieldsManager edits the user fields, inherited ones included,
 * and COrgAddUserColumnForm builds each new field. OrgColumnsOpenColumnMgrDlg checks type and
 * folder, asks for the scope, and hands a manager for the chosen folder to the dialogs; when the
 * dialog returns true, a refresh is recorded. The fake desktop records message boxes, beeps and
 * queued answers, and the change recorder counts the refreshes.
 */
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "support/change_recorder.h"
#include "views/column_managers.h"
#include "views/columns.h"
#include "views/list_columns_default.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Same variable-name projection as in column_lookup_test, so lists compare by names and order
// only.
QStringList Variables(const COrgColumnList& list) {
    QStringList names;
    for (const COrgColumnDef& column : list)
        names << column.variable;
    return names;
}

// Dialogs that do what the test scripts.
class CScriptedDialogs : public COrgColumnDialogs {
public:
    EOrgColumnScope AskScope(const QString& folderTitle) override {
        askedFor << folderTitle;
        return scope;
    }
    bool RunVisibleColumnsManager(COrgVisibleColumnsManager& manager) override {
        visibleFolders << manager.FolderPath();
        // An unset callback acts like the user pressing Cancel.
        return onVisible ? onVisible(manager) : false;
    }
    bool RunUserFieldsManager(COrgUserFieldsManager& manager) override {
        userFolders << manager.FolderPath();
        return onUser ? onUser(manager) : false;
    }

    // Cancel by default, so a test must choose a scope before any manager is opened through the
    // question.
    EOrgColumnScope scope = EOrgColumnScope::Cancel;
    std::function<bool(COrgVisibleColumnsManager&)> onVisible;
    std::function<bool(COrgUserFieldsManager&)> onUser;
    QStringList askedFor;
    QStringList visibleFolders;
    QStringList userFolders;
};

class ColumnManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Tree().FindOrCreatePath(QStringLiteral("\\Work\\Projects"));
        // Installs the fake main window for the code under test; TearDown clears it again because
        // window is destroyed with the fixture.
        OrgSetMainWindow(&window);
    }
    void TearDown() override { OrgSetMainWindow(nullptr); }

    // Builds a field through the same add form a user would fill in, so test fields get the form's
    // width, kind and user flag; an empty name would fail the EXPECT inside.
    COrgColumnDef Field(const char* name) {
        COrgAddUserColumnForm form;
        form.name = QString::fromLatin1(name);
        EXPECT_TRUE(form.Accept());
        return form.Result();
    }

    COrgDocument doc;
    COrgFakeDesktop ui;
    // Declared after ui, so the guard exists only while the fake desktop does.
    COrgDesktopGuard guard{&ui};
    CScriptedDialogs dialogs;
    COrgFakeMainWindow window;
    COrgChangeRecorder m_changes;
};
} // namespace

TEST_F(ColumnManagersTest, VisibleManagerEditsAndStoresTheList) {
    // No list is stored on \Work or above it yet, so the manager starts from the note defaults and
    // says so.
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemNote, &doc);
    EXPECT_EQ(manager.Visible(), OrgListDefaultColumns(OrgItemNote));
    EXPECT_EQ(manager.BasedOnText(), QStringLiteral("Visible columns based on: built-in"));

    // Available holds every column the folder could show; org_guid is not among the visible
    // defaults, so the first add succeeds.
    const int guid = OrgColumnListFind(manager.Available(), QStringLiteral("org_guid"));
    ASSERT_GE(guid, 0);
    EXPECT_TRUE(manager.AddVisible(guid));
    EXPECT_FALSE(manager.AddVisible(guid));
    EXPECT_FALSE(manager.AddVisible(-1));
    // Each refused add raises one message box: a duplicate names the 'visible' list, and a
    // negative index asks for a selection.
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[0].text,
              QStringLiteral("This column already exist in the 'visible' list of columns."));
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Column already exists"));
    EXPECT_EQ(ui.Calls()[1].text, QStringLiteral("First select one of the columns on the left"));

    // Title, Folders, Created, Modified, GUID
    EXPECT_EQ(manager.MoveUp(4), 3);
    // After MoveUp(4) the list reads Title, Folders, Created, GUID, Modified; moving row 0 down
    // then gives Folders, Title, Created, GUID, Modified. Each move returns the row's new index.
    EXPECT_EQ(manager.MoveDown(0), 1);
    // Moving the top row up or the bottom row down leaves it in place, returns the same index and
    // beeps instead of showing a message.
    EXPECT_EQ(manager.MoveUp(0), 0);
    EXPECT_EQ(manager.MoveDown(4), 4);
    EXPECT_EQ(ui.Beeps(), 2);
    // Row 2 is Created at this point; an index past the end and -1 are both refused with a
    // message.
    EXPECT_TRUE(manager.Delete(2)); // Created
    EXPECT_FALSE(manager.Delete(7));
    EXPECT_EQ(manager.MoveUp(-1), -1);
    // The first two messages came from the refused adds, so the two after them belong to Delete(7)
    // and MoveUp(-1).
    EXPECT_EQ(ui.Messages().mid(2),
              QStringList({"First select one of the columns", "First select one of the columns"}));
    EXPECT_EQ(Variables(manager.Visible()),
              QStringList({"org_folders", "org_title", "org_guid", "org_modified"}));

    // Accept stores the edited list on \Work, and \Work\Projects then inherits it.
    ASSERT_TRUE(manager.Accept());
    const COrgColumnList stored = OrgColumnsGetVisible(QStringLiteral("\\Work\\Projects"), OrgItemNote, &doc);
    EXPECT_EQ(Variables(stored), Variables(manager.Visible()));
    EXPECT_EQ(stored.front().origin, QStringLiteral("inherited from 'Work'"));
}

TEST_F(ColumnManagersTest, ResetAllAsksAndThenFallsBackToTheParent) {
    const COrgColumnList rootList = {COrgColumnDef("org_title", "T", 300)};
    const COrgColumnList ownList = {COrgColumnDef("org_guid", "G", 300)};
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\"), OrgItemNote, &rootList, &doc));
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\Work"), OrgItemNote, &ownList, &doc));
    // The manager is for \Work, which has its own list over the root's.
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemNote, &doc);

    // The queued answer is what the next confirmation box returns; Cancel leaves the stored list
    // as it was.
    ui.QueueAnswer(OrgIdCancel);
    EXPECT_FALSE(manager.ResetAll());
    EXPECT_EQ(Variables(OrgColumnsGetVisible(QStringLiteral("\\Work"), OrgItemNote, &doc)),
              QStringList({"org_guid"}));

    ui.QueueAnswer(OrgIdOk);
    // OK removes \Work's own list, so lookup reaches the root's list, not the defaults; a final
    // message confirms the removal.
    EXPECT_TRUE(manager.ResetAll());
    EXPECT_EQ(Variables(OrgColumnsGetVisible(QStringLiteral("\\Work"), OrgItemNote, &doc)),
              QStringList({"org_title"}));
    EXPECT_EQ(
        ui.Messages(),
        QStringList({"Are you sure you want to reset the 'visible' columns, so the default settings will be "
                     "restored?",
                     "Are you sure you want to reset the 'visible' columns, so the default settings will be "
                     "restored?",
                     "OK, Your own order of (visible) columns is removed, therefore default settings will "
                     "take precedence."}));
    // Only the first call's caption is checked, and it belongs to the first confirmation.
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Are you sure?"));
}

TEST_F(ColumnManagersTest, InfoTextsNameTheScopeAndType) {
    COrgVisibleColumnsManager root(QStringLiteral("\\"), OrgItemToDo, &doc);
    // At the root the scope line calls it the global scope, and the type line names the manager's
    // item type.
    EXPECT_EQ(root.InfoText(),
              QStringLiteral(
                  "Folder properties - management of visible fields\r\nScope: '\\' folder and subfolders "
                  "(global scope)\r\nItem type: ToDo(s) only\r\nIf you'd like to change fields for "
                  "another view (notes,contacts) then first go to the appropriate tab and open this "
                  "tool again."));
    // A lower-case path resolves, and the text uses the folder's own title; the user-fields
    // manager has its own first line.
    COrgUserFieldsManager work(QStringLiteral("\\work"), OrgItemContact, &doc);
    EXPECT_TRUE(work.InfoText().startsWith(QStringLiteral(
        "Folder properties - management of available (user) fields\r\nScope: 'Work' folder and "
        "subfolders\r\nItem type: Contact(s) only\r\n")));
    // Without a folder the info text is an error message instead of the description.
    EXPECT_EQ(
        COrgVisibleColumnsManager(QString(), OrgItemNote, &doc).InfoText(),
        QStringLiteral("Internal [minor] error: COrgColumnMgrDlg::OnInitDialog() : cur folder or cur type "
                       "undefined"));
    // The tooltip names the one folder that a reset affects.
    EXPECT_EQ(COrgVisibleColumnsManager(QStringLiteral("\\Work"), OrgItemNote, &doc).ResetTooltip(),
              QStringLiteral("Reset list (infuences 'Work' folder only)"));
    COrgColumnDef column("v", "", 10, true, "string", "directly in 'Work'");
    // The entry text adds the origin in parentheses only when asked to.
    EXPECT_EQ(OrgColumnEntryText(column, false), QStringLiteral("v"));
    EXPECT_EQ(OrgColumnEntryText(column, true), QStringLiteral("v (directly in 'Work')"));
}

TEST_F(ColumnManagersTest, UserFieldsRefuseExistingAndReservedNames) {
    ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\"), OrgItemNote, {Field("Budget")}, &doc));
    // Budget is stored on the root, so the manager for \Work\Projects lists it as an inherited
    // field.
    COrgUserFieldsManager manager(QStringLiteral("\\Work\\Projects"), OrgItemNote, &doc);
    ASSERT_EQ(Variables(manager.Fields()), QStringList({"Budget"}));

    struct Case {
        const char* name;
        const char* message; // empty: accepted
    } cases[] = {
        {"budget", "Column with this name already exists. Please choose another name"}, // inherited
        {"ORG_price", "This name is reserved for internal usage/future internal usage"},
        {"Reminder_S_Type", "This name is reserved for internal usage/future internal usage"},
        {"Company", ""}, // a built-in column's name that is not reserved
        {"Size", ""},
        {"size", "Column with this name already exists. Please choose another name"},
    };
    for (const Case& c : cases) {
        // Cleared each time, so Messages holds only what the current case raised.
        ui.Clear();
        const bool added = manager.Add(Field(c.name));
        // An empty message marks a case that must be accepted; names are compared to the shown
        // fields without regard to case, so 'budget' clashes with the inherited Budget and 'size'
        // with the Size added one case earlier.
        EXPECT_EQ(added, *c.message == 0) << c.name;
        EXPECT_EQ(ui.Messages(), *c.message ? QStringList({QString::fromLatin1(c.message)}) : QStringList())
            << c.name;
    }
    // Only the two accepted names were appended after the inherited field, and the form gave them
    // width 100 and the user flag.
    EXPECT_EQ(Variables(manager.Fields()), QStringList({"Budget", "Company", "Size"}));
    EXPECT_EQ(manager.Fields().back().width, 100);
    EXPECT_TRUE(manager.Fields().back().user);

    ui.Clear();
    // Deleting asks first; No keeps the field and returns false, and Yes removes it.
    ui.QueueAnswer(OrgIdNo);
    EXPECT_FALSE(manager.Delete(1));
    ui.QueueAnswer(OrgIdYes);
    EXPECT_TRUE(manager.Delete(1));
    EXPECT_EQ(ui.Messages().first(), QStringLiteral("Are you sure you want to remove 'Company' field?"));

    // OK stores the whole shown list, inherited fields included, in the folder.
    ASSERT_TRUE(manager.Accept());
    const COrgColumnList stored =
        OrgColumnsGetUserDefined(QStringLiteral("\\Work\\Projects"), OrgItemNote, &doc);
    // Company, deleted before OK, is not stored, and Size now reads as stored directly in
    // Projects.
    EXPECT_EQ(Variables(stored), QStringList({"Budget", "Size"}));
    EXPECT_EQ(stored[1].origin, QStringLiteral("directly in 'Projects'"));
}

TEST_F(ColumnManagersTest, AddFormSettlesTheDisplayName) {
    COrgAddUserColumnForm form;
    // A new form fills the display name automatically, keeps it read-only meanwhile and starts
    // with kind string.
    EXPECT_TRUE(form.autoDisplay);
    EXPECT_FALSE(form.DisplayNameEditable());
    EXPECT_EQ(form.kind, QStringLiteral("string"));
    // An empty name is refused with a message.
    EXPECT_FALSE(form.Accept());
    EXPECT_EQ(ui.Messages(), QStringList({"Please enter column name"}));

    form.name = QStringLiteral("Price");
    // Tick copies the name into the display name while autoDisplay is on.
    form.Tick();
    EXPECT_EQ(form.displayName, QStringLiteral("Price"));

    form.autoDisplay = false;
    form.displayName = QStringLiteral("Price, net");
    form.kind = QStringLiteral("number");
    ASSERT_TRUE(form.Accept());
    // With autoDisplay off, the typed display name and kind are kept; the result is a user column
    // of width 100 with no origin.
    EXPECT_EQ(form.Result(), COrgColumnDef("Price", "Price, net", 100, true, "number", QString()));

    form.displayName.clear();
    // An empty display name falls back to the column name on Accept.
    ASSERT_TRUE(form.Accept());
    EXPECT_EQ(form.Result().displayName, QStringLiteral("Price"));
}

TEST_F(ColumnManagersTest, EntryPointChecksTypeFolderAndScope) {
    // The undefined type and an empty folder are refused before any question, each with its own
    // message.
    EXPECT_FALSE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemUndefined, EOrgColumnMgrMode::VisibleColumns,
                                            QStringLiteral("\\"), true, &doc));
    EXPECT_FALSE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::VisibleColumns,
                                            QString(), true, &doc));
    EXPECT_EQ(
        ui.Messages(),
        QStringList({"First go to 'schedule', 'todo(s)', 'notes' or 'contacts' to change visible columns for "
                     "a certain view.",
                     "Internal [minor] #34762fg error: OrgColumnsOpenColumnMgrDlg : sFolder is empty"}));

    // Cancel at the scope question opens nothing.
    dialogs.scope = EOrgColumnScope::Cancel;
    // The scope question names the folder by its title only; Cancel there opens no manager.
    EXPECT_FALSE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::VisibleColumns,
                                            QStringLiteral("\\Work\\Projects"), true, &doc));
    EXPECT_EQ(dialogs.askedFor, QStringList({"Projects"}));
    EXPECT_TRUE(dialogs.visibleFolders.isEmpty());

    // The global choice works on the root; OK refreshes the lists.
    dialogs.scope = EOrgColumnScope::Global;
    dialogs.onVisible = [](COrgVisibleColumnsManager& manager) { return manager.Accept(); };
    // Global hands the root path to the manager even though the call came from \Work\Projects; the
    // manager's Accept result is what the dialog returns, and that true gives one refresh.
    EXPECT_TRUE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::VisibleColumns,
                                           QStringLiteral("\\Work\\Projects"), true, &doc));
    EXPECT_EQ(dialogs.visibleFolders, QStringList({"\\"}));
    EXPECT_EQ(m_changes.Refreshes(), 1);

    // The folder itself; at the root, or without asking, no question.
    dialogs.scope = EOrgColumnScope::CurrentFolder;
    dialogs.askedFor.clear();
    dialogs.onUser = [](COrgUserFieldsManager&) { return true; };
    // At \Work with asking on, the scope question is put; at the root, or with asking off, the
    // manager opens on the given folder directly.
    EXPECT_TRUE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::UserFields,
                                           QStringLiteral("\\Work"), true, &doc));
    EXPECT_TRUE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::UserFields,
                                           QStringLiteral("\\"), true, &doc));
    EXPECT_TRUE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::UserFields,
                                           QStringLiteral("\\Work"), false, &doc));
    // Only the first of the three calls asked, and it named Work.
    EXPECT_EQ(dialogs.askedFor, QStringList({"Work"}));
    EXPECT_EQ(dialogs.userFolders, QStringList({"\\Work", "\\", "\\Work"}));
    // Each OK tells the windows that fields changed, so the note pane's values follow too.
    EXPECT_EQ(m_changes.Refreshes(), 4);
    // Every recorded change is flagged both for columns and for all items.
    for (const SOrgChange& change : m_changes.m_changes)
        EXPECT_TRUE(change.columns && change.allItems);

    // Cancel in either manager: nothing is refreshed.
    dialogs.onVisible = [](COrgVisibleColumnsManager&) { return false; };
    dialogs.onUser = [](COrgUserFieldsManager&) { return false; };
    // A false return from either manager adds no refresh, so the count stays at four.
    EXPECT_FALSE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::VisibleColumns,
                                            QStringLiteral("\\"), true, &doc));
    EXPECT_FALSE(OrgColumnsOpenColumnMgrDlg(dialogs, OrgItemNote, EOrgColumnMgrMode::UserFields,
                                            QStringLiteral("\\"), true, &doc));
    EXPECT_EQ(m_changes.Refreshes(), 4);
}

TEST_F(ColumnManagersTest, ManageRebuildsTheAvailableColumns) {
    // The manager is for tasks on \Work; Manage opens the user-fields manager for the same folder
    // and type through the scripted dialogs.
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemTask, &doc);
    const size_t before = manager.Available().size();
    // The callback checks that the fields manager got the same folder and type, adds one field and
    // stores it.
    dialogs.onUser = [this](COrgUserFieldsManager& fields) {
        EXPECT_EQ(fields.FolderPath(), QStringLiteral("\\Work"));
        EXPECT_EQ(fields.ItemType(), OrgItemTask);
        EXPECT_TRUE(fields.Add(Field("Effort")));
        return fields.Accept();
    };
    manager.Manage(dialogs);
    // Stored by the fields manager's OK, so shown at once even if this manager is cancelled.
    EXPECT_EQ(m_changes.Refreshes(), 1);
    // After Manage, the available list is rebuilt, so the new field appears at its end with \Work
    // as its direct origin.
    ASSERT_EQ(manager.Available().size(), before + 1);
    EXPECT_EQ(manager.Available().back().variable, QStringLiteral("Effort"));
    EXPECT_EQ(OrgColumnEntryText(manager.Available().back(), true),
              QStringLiteral("Effort (directly in 'Work')"));
}
