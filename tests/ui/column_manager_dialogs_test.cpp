// The column tools of a folder as users meet them: the scope question, the visible-columns and
// user-fields managers and the add form on the offscreen platform, and every way the main window
// opens them (Tools menu, the list header, folder properties, database properties).
#include "app/command_ids.h"
#include "app/ui/organizer_dlg.h"
#include "app/ui/view_hub.h"
#include "editors/ui/item_properties_dialog.h"
#include "links/ui/subscriptions_dialog.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "store/item_types.h"
#include "store/ui/lifecycle_dialogs.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "ui/modal_dialogs.h"
#include "views/column_managers.h"
#include "views/columns.h"
#include "views/display_pane_model.h"
#include "views/ui/column_manager_dialogs.h"
#include "views/ui/display_pane.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Collects the text of every row of a list widget, top to bottom, so a whole list can be compared
// in one expectation.
QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

// Makes the row whose text matches exactly the current item; the dialogs act on the current item,
// so this stands in for a click on that row.
void Select(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is required, so a missing or duplicated entry fails here, naming the text.
    // As a fatal assertion inside a void helper, it ends only this helper, not the calling test.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.first());
}

// Lists the variable names of a column list in order, which is how stored lists are compared
// regardless of display names or widths.
QStringList Variables(const COrgColumnList& columns) {
    QStringList names;
    for (const COrgColumnDef& column : columns)
        names << column.variable;
    return names;
}

// Reads the horizontal header captions from the list view's model, in column order, as the user
// sees them in the header.
QStringList Captions(const COrgItemListView* list) {
    QStringList captions;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        captions << list->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// Finds the first QAction in the window whose data holds the given command id, or returns nullptr
// when no action carries it.
QAction* MenuAction(const QWidget& window, int command) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().isValid() && action->data().toInt() == command)
            return action;
    return nullptr;
}

// A user column whose variable and display name are both the given name, 100 wide, marked as
// user-defined and of string kind.
COrgColumnDef UserField(const QString& name) {
    return COrgColumnDef(name, name, 100, true, kOrgColumnKindString, QString());
}

// Each test gets a fresh document in its own temporary directory and a fake desktop that records
// messages, beeps, menus and opened links, and answers questions from a queue.
class ColumnDialogsTest : public ::testing::Test {
protected:
    // Builds the minimum the dialogs need: a "Work" folder under the root holding one note,
    // "Plan", so the list views have a row to select.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        doc->Tree().FindOrCreatePath(QStringLiteral("Work"));
        doc->AddItem(COrgTestItem(OrgItemNote, "Plan").In({"\\Work"}));
    }
    // Clears the current document so the next test's fresh document starts without this test's
    // folders, items or stored columns.
    void TearDown() override { OrgGetCurDoc()->Clear(); }

    // The add form, filled in and confirmed when "&Add" opens it.
    void AnswerAddForm(const QString& name, const QString& display = QString(),
                       const QString& kind = QString()) {
        // The lambda captures by value because it runs later, when "&Add" opens the form, after
        // these arguments are gone. An empty display keeps the automatic display name, and an
        // empty kind keeps the form's default.
        OrgTestOnNextModal<COrgColumnMgrAddUserColumnDlg>([=](COrgColumnMgrAddUserColumnDlg* form) {
            form->NameEdit()->setText(name);
            if (!display.isEmpty()) {
                form->AutoBox()->setChecked(false);
                form->DisplayEdit()->setText(display);
            }
            if (!kind.isEmpty())
                form->KindCombo()->setCurrentText(kind);
            // Accepting here goes through the form's own OK check, so an empty name would raise
            // its message rather than add a field.
            form->accept();
        });
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    // Members are built in declaration order, so m_ui exists before the guard takes its address,
    // and the guard is destroyed before m_ui.
    COrgDesktopGuard m_guard{&m_ui};
};

// ---- the dialogs ----

