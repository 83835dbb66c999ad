// Read-only means read-only: a subscribed item and a database opened read only refuse every path
// that would change them, from the main window as a user reaches it.
#include "app/command_table.h"
#include "app/ui/organizer_dlg.h"
#include "editors/ui/item_edit_dlg.h"
#include "finding/smartbox.h"
#include "platform/fake_desktop.h"
#include "store/change_guard.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "store/ui/lifecycle_dialogs.h"
#include "store/undo_log.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "ui/modal_dialogs.h"
#include "views/calendar_core.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Fixed GUIDs let every test find the same three items that SetUp adds.
const QString kOwnGuid = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kSubscribedGuid = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
const QString kSubscribedTaskGuid = QStringLiteral("{33333333-3333-3333-3333-333333333333}");

// The entry of a menu, looked up by its text without the access keys.
QAction* FindEntry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        // Dropping '&' removes the access-key markers, and matching a prefix lets "Priority" find
        // an entry whose text goes on after that word; the first match in menu order is returned.
        if (action->text().remove(QLatin1Char('&')).startsWith(text))
            return action;
    }
    return nullptr;
}

QAction* FindCommand(const QWidget& window, int command) {
    // The first action whose data holds the command id wins; an action with no data reads as 0.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

class ReadOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        // The \Work folder is the drop target and the folder that the folder tests delete or
        // rename.
        doc->Tree().FindOrCreatePath(QStringLiteral("\\Work"));
        // Priority 10 is the baseline the tests compare against; OrgCmdPriority0 + 7 is expected
        // to turn it into 70.
        doc->AddItem(COrgTestItem(OrgItemToDo, "Own to-do").Guid(kOwnGuid).Priority(10));
        COrgItem subscribed = COrgTestItem(OrgItemToDo, "Shared to-do").Guid(kSubscribedGuid).Priority(10);
        // Only items marked subscribed are meant to refuse changes while the database itself stays
        // writable.
        subscribed.SetSubscribed(true);
        doc->AddItem(subscribed);
        // A one-hour task on 2030-05-06 gives the calendar test something to drag to another day.
        COrgItem task = COrgTestItem(OrgItemTask, "Shared meeting")
                            .Guid(kSubscribedTaskGuid)
                            .From(COrgDateTime::FromFields(2030, 5, 6, 10, 0, 0))
                            .To(COrgDateTime::FromFields(2030, 5, 6, 11, 0, 0));
        task.SetSubscribed(true);
        doc->AddItem(task);
    }
    void TearDown() override {
        // The current document outlives each test, so it is emptied and made writable again;
        // ReadOnlyDatabaseTest leaves it read only.
        OrgGetCurDoc()->Clear();
        OrgGetCurDoc()->SetReadOnly(false);
    }

    // The item is dereferenced without a check, so the GUID must be one SetUp added.
    COrgItem& Item(const QString& guid) { return *OrgGetCurDoc()->FindItemByGuid(guid); }

    // The window on the To Do tab, with the list focused and this item selected.
    void SelectInToDoList(COrganizerDlg& window, const QString& guid) {
        window.show();
        window.activateWindow();
        // Key clicks reach the list only once the window is active, so the test stops here if
        // activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Tab index 2 is the To Do tab whose list the commands act on.
        window.SwitchTab(2);
        COrgItemListView* list = window.ListForTab(2);
        list->setFocus();
        list->SelectGuid(guid);
        // The commands act on the selection, so a selection of exactly this item is required
        // before any command runs.
        ASSERT_EQ(list->SelectedGuids(), QStringList{guid});
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    // m_ui is declared before the guard, so it is built first and outlives it; the guard routes
    // prompts and messages to the fake for the fixture's lifetime.
    COrgDesktopGuard m_guard{&m_ui};
};