TEST_F(ColumnDialogsTest, VisibleColumnsManagerEditsAndStoresTheFoldersList) {
    // The manager is scoped to the "Work" folder and to notes. The dialog edits that pair's
    // visible list and writes it back only on accept.
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemNote);
    COrgColumnMgrDlg dialog(manager);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Folder properties: visible columns management"));
    EXPECT_EQ(
        dialog.Info()->text(),
        QStringLiteral("Folder properties - management of visible fields\nScope: 'Work' folder and "
                       "subfolders\nItem type: Note(s) only\nIf you'd like to change fields for another "
                       "view (notes,contacts) then first go to the appropriate tab and open this tool "
                       "again."));
    // The shared tooltip constants tie the lists and the details box to the same texts the
    // user-fields manager uses.
    EXPECT_EQ(dialog.AvailableList()->toolTip(), kOrgTipAvailableList);
    EXPECT_EQ(dialog.VisibleList()->toolTip(), kOrgTipVisibleList);
    EXPECT_EQ(dialog.DetailsBox()->toolTip(), kOrgTipDetails);
    const QList<QPair<QString, QString>> tips = {
        {"Manage", "Manage available columns"},
        {">", "Add 'available' item (on the left) to the list of visible items"},
        {"Move up", "Move selected 'visible' item up"},
        {"Move down", "Move selected 'visible' item down"},
        {"Delete", "Delete selected item from the list of visible items"},
        {"Reset all", "Reset list (infuences 'Work' folder only)"},
    };
    // Each button is looked up by its caption; a missing button stops the loop before its tooltip
    // is read.
    for (const auto& [text, tip] : tips) {
        ASSERT_NE(dialog.Button(text), nullptr) << text.toStdString();
        EXPECT_EQ(dialog.Button(text)->toolTip(), tip);
    }
    // The list starts from what the folder currently resolves to; it must not be empty, or the
    // move and delete steps below would have nothing to act on.
    const QStringList before = Entries(dialog.VisibleList());
    ASSERT_FALSE(before.isEmpty());

    // The refusals, each with its message.
    dialog.Button(">")->click();
    // "Title" is already visible, so ">" must refuse it with the "already exist" message instead
    // of adding a duplicate.
    Select(dialog.AvailableList(), QStringLiteral("Title"));
    dialog.Button(">")->click();
    dialog.VisibleList()->clearSelection();
    dialog.Button("Move up")->click();
    dialog.Button("Delete")->click();
    EXPECT_EQ(m_ui.Messages(),
              QStringList({"First select one of the columns on the left",
                           "This column already exist in the 'visible' list of columns.",
                           "First select one of the columns", "First select one of the columns"}));
    // The second recorded call is the duplicate refusal. Only it carries its own caption, which is
    // checked apart from the message texts.
    EXPECT_EQ(m_ui.Calls()[1].caption, QStringLiteral("Column already exists"));
    EXPECT_EQ(Entries(dialog.VisibleList()), before);

    // ">" appends; the moves swap with the neighbour and beep at the end.
    Select(dialog.AvailableList(), QStringLiteral("GUID"));
    // ">" appends at the end. With before = [A, B, C], the list becomes [A, B, C, GUID].
    dialog.Button(">")->click();
    EXPECT_EQ(Entries(dialog.VisibleList()), before + QStringList{"GUID"});
    // GUID is already last, so "Move down" has no neighbour to swap with. It beeps once and leaves
    // the order unchanged.
    dialog.Button("Move down")->click();
    EXPECT_EQ(m_ui.Beeps(), 1);
    // Moving up swaps GUID with the entry above it: [A, B, C, GUID] becomes [A, B, GUID, C], which
    // is what inserting GUID before the last entry of "before" reproduces.
    dialog.Button("Move up")->click();
    QStringList moved = before;
    moved.insert(moved.size() - 1, QStringLiteral("GUID"));
    EXPECT_EQ(Entries(dialog.VisibleList()), moved);
    EXPECT_EQ(dialog.VisibleList()->currentItem()->text(), QStringLiteral("GUID"));

    // Details name where each column comes from.
    EXPECT_TRUE(dialog.BasedOn()->isHidden());
    // Ticking details relabels each entry with its origin and shows the "based on" label, which
    // stays hidden while details are off.
    dialog.DetailsBox()->setChecked(true);
    EXPECT_EQ(dialog.VisibleList()->item(0)->text(), before.first() + QStringLiteral(" (built-in)"));
    EXPECT_FALSE(dialog.BasedOn()->isHidden());
    EXPECT_EQ(dialog.BasedOn()->text(), QStringLiteral("Visible columns based on: built-in"));

    // With details on, entries carry their suffix, so the row has to be selected by its full
    // decorated text.
    Select(dialog.VisibleList(), QStringLiteral("Title (built-in)"));
    dialog.Button("Delete")->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After accept the folder's list is read back from storage: one entry shorter than the edited
    // list because Title was deleted, with GUID still second to last.
    const COrgColumnList stored = OrgColumnsGetVisible(QStringLiteral("\\Work"), OrgItemNote);
    ASSERT_EQ(static_cast<int>(stored.size()), moved.size() - 1);
    EXPECT_EQ(OrgColumnListFind(stored, QStringLiteral("org_title")), -1);
    EXPECT_EQ(stored[stored.size() - 2].variable, QStringLiteral("org_guid"));
    // Saving makes the list the folder's own, so its entries now come from "Work" directly rather
    // than from the built-in defaults.
    EXPECT_EQ(stored.front().origin, QStringLiteral("directly in 'Work'"));
}