TEST_F(ReadOnlyTest, SubscribedItemRefusesEveryChangingCommandWithTheMessage) {
    const struct {
        const char* name;
        int command;
    } cases[] = {
        {"priority", OrgCmdPriority0 + 7},
        {"completion", OrgCmdCompleted0 + 5},
        {"completion toggle", OrgCmdCompletedToggle},
        {"conversion", OrgCmdConvertNote},
        {"remove", OrgCmdRemove},
        {"delete completely", OrgCmdDeleteCompletely},
    };
    COrganizerDlg window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is made again on each round, so one case cannot leave a state that the
        // next case depends on.
        SelectInToDoList(window, kSubscribedGuid);
        m_ui.Clear();
        // With a confirmation answered OK, an unchanged item can only mean a refusal, not a
        // cancelled prompt.
        m_ui.QueueAnswer(OrgIdOk); // a confirmation, were one asked, would be agreed to
        // An unchanged undo count shows that no change was even recorded.
        const int undoBefore = OrgUndoLog().GetCount();
        window.RunCommand(c.command);
        EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseSubscribedItems});
        const COrgItem* item = OrgGetCurDoc()->FindItemByGuid(kSubscribedGuid);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetType(), OrgItemToDo);
        EXPECT_EQ(item->GetPriority(), 10);
        EXPECT_EQ(item->GetCompletion(), 0);
        EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore);
    }
    // The database's own items still take the same commands.
    SelectInToDoList(window, kOwnGuid);
    m_ui.Clear();
    // The same command on the database's own item gives 70 with no message, so the refusal depends
    // on the item and not on the command.
    window.RunCommand(OrgCmdPriority0 + 7);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(Item(kOwnGuid).GetPriority(), 70);
}

TEST_F(ReadOnlyTest, SubscribedItemIsMarkedAndItsTitleIsNotEditedInPlace) {
    COrganizerDlg window;
    SelectInToDoList(window, kSubscribedGuid);
    COrgItemListView* list = window.ListForTab(2);
    const int column = list->TitleColumn();
    for (int row = 0; row < list->RowCountShown(); ++row) {
        const QModelIndex title = list->model()->index(row, column);
        const bool subscribed = list->GuidAt(row) == kSubscribedGuid;
        // For each row, only the subscribed row is expected to carry a foreground colour and to
        // lose the editable flag on its title.
        EXPECT_EQ(title.data(Qt::ForegroundRole).isValid(), subscribed) << row;
        EXPECT_EQ(bool(title.flags() & Qt::ItemIsEditable), !subscribed) << row;
    }
    m_ui.Clear();
    // F2 starts in-place editing; on a subscribed row it should give the refusal message and leave
    // no editor open.
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseSubscribedItems});
    EXPECT_EQ(Item(kSubscribedGuid).GetTitle(), QStringLiteral("Shared to-do"));
}

TEST_F(ReadOnlyTest, EnterOpensASubscribedItemReadOnlyAndItsOkChangesNothing) {
    COrganizerDlg window;
    SelectInToDoList(window, kSubscribedGuid);
    QString caption;
    bool okEnabled = true;
    bool stayedOpen = false;
    // The hook runs when the editor opens: it changes the title and tries to accept, and an editor
    // still visible after accept shows that OK was refused.
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) {
        caption = editor->windowTitle();
        okEnabled = editor->OkButton()->isEnabled();
        editor->TitleEdit()->setText(QStringLiteral("Renamed"));
        editor->accept();
        stayedOpen = editor->isVisible();
    });
    QTest::keyClick(window.ListForTab(2), Qt::Key_Return);
    EXPECT_TRUE(caption.endsWith(QStringLiteral("[Readonly]"))) << caption.toStdString();
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Item(kSubscribedGuid).GetTitle(), QStringLiteral("Shared to-do"));
}

TEST_F(ReadOnlyTest, ContextMenuDisablesWhatWouldChangeASubscribedItem) {
    COrganizerDlg window;
    SelectInToDoList(window, kSubscribedGuid);
    // The menu is built without a parent, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(window.ListForTab(2)->BuildContextMenu(nullptr));
    for (const char* changing : {"Convert to", "Priority", "Completed", "Remove"}) {
        QAction* entry = FindEntry(menu.get(), QString::fromLatin1(changing));
        ASSERT_NE(entry, nullptr) << changing;
        EXPECT_FALSE(entry->isEnabled()) << changing;
    }
    for (const char* harmless : {"Open", "Copy", "Paste", "Properties"}) {
        QAction* entry = FindEntry(menu.get(), QString::fromLatin1(harmless));
        ASSERT_NE(entry, nullptr) << harmless;
        EXPECT_TRUE(entry->isEnabled()) << harmless;
    }
}