TEST_F(ColumnDialogsTest, ManageOpensTheUserFieldsManagerOverTheVisibleColumnsManager) {
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemTask);
    COrgColumnMgrDlg dialog(manager);
    dialog.show();
    // The count is taken before "Manage" so the new field can be expected exactly one row past the
    // old end.
    const int before = dialog.AvailableList()->count();
    QWidget* over = nullptr;
    // The add-form hook is registered inside the manager's hook, so it is pending only while the
    // user-fields manager is open and its "&Add" click picks it up.
    OrgTestOnNextModal<COrgColumnUserDefinedMgrDlg>([&](COrgColumnUserDefinedMgrDlg* fields) {
        over = fields->parentWidget();
        AnswerAddForm(QStringLiteral("Effort"), QString(), kOrgColumnKindNumber);
        fields->AddButton()->click();
        fields->accept();
    });
    // The hook records the manager's parent, proving it opens over this dialog rather than over
    // the main window.
    dialog.Button("Manage")->click();
    EXPECT_EQ(over, &dialog);
    ASSERT_EQ(dialog.AvailableList()->count(), before + 1);
    EXPECT_EQ(dialog.AvailableList()->item(before)->text(), QStringLiteral("Effort"));
    // The field is stored by its manager's OK, whatever becomes of this dialog.
    dialog.reject();
    // Rejecting the visible-columns dialog does not undo the field: the user-fields manager stored
    // it when it was accepted.
    EXPECT_EQ(Variables(OrgColumnsGetUserDefined(QStringLiteral("\\Work"), OrgItemTask)),
              QStringList({"Effort"}));
}