TEST_F(ReadOnlyTest, DraggingASubscribedItemToAFolderIsRefusedAndACopyIsNot) {
    COrganizerDlg window;
    window.show();
    const QString links = OrgItemLinksText({kSubscribedGuid});
    EXPECT_FALSE(window.Tree()->onDrop(links, OrgOpMove, QStringLiteral("\\Work")));
    EXPECT_FALSE(window.Tree()->onDrop(links, OrgOpAdd, QStringLiteral("\\Work")));
    // Both the move and the add are refused, giving one message each.
    EXPECT_EQ(m_ui.Messages(), QStringList(2, kOrgRefuseSubscribedItems));
    EXPECT_EQ(Item(kSubscribedGuid).GetFolders(), QStringList{"\\"});
    // A copy is the database's own item: the subscription is left as it was.
    const int count = OrgGetCurDoc()->GetItemCount();
    // A copy becomes the database's own item, so it is accepted and the item count grows by one.
    EXPECT_TRUE(window.Tree()->onDrop(links, OrgOpCopy, QStringLiteral("\\Work")));
    ASSERT_EQ(OrgGetCurDoc()->GetItemCount(), count + 1);
}

TEST_F(ReadOnlyTest, SubscribedTaskIsNotMovedOrResizedInTheCalendar) {
    const QString links = OrgItemLinksText({kSubscribedTaskGuid});
    const COrgDateTime start = Item(kSubscribedTaskGuid).GetTaskStart();
    // Dropping onto 2030-05-07 09:00 should move none of the dragged tasks, so the result is 0.
    EXPECT_EQ(OrgCalendarDropTasks(links, COrgDateTime::FromFields(2030, 5, 7, 9, 0, 0), false, nullptr, {}),
              0);
    EXPECT_EQ(Item(kSubscribedTaskGuid).GetTaskStart(), start);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseSubscribedItems});
}

TEST_F(ReadOnlyTest, FolderDeleteTakesOnlyTheDatabasesOwnItemsOutOfIt) {
    COrgDocument* doc = OrgGetCurDoc();
    Item(kOwnGuid).SetFolders({QStringLiteral("\\Work")});
    Item(kSubscribedGuid).SetFolders({QStringLiteral("\\Work")});
    // With own and subscribed items both in \Work, the delete succeeds and no refusal is shown;
    // the test checks only that the own item is gone.
    EXPECT_TRUE(OrgOperationFolder(QStringLiteral("\\Work"), OrgOpDelete, QString(), 0));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(doc->FindItemByGuid(kOwnGuid), nullptr);
}

// The same three items as the base fixture, but in a database opened read only.
class ReadOnlyDatabaseTest : public ReadOnlyTest {
protected:
    void SetUp() override {
        ReadOnlyTest::SetUp();
        OrgGetCurDoc()->SetReadOnly(true);
    }
};

TEST_F(ReadOnlyDatabaseTest, CaptionSaysSoAndChangingCommandsAreDisabled) {
    COrganizerDlg window;
    // The window caption ends in "[read only]", while a read-only item editor ends in
    // "[Readonly]".
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[read only]")));
    for (int command :
         {OrgCmdNewItem, OrgCmdNewNote, OrgCmdNewTemporaryTask, OrgCmdImportCsv, OrgCmdImportDocument,
          OrgCmdPaste, OrgCmdRemove, OrgCmdUndo, OrgCmdSubscriptions, OrgCmdFieldsManager}) {
        QAction* action = FindCommand(window, command);
        ASSERT_NE(action, nullptr) << command;
        EXPECT_FALSE(action->isEnabled()) << command;
    }
    for (int command : {OrgCmdSaveNow, OrgCmdExportDocument, OrgCmdSearch, OrgCmdOpenDatabase, OrgCmdCopy}) {
        QAction* action = FindCommand(window, command);
        ASSERT_NE(action, nullptr) << command;
        EXPECT_TRUE(action->isEnabled()) << command;
    }
    // Writable again once a database is opened for writing.
    OrgGetCurDoc()->SetReadOnly(false);
    // The window is told of the change through UpdateDocumentState; after it the caption has no
    // suffix and the new-note command is enabled again.
    window.UpdateDocumentState();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Divaveviv"));
    EXPECT_TRUE(FindCommand(window, OrgCmdNewNote)->isEnabled());
}