TEST_F(ColumnDialogsTest, ResetAllInASubfolderBringsBackTheRootsList) {
    // The root and "Work" get different lists, so the reset can be seen falling back from the
    // folder's own list to the inherited one.
    const COrgColumnList rootList = {COrgColumnDef("org_title", "Title", 200),
                                     COrgColumnDef("org_created", "Created", 100)};
    const COrgColumnList ownList = {COrgColumnDef("org_guid", "GUID", 100)};
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\"), OrgItemNote, &rootList));
    ASSERT_TRUE(OrgColumnsSaveVisible(QStringLiteral("\\Work"), OrgItemNote, &ownList));

    // The dialog shows the folder's own list first, not the root's.
    COrgVisibleColumnsManager manager(QStringLiteral("\\Work"), OrgItemNote);
    COrgColumnMgrDlg dialog(manager);
    EXPECT_EQ(Entries(dialog.VisibleList()), QStringList({"GUID"}));
    // Cancel at the question keeps everything.
    m_ui.QueueAnswer(OrgIdCancel);
    dialog.Button("Reset all")->click();
    EXPECT_EQ(Variables(OrgColumnsGetVisible(QStringLiteral("\\Work"), OrgItemNote)),
              QStringList({"org_guid"}));

    // OK confirms the reset. It removes the folder's list and also accepts the dialog, as the
    // result check shows.
    m_ui.QueueAnswer(OrgIdOk);
    dialog.Button("Reset all")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Both clicks asked the same question; only the confirmed one adds the closing notice.
    EXPECT_EQ(
        m_ui.Messages(),
        QStringList({"Are you sure you want to reset the 'visible' columns, so the default settings will "
                     "be restored?",
                     "Are you sure you want to reset the 'visible' columns, so the default settings will "
                     "be restored?",
                     "OK, Your own order of (visible) columns is removed, therefore default settings will "
                     "take precedence."}));
    const COrgColumnList now = OrgColumnsGetVisible(QStringLiteral("\\Work"), OrgItemNote);
    EXPECT_EQ(Variables(now), QStringList({"org_title", "org_created"}));
    // With its own list gone, "Work" now resolves to the root's list, and the origin names the
    // root folder.
    EXPECT_EQ(now.front().origin, QStringLiteral("inherited from '\\'"));
}

TEST_F(ColumnDialogsTest, UserFieldsManagerRefusesTakenAndReservedNamesAndStoresTheList) {
    // The root holds "Effort", so the manager for "Work" must show it as inherited and treat its
    // name as taken.
    ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\"), OrgItemNote, {UserField("Effort")}));
    COrgUserFieldsManager manager(QStringLiteral("\\Work"), OrgItemNote);
    COrgColumnUserDefinedMgrDlg dialog(manager);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Folder properties: user columns management"));
    EXPECT_TRUE(dialog.Info()->text().startsWith(
        QStringLiteral("Folder properties - management of available (user) fields\nScope: 'Work' folder")));
    EXPECT_EQ(dialog.List()->toolTip(), kOrgTipAvailableList);
    EXPECT_EQ(dialog.AddButton()->toolTip(), QStringLiteral("Add a new user-field"));
    EXPECT_EQ(dialog.DetailsBox()->toolTip(), kOrgTipDetails);
    EXPECT_EQ(Entries(dialog.List()), QStringList({"Effort"}));
    dialog.DetailsBox()->setChecked(true);
    // Details add the origin to each entry. Turning them off again restores plain names, so the
    // later lookups match "Title" and the others without a suffix.
    EXPECT_EQ(Entries(dialog.List()), QStringList({"Effort (inherited from '\\')"}));
    dialog.DetailsBox()->setChecked(false);

    // Each case names what the add form is given and the single message expected. A null message
    // means the field is added silently.
    struct Case {
        const char* name;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {"effort", "Column with this name already exists. Please choose another name"}, // inherited, any case
        {"ORG_price", "This name is reserved for internal usage/future internal usage"},
        {"Reminder_S_Type", "This name is reserved for internal usage/future internal usage"},
        {"Task_repeating_n_count", "This name is reserved for internal usage/future internal usage"},
        {"Title", nullptr}, // a built-in column's header is no variable of the program
    };
    for (const Case& c : cases) {
        // Only messages raised during this case are compared, by slicing from the count taken
        // before the click.
        const qsizetype before = m_ui.Messages().size();
        AnswerAddForm(QString::fromLatin1(c.name));
        dialog.AddButton()->click();
        const QStringList said = m_ui.Messages().mid(before);
        // The failing case's name is streamed, so a wrong message points at the input that caused
        // it.
        EXPECT_EQ(said, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.name;
    }
    // The display name holds a comma, a pipe and quotes, characters that must survive storage. The
    // kind is set to number so the stored field can be checked as numeric.
    AnswerAddForm(QStringLiteral("Price"), QStringLiteral("Price, net | \"gross\""), kOrgColumnKindNumber);
    dialog.AddButton()->click();
    EXPECT_EQ(Entries(dialog.List()), QStringList({"Effort", "Title", "Price, net | \"gross\""}));

    // "&Delete" asks; No keeps the field.
    Select(dialog.List(), QStringLiteral("Title"));
    // The queued No answers the removal question, so the field stays and the list keeps three
    // rows.
    m_ui.QueueAnswer(OrgIdNo);
    dialog.DeleteButton()->click();
    EXPECT_EQ(dialog.List()->count(), 3);
    m_ui.QueueAnswer(OrgIdYes);
    dialog.DeleteButton()->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Are you sure you want to remove 'Title' field?"));
    EXPECT_EQ(Entries(dialog.List()), QStringList({"Effort", "Price, net | \"gross\""}));

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Stored in the folder and read back unchanged, the odd display name included.
    const COrgColumnList stored = OrgColumnsGetUserDefined(QStringLiteral("\\Work"), OrgItemNote);
    // The folder's stored list includes the inherited "Effort" before the new "Price", while the
    // deleted "Title" is gone.
    EXPECT_EQ(Variables(stored), QStringList({"Effort", "Price"}));
    EXPECT_EQ(stored[1].displayName, QStringLiteral("Price, net | \"gross\""));
    EXPECT_TRUE(stored[1].IsNumeric());
    EXPECT_TRUE(stored[1].user);
    // The root keeps only its own.
    EXPECT_EQ(Variables(OrgColumnsGetUserDefined(QStringLiteral("\\"), OrgItemNote)),
              QStringList({"Effort"}));
}

TEST_F(ColumnDialogsTest, AddFormDisplayNameFollowsTheNameWhileAutoIsChecked) {
    // A standalone add form, opened with no manager, to check its defaults, its OK rule and how
    // the display name follows the name.
    COrgColumnMgrAddUserColumnDlg form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adding user column (field)"));
    EXPECT_EQ(form.NameEdit()->toolTip(), QStringLiteral("Name of column"));
    EXPECT_EQ(form.DisplayEdit()->toolTip(), QStringLiteral("Display name - non-obligatory"));
    EXPECT_EQ(form.AutoBox()->toolTip(), QStringLiteral("Automatically create 'display name'"));
    EXPECT_EQ(form.KindCombo()->toolTip(),
              QStringLiteral("Type of variable - determines how it is edited - 'string' by default"));
    QStringList kinds;
    for (int i = 0; i < form.KindCombo()->count(); ++i)
        kinds << form.KindCombo()->itemText(i);
    EXPECT_EQ(kinds, QStringList({"string", "e-mail", "link", "number", "bool"}));
    EXPECT_EQ(form.KindCombo()->currentText(), QStringLiteral("string"));
    EXPECT_TRUE(form.AutoBox()->isChecked());
    EXPECT_FALSE(form.DisplayEdit()->isEnabled());

    // OK without a name: the message, and the form stays.
    form.show();
    // OK with an empty name shows the message and must not close the form; visibility after the
    // call shows it stayed open.
    form.accept();
    EXPECT_EQ(m_ui.Messages(), QStringList({"Please enter column name"}));
    EXPECT_TRUE(form.isVisible());

    // The timer copies the name into the display name.
    QTest::keyClicks(form.NameEdit(), QStringLiteral("Budget"));
    // The display name is filled by a timer, not at each keystroke, so the check waits up to two
    // seconds for "Budget" to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.DisplayEdit()->text() == QLatin1String("Budget"); }, 2000));

    // Unchecked, the display name is the user's; left empty, OK takes the name.
    form.AutoBox()->setChecked(false);
    // Unchecking "auto" hands the display name to the user, enabling the field. Clearing it then
    // shows that OK falls back to the name.
    EXPECT_TRUE(form.DisplayEdit()->isEnabled());
    form.DisplayEdit()->clear();
    form.KindCombo()->setCurrentText(QStringLiteral("bool"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The result carries the name as both variable and display, the default width of 100, the user
    // flag and the chosen "bool" kind.
    EXPECT_EQ(form.Form().Result(), COrgColumnDef("Budget", "Budget", 100, true, "bool", QString()));
}

TEST_F(ColumnDialogsTest, ScopeQuestionOffersTheRootOrTheFolderAndHelp) {
    COrgColumnScopeDlg dialog(QStringLiteral("Work"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select an option"));
    EXPECT_EQ(dialog.GlobalChoice()->text(),
              QStringLiteral("Change columns globally ('\\' folder scope) - recommended"));
    EXPECT_EQ(dialog.FolderChoice()->text(),
              QStringLiteral("Change columns in current folder only ('Work' ,and subfolders)"));
    EXPECT_EQ(dialog.NextButton()->text(), QStringLiteral("&Next"));
    // Rejecting gives Cancel. "&Next" with no choice made gives Global, so the global option is
    // the preselected one.
    dialog.reject();
    EXPECT_EQ(dialog.Scope(), EOrgColumnScope::Cancel);
    // Each "&Next" press reads the radio buttons at that moment, so ticking the folder option
    // before the second press yields CurrentFolder.
    dialog.NextButton()->click();
    EXPECT_EQ(dialog.Scope(), EOrgColumnScope::Global);
    dialog.FolderChoice()->setChecked(true);
    dialog.NextButton()->click();
    EXPECT_EQ(dialog.Scope(), EOrgColumnScope::CurrentFolder);
    // Help is found by caption among all push buttons, and it must open exactly one page, recorded
    // by the fake desktop.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Help"))
            button->click();
    ASSERT_EQ(m_ui.Opened().size(), 1);
    EXPECT_TRUE(m_ui.Opened().first().endsWith(QStringLiteral("advanced/fields-management.htm")))
        << m_ui.Opened().first().toStdString();
}

// ---- from the main window ----

TEST_F(ColumnDialogsTest, FieldsManagerFromTheToolsMenuShowsTheNewFieldInEditValuesAtOnce) {
    COrganizerDlg window;
    window.show();
    // Notes are shown on this tab, so the tools act for notes in the folder opened next. "Plan",
    // the only note there, is the row selected.
    window.SwitchTab(3);
    window.GoToFolder(QStringLiteral("\\Work"));
    window.SetPaneVisible(OrgPaneNote, true);
    window.ListForTab(3)->SelectGuid(window.ListForTab(3)->GuidAt(0));
    COrgDisplayingItemDlg* pane = window.DisplayPane();
    ASSERT_NE(pane->CurrentItem(), nullptr);
    // Without any user field the values mode has nothing to edit, so the pane does not offer it
    // yet.
    EXPECT_FALSE(pane->IsModeAvailable(OrgPaneModeEditValues));

    QAction* action = MenuAction(window, OrgCmdFieldsManager);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text(), QStringLiteral("Fields manager"));
    // The action must be attached to a menu, not just present in the window, so that a user can
    // actually find it.
    bool inMenu = false; // shown, not only reachable
    for (QObject* holder : action->associatedObjects())
        inMenu = inMenu || qobject_cast<QMenu*>(holder);
    EXPECT_TRUE(inMenu);

    bool managed = false;
    // The scope hook registers the fields hook before pressing "&Next", so it is waiting when the
    // manager opens. Choosing the folder scope sends the field to "Work" and not to the root.
    OrgTestOnNextModal<COrgColumnScopeDlg>([&](COrgColumnScopeDlg* scope) {
        OrgTestOnNextModal<COrgColumnUserDefinedMgrDlg>([&](COrgColumnUserDefinedMgrDlg* fields) {
            managed = true;
            EXPECT_TRUE(
                fields->Info()->text().contains(QStringLiteral("Scope: 'Work' folder and subfolders")));
            AnswerAddForm(QStringLiteral("Mood"));
            fields->AddButton()->click();
            fields->accept();
        });
        scope->FolderChoice()->setChecked(true);
        scope->NextButton()->click();
    });
    action->trigger();
    ASSERT_TRUE(managed);
    EXPECT_EQ(Variables(OrgColumnsGetUserDefined(QStringLiteral("\\Work"), OrgItemNote)),
              QStringList({"Mood"}));
    // The folder choice left the root without user fields.
    EXPECT_TRUE(OrgColumnsGetUserDefined(QStringLiteral("\\"), OrgItemNote).empty());

    // The pane offers the new field without another selection.
    EXPECT_TRUE(pane->IsModeAvailable(OrgPaneModeEditValues));
    // The new field must appear among the value rows as soon as the mode is switched on, with no
    // reselection of the note.
    pane->SetMode(OrgPaneModeEditValues, true);
    QStringList names;
    for (int row = 0; row < pane->ValuesList()->rowCount(); ++row)
        names << pane->ValuesList()->item(row, 0)->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Mood"))) << names.join(',').toStdString();

    // On the General tab there is no list to manage fields for.
    window.SwitchTab(0);
    // The recorder is cleared so that only the message from this second trigger is compared.
    m_ui.Clear();
    action->trigger();
    EXPECT_EQ(
        m_ui.Messages(),
        QStringList({"First go to 'schedule', 'todo(s)', 'notes' or 'contacts' to change visible columns "
                     "for a certain view."}));
    window.ExitProcedure();
}

TEST_F(ColumnDialogsTest, TheListHeadersMenuOpensBothManagersForTheListsTypeAndFolder) {
    // "Mood" is stored at the root for notes but is not yet a visible column, so it is missing
    // from the header until the manager adds it.
    ASSERT_TRUE(OrgColumnsSaveUserDefinedCols(QStringLiteral("\\"), OrgItemNote, {UserField("Mood")}));
    COrganizerDlg window;
    window.show();
    window.SwitchTab(3);
    window.GoToFolder(QStringLiteral("\\"));
    COrgItemListView* list = window.ListForTab(3);
    EXPECT_FALSE(Captions(list).contains(QStringLiteral("Mood")));

    // "Visible columns...": at the root no scope question; the field goes into the list.
    bool shown = false;
    OrgTestOnNextModal<COrgColumnMgrDlg>([&](COrgColumnMgrDlg* manager) {
        shown = true;
        EXPECT_TRUE(
            manager->Info()->text().contains(QStringLiteral("(global scope)\nItem type: Note(s) only")));
        Select(manager->AvailableList(), QStringLiteral("Mood"));
        manager->Button(">")->click();
        manager->accept();
    });
    // The menu answer is queued before the header's context-menu signal is emitted, so the fake
    // desktop picks "Visible columns..." when the menu appears.
    m_ui.ChooseMenuEntry(kOrgListHeaderVisibleColumns);
    emit list->horizontalHeader()->customContextMenuRequested(QPoint(4, 4));
    ASSERT_TRUE(shown);
    // The entries offered by the last menu shown are taken from the recorded calls and checked, in
    // order.
    QStringList offered;
    for (const COrgFakeUiCall& call : m_ui.Calls())
        if (call.kind == QLatin1String("menu"))
            offered = call.extra;
    EXPECT_EQ(offered, QStringList({"Visible columns...", "Fields manager..."}));
    // Adding "Mood" in the manager and accepting makes it the last header caption at once.
    EXPECT_EQ(Captions(list).last(), QStringLiteral("Mood"));

    // "Fields manager...": the user-fields manager of the same folder and type.
    shown = false;
    OrgTestOnNextModal<COrgColumnUserDefinedMgrDlg>([&](COrgColumnUserDefinedMgrDlg* fields) {
        shown = true;
        EXPECT_EQ(Entries(fields->List()), QStringList({"Mood"}));
    });
    m_ui.ChooseMenuEntry(kOrgListHeaderFieldsManager);
    emit list->horizontalHeader()->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(shown);
    window.ExitProcedure();
}

TEST_F(ColumnDialogsTest, FolderPropertiesManageTheFieldsOfThatFolderWithoutAskingTheScope) {
    COrganizerDlg window;
    window.show();
    bool managed = false;
    // The properties hook registers the fields hook before triggering the menu entry, so that it
    // catches the manager opened from the "Fields" button's menu.
    OrgTestOnNextModal<COrgItemPropertiesDlg>([&](COrgItemPropertiesDlg* properties) {
        QMenu* menu = properties->FieldsButton()->menu();
        ASSERT_NE(menu, nullptr);
        // The scope question would be rejected by this hook and leave `managed` false.
        OrgTestOnNextModal<COrgColumnUserDefinedMgrDlg>([&](COrgColumnUserDefinedMgrDlg* fields) {
            managed = true;
            EXPECT_TRUE(
                fields->Info()->text().contains(QStringLiteral("Scope: 'Work' folder and subfolders")));
            EXPECT_TRUE(fields->Info()->text().contains(QStringLiteral("Item type: Contact(s) only")));
            AnswerAddForm(QStringLiteral("Birthday place"));
            fields->AddButton()->click();
            fields->accept();
        });
        for (QAction* entry : menu->actions())
            if (entry->text() == QLatin1String("Manage contacts' fields"))
                entry->trigger();
    });
    // Opening properties through the folder tree's command for "\Work" brings up the properties
    // dialog for that folder, which the hook handles.
    window.Tree()->onMenuCommand(OrgFolderProperties, QStringLiteral("\\Work"));
    EXPECT_TRUE(managed);
    EXPECT_EQ(Variables(OrgColumnsGetUserDefined(QStringLiteral("\\Work"), OrgItemContact)),
              QStringList({"Birthday place"}));
    window.ExitProcedure();
}

TEST_F(ColumnDialogsTest, DatabasePropertiesOpenTheFieldsAndSubscriptionsManagers) {
    COrganizerDlg window;
    window.show();
    window.SwitchTab(2);
    window.GoToFolder(QStringLiteral("\\"));
    bool fieldsShown = false;
    bool subscriptionsShown = false;
    // Each inner hook is registered right before the click that opens its dialog, because every
    // hook waits for the next modal of its own type.
    OrgTestOnNextModal<COrgDatabasePropertiesDialog>([&](COrgDatabasePropertiesDialog* properties) {
        EXPECT_EQ(properties->FieldsButton()->text(), QStringLiteral("Fields manager"));
        EXPECT_EQ(properties->SubscriptionsButton()->text(), QStringLiteral("Subscriptions manager"));
        ASSERT_TRUE(properties->FieldsButton()->isEnabled());
        ASSERT_TRUE(properties->SubscriptionsButton()->isEnabled());
        OrgTestOnNextModal<COrgColumnUserDefinedMgrDlg>([&](COrgColumnUserDefinedMgrDlg* fields) {
            fieldsShown = fields->Info()->text().contains(QStringLiteral("Item type: ToDo(s) only"));
        });
        // The fields manager opens for the tab's to-dos at the root. Its Info text naming that
        // type is recorded; nothing is added there.
        properties->FieldsButton()->click();
        OrgTestOnNextModal<COrgSubscriptionsDialog>(
            [&](COrgSubscriptionsDialog*) { subscriptionsShown = true; });
        properties->SubscriptionsButton()->click();
    });
    window.RunCommand(OrgCmdDatabaseProperties);
    EXPECT_TRUE(fieldsShown);
    EXPECT_TRUE(subscriptionsShown);
    window.ExitProcedure();
}

} // namespace