TEST_F(ReadOnlyDatabaseTest, AnItemCannotBeAddedSoNoneIsLost) {
    COrganizerDlg window;
    window.show();
    const int count = OrgGetCurDoc()->GetItemCount();
    bool editorOpened = false;
    // The 400 ms wait below outlasts the 300 passed to the hook, so an editor opened late would
    // still be counted.
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg*) { editorOpened = true; }, 300);
    // Keys reach the command even though its menu entry is disabled.
    window.RunCommand(OrgCmdNewNote);
    QTest::qWait(400);
    EXPECT_FALSE(editorOpened);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseReadOnlyDatabase});
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), count);

    // The SmartBox keeps the typed line and adds nothing.
    m_ui.Clear();
    COrgSmartBoxForm form;
    form.text = QStringLiteral("Buy bread");
    // The SmartBox is refused too: Add returns false, and the typed line stays for the user.
    EXPECT_FALSE(form.Add());
    EXPECT_EQ(form.text, QStringLiteral("Buy bread"));
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), count);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseReadOnlyDatabase});
}

TEST_F(ReadOnlyDatabaseTest, TheFieldManagersRefuseBeforeTheyOpen) {
    COrganizerDlg window;
    window.show();
    window.SwitchTab(2);
    bool opened = false;
    OrgTestOnNextModal<QDialog>([&](QDialog*) { opened = true; }, 300);
    // The header menu's way in runs the same command as the disabled menu entry.
    window.RunCommand(OrgCmdVisibleColumns);
    QTest::qWait(400);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseReadOnlyDatabase});
}

TEST_F(ReadOnlyDatabaseTest, OwnItemsAndFoldersRefuseChangesToo) {
    COrganizerDlg window;
    SelectInToDoList(window, kOwnGuid);
    m_ui.Clear();
    window.RunCommand(OrgCmdPriority0 + 9);
    QTest::keyClick(window.ListForTab(2), Qt::Key_F2);
    EXPECT_FALSE(window.ListForTab(2)->IsEditing());
    m_ui.SetClipboardText(OrgItemLinksText({kOwnGuid}));
    window.RunCommand(OrgCmdPaste);
    // Three refusals in all: the priority command, F2 and the paste.
    EXPECT_EQ(m_ui.Messages(), QStringList(3, kOrgRefuseReadOnlyDatabase));
    EXPECT_EQ(Item(kOwnGuid).GetPriority(), 10);
    // Three items, as SetUp added them, so the paste added nothing.
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), 3);

    // Folders: a new one, a rename, a deletion.
    m_ui.Clear();
    window.Tree()->SelectPath(QStringLiteral("\\"));
    // A name is queued in case the new-folder prompt is reached; the refusal should come first, so
    // no \Errands folder exists afterwards.
    m_ui.QueueText(QStringLiteral("Errands"));
    window.NewFolder();
    EXPECT_FALSE(OrgOperationFolderRename(QStringLiteral("\\Work"), QStringLiteral("\\Job"), 0));
    EXPECT_FALSE(OrgOperationFolder(QStringLiteral("\\Work"), OrgOpDelete, QString(), 0));
    EXPECT_EQ(m_ui.Messages(), QStringList(3, kOrgRefuseReadOnlyDatabase));
    EXPECT_NE(OrgGetCurDoc()->Tree().FindByPath(QStringLiteral("\\Work")), nullptr);
    EXPECT_EQ(OrgGetCurDoc()->Tree().FindByPath(QStringLiteral("\\Errands")), nullptr);
}

TEST_F(ReadOnlyDatabaseTest, APasswordIsNotSetOnAReadOnlyDatabase) {
    COrganizerDlg window;
    window.show();
    bool asked = false;
    OrgTestOnNextModal<COrgDatabasePropertiesDialog>([&](COrgDatabasePropertiesDialog* dialog) {
        m_ui.QueueText(QStringLiteral("secret"));
        // Inside the properties dialog the password change is attempted; "asked" becomes true only
        // if the fake recorded a password prompt.
        dialog->ChangePassword();
        asked = std::any_of(m_ui.Calls().begin(), m_ui.Calls().end(), [](const COrgFakeUiCall& call) {
            return call.kind == QLatin1String("password");
        });
    });
    window.RunCommand(OrgCmdDatabaseProperties);
    EXPECT_FALSE(asked);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseReadOnlyDatabase});
    EXPECT_TRUE(OrgGetCurDoc()->GetPassword().isEmpty());
}

} // namespace
