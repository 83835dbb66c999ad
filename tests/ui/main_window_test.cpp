// The main window as users meet it, on the offscreen platform: real widgets over the open
// database, with only the answers to message boxes and prompts scripted.
#include "app/command_table.h"
#include "app/help_topics.h"
#include "app/startup.h"
#include "app/ui/global_hotkeys.h"
#include "app/ui/organizer_dlg.h"
#include "base/options.h"
#include "base/paths.h"
#include "base/trace.h"
#include "editors/ui/contact_editor.h"
#include "editors/ui/edit_controls.h"
#include "editors/ui/item_edit_dlg.h"
#include "editors/ui/item_properties_dialog.h"
#include "editors/ui/task_editor.h"
#include "finding/find_text.h"
#include "finding/search_index.h"
#include "finding/smartbox.h"
#include "finding/ui/find_text_dialog.h"
#include "finding/ui/live_filter_panel.h"
#include "finding/ui/quick_search_box.h"
#include "finding/ui/search_tool_dialog.h"
#include "links/subscription_dialogs.h"
#include "platform/fake_desktop.h"
#include "platform/special_folders.h"
#include "store/change_guard.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "store/lifecycle.h"
#include "store/ui/lifecycle_dialogs.h"
#include "support/item_builder.h"
#include "support/test_home.h"
#include "support/test_support.h"
#include "ui/modal_dialogs.h"
#include "views/column_managers.h"
#include "views/columns.h"
#include "views/list_columns_default.h"
#include "views/ui/agenda_view.h"
#include "views/ui/calendar_panel_dlg.h"
#include "views/ui/display_pane.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The titles a list shows, top to bottom.
QStringList ShownTitles(const COrgItemListView* list) {
    // Reads the model directly in row order, which the header-click test shows follows the sort;
    // the last column captioned "Title" is the one read.
    const QAbstractItemModel* model = list->model();
    int titleColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Title"))
            titleColumn = c;
    QStringList titles;
    for (int r = 0; r < model->rowCount(); ++r)
        titles << model->index(r, titleColumn).data().toString();
    return titles;
}

// Header captions from left to right, as the model reports them.
QStringList Captions(const COrgItemListView* list) {
    QStringList captions;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        captions << list->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// The folder order as the document stores it, for comparison with what the tree widget shows.
QStringList RootChildren(const COrgDocument& doc) {
    QStringList titles;
    const COrgFolder* root = doc.Tree().GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i)
        titles << root->GetChild(i)->GetTitle();
    return titles;
}

// The tree widget's children under its single top-level root item; empty when the tree has no
// top-level item.
QStringList TreeChildren(const COrgTreeCtrl* tree) {
    QStringList titles;
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        titles << root->child(i)->text(0);
    return titles;
}

// A "New ..." command answered in its editor: the title typed, then OK (or Cancel when the
// editor cannot save, as over a read-only database).
void NewThroughEditor(COrganizerDlg& window, int command, const QString& title) {
    // The handler must be registered before RunCommand, because the editor runs modally and blocks
    // until the handler closes it.
    OrgTestOnNextModal<COrgItemEditDlg>([title](COrgItemEditDlg* editor) {
        editor->TitleEdit()->setText(title);
        if (editor->OkButton()->isEnabled())
            editor->accept();
    });
    window.RunCommand(command);
}

// Key clicks reach focused widgets only in an active window, so tests that type call this first
// and again after each modal dialog.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Five items in store order: to-dos "Call Ann", "Buy milk", "Write report", each with one
    // distinct keyword, then notes "Recipe" and "Plan" with RTF bodies; later tests reach them by
    // store indices 0 to 4.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        doc->AddItem(COrgTestItem(OrgItemToDo, "Call Ann").Keywords({"phone"}));
        doc->AddItem(COrgTestItem(OrgItemToDo, "Buy milk").Keywords({"shop"}));
        doc->AddItem(COrgTestItem(OrgItemToDo, "Write report").Keywords({"work"}));
        doc->AddItem(COrgTestItem(OrgItemNote, "Recipe").Body("{\\rtf1 Flour and water}"));
        doc->AddItem(COrgTestItem(OrgItemNote, "Plan").Body("{\\rtf1 Step one}"));
    }
    void TearDown() override {
        OrgGetCurDoc()->Clear();
        // A test may leave the document read-only; this resets it for the next test.
        OrgGetCurDoc()->SetReadOnly(false);
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

// Tab 2 is the to-do list, so its three rows are the fixture's three to-dos.
TEST_F(MainWindowTest, TabsListsAndFolders) {
    COrganizerDlg window;
    window.show();
    EXPECT_EQ(window.CurrentTab(), 0);
    window.SwitchTab(2);
    ASSERT_NE(window.ListForTab(2), nullptr);
    EXPECT_EQ(window.ListForTab(2)->RowCountShown(), 3);

    // Ctrl+Tab cycles the tabs, wrapping round; Ctrl+Shift+Tab goes back.
    window.ListForTab(2)->setFocus();
    // Ctrl+Tab moves from tab 2 to 3; from the last tab, 4, it wraps to 0.
    QTest::keyClick(window.ListForTab(2), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.CurrentTab(), 3);
    window.SwitchTab(4);
    QTest::keyClick(window.ListForTab(4), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.CurrentTab(), 0);
    // From the agenda, tab 0, Ctrl+Shift+Tab arrives as Backtab and wraps back to 4.
    QTest::keyClick(window.Agenda(), Qt::Key_Backtab,
                    Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(window.CurrentTab(), 4);

    // Del with nothing selected beeps.
    window.SwitchTab(2);
    window.ListForTab(2)->clearSelection();
    const int beeps = m_ui.Beeps();
    // Remove with nothing selected only beeps: the beep count rises by one and no message is
    // shown.
    window.RunCommand(OrgCmdRemove);
    EXPECT_EQ(m_ui.Beeps(), beeps + 1);
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    // Selecting an item shows it on the status line.
    window.ListForTab(2)->SelectGuid(OrgGetCurDoc()->GetItemAt(0).GetGuid());
    // The status line is refreshed on the tick, so one tick is run before reading it.
    window.OnTick();
    EXPECT_TRUE(window.StatusLabel()->text().startsWith(QStringLiteral("Call Ann | Modified: ")))
        << window.StatusLabel()->text().toStdString();
    // Every test ends by running the exit procedure on its window.
    window.ExitProcedure();
}

TEST_F(MainWindowTest, EachTabListsItsItemsWithTheDefaultColumns) {
    COrganizerDlg window;
    window.show();
    // Expected row counts by tab: no tasks for the Schedule tab, three to-dos, two notes, no
    // contacts; entry 0 is not used since the agenda has no list.
    const int counts[] = {0, 0, 3, 2, 0};
    // The Schedule tab's list is its calendar panel's list mode.
    window.Views().CalendarPanel()->PressButton(OrgCalendarButtonList);
    for (int tab = 1; tab <= 4; ++tab) {
        window.SwitchTab(tab);
        const COrgItemListView* list = window.ListForTab(tab);
        EXPECT_EQ(list->RowCountShown(), counts[tab]) << tab;
        QStringList expected;
        for (const COrgColumnDef& column : OrgListDefaultColumns(tab))
            expected << column.Caption();
        EXPECT_EQ(Captions(list), expected) << tab;
    }
    window.ExitProcedure();
}

TEST_F(MainWindowTest, ClickingAColumnHeaderTwiceSortsUpThenDown) {
    COrganizerDlg window;
    window.show();
    window.SwitchTab(2);
    COrgItemListView* list = window.ListForTab(2);
    EXPECT_EQ(ShownTitles(list), (QStringList{"Call Ann", "Buy milk", "Write report"}));
    QHeaderView* header = list->horizontalHeader();
    const int title = static_cast<int>(Captions(list).indexOf(QStringLiteral("Title")));
    // A point 10 pixels inside the Title section, used for both clicks.
    const QPoint at(header->sectionViewportPosition(title) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // First click sorts titles ascending, second click descending.
    EXPECT_EQ(ShownTitles(list), (QStringList{"Buy milk", "Call Ann", "Write report"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ShownTitles(list), (QStringList{"Write report", "Call Ann", "Buy milk"}));
    window.ExitProcedure();
}

TEST_F(MainWindowTest, LiveFilterNarrowsTheListByTitleAndByKeywords) {
    COrganizerDlg window;
    window.show();
    window.SwitchTab(2);
    // The command shows the live filter panel; its controls are then found by object name.
    window.RunCommand(OrgCmdToggleLiveFilter);
    COrgItemListView* list = window.ListForTab(2);
    auto* textOn = window.findChild<QCheckBox*>(QStringLiteral("filterTextOn"));
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("filterText"));
    auto* keywordsOn = window.findChild<QCheckBox*>(QStringLiteral("filterKeywordsOn"));
    auto* keywords = window.findChild<QListWidget*>(QStringLiteral("filterKeywords"));
    ASSERT_TRUE(textOn && text && keywordsOn && keywords);
    EXPECT_EQ(textOn->text(), QStringLiteral("Text filter active"));
    EXPECT_EQ(keywordsOn->text(), QStringLiteral("Keywords filter active"));
    QStringList radios;
    for (const QRadioButton* radio : textOn->parentWidget()->findChildren<QRadioButton*>())
        radios << radio->text();
    EXPECT_EQ(radios, (QStringList{"OR", "And"}));
    // A new panel's status says so until its first blink check.
    COrgLiveFilterPanel fresh;
    // A panel not yet checked by its blink timer reports itself inactive.
    EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("filterStatus"))->text(),
              QStringLiteral("Filter inactive"));

    textOn->setChecked(true);
    // "an" occurs in none of the titles in lowercase; it matches "Call Ann" only through "Ann", so
    // the text filter ignores case.
    QTest::keyClicks(text, QStringLiteral("an"));
    // The filter is applied some time after the typing, so the test waits up to 3 seconds for the
    // row count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->RowCountShown() == 1; }, 3000));
    EXPECT_EQ(ShownTitles(list), QStringList{"Call Ann"});
    text->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->RowCountShown() == 3; }, 3000));
    textOn->setChecked(false);

    keywordsOn->setChecked(true);
    // One entry per distinct keyword, three in all, once the list has been filled after the box is
    // ticked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keywords->count() == 3; }, 3000)) << keywords->count();
    QListWidgetItem* shop = nullptr;
    for (int i = 0; i < keywords->count(); ++i)
        if (keywords->item(i)->text().startsWith(QStringLiteral("shop")))
            shop = keywords->item(i);
    // On failure the message lists every entry, joined by "|".
    ASSERT_NE(shop, nullptr) << [&] {
        QStringList entries;
        for (int i = 0; i < keywords->count(); ++i)
            entries << keywords->item(i)->text();
        return entries.join(u'|').toStdString();
    }();
    shop->setSelected(true);
    // Selecting one keyword leaves only the to-do that has it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->RowCountShown() == 1; }, 3000));
    EXPECT_EQ(ShownTitles(list), QStringList{"Buy milk"});
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TheNotePaneShowsTheSelectedItemAndWritesEditsBackOnTheNextSelection) {
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(3);
    COrgItemListView* list = window.ListForTab(3);
    // Store indices 3 and 4 are the fixture's two notes.
    const QString recipe = OrgGetCurDoc()->GetItemAt(3).GetGuid();
    const QString plan = OrgGetCurDoc()->GetItemAt(4).GetGuid();
    list->SelectGuid(recipe);
    QTextEdit* note = window.DisplayPane()->NoteEdit();
    // The pane shows the plain text of the RTF body.
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Flour and water"));

    note->setFocus();
    note->moveCursor(QTextCursor::End);
    QTest::keyClicks(note, QStringLiteral(" and salt"));
    // Moving the selection to another item writes the edited text back into the previous item
    // before the pane shows the new one.
    list->SelectGuid(plan);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Step one"));
    EXPECT_EQ(OrgGetCurDoc()->FindItemByGuid(recipe)->GetPlainText(),
              QStringLiteral("Flour and water and salt"));
    window.ExitProcedure();
}

TEST_F(MainWindowTest, NewItemOnEachTabOpensItsEditorInTheFolderAndOnlyOkAddsIt) {
    // Made as "Work" under the root, so the window reaches it as \Work.
    OrgGetCurDoc()->Tree().FindOrCreatePath(QStringLiteral("Work"));
    COrganizerDlg window;
    Activate(window);
    window.GoToFolder(QStringLiteral("\\Work"));
    // The test expects tab n's editor to make an item of type n, so the tab numbers and the item
    // types line up.
    for (int tab = 1; tab <= 4; ++tab) {
        window.SwitchTab(tab);
        const int before = OrgGetCurDoc()->GetItemCount();
        // Cancel adds nothing.
        OrgTestOnNextModal<COrgItemEditDlg>([](COrgItemEditDlg* editor) {
            editor->TitleEdit()->setText(QStringLiteral("never saved"));
            editor->reject();
        });
        // Ctrl+N in the list opens the new-item editor; rejecting it adds nothing.
        QTest::keyClick(window.ListForTab(tab), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), before) << tab;

        int type = -1;
        QString caption;
        QStringList folders;
        OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) {
            type = editor->Item().GetType();
            caption = editor->windowTitle();
            folders = editor->FolderList()->SelectedPaths();
            // The contact editor is checked for first, since a contact is named through its name
            // fields rather than a title.
            if (auto* contact = qobject_cast<COrgEditContact*>(editor))
                contact->Field(QStringLiteral("First name"))->setText(QStringLiteral("Item %1").arg(tab));
            else
                editor->TitleEdit()->setText(QStringLiteral("Item %1").arg(tab));
            editor->accept();
        });
        window.RunCommand(OrgCmdNewItem);
        EXPECT_EQ(type, tab);
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" [New]"))) << caption.toStdString();
        // The editor opens with the window's current folder already chosen.
        EXPECT_EQ(folders, QStringList{"\\Work"});
        EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), before + 1) << tab;
        // New items are appended, so the added one is at the old count's index.
        const QString added = OrgGetCurDoc()->GetItemAt(before).GetGuid();
        if (tab == 1) // the Schedule tab opens on its day grid, where the new task starts
            EXPECT_TRUE(window.Views().CalendarPanel()->ShownGuids().contains(added));
        else
            EXPECT_TRUE(ShownTitles(window.ListForTab(tab)).contains(QStringLiteral("Item %1").arg(tab)))
                << tab;
        EXPECT_EQ(window.CurrentItemGuid(), OrgGetCurDoc()->GetItemAt(before).GetGuid());
    }
    window.ExitProcedure();
}

TEST_F(MainWindowTest, DoubleClickEditsTheRowsItemAndTheChangeSurvivesReloadAndUndo) {
    COrgDocument* doc = OrgGetCurDoc();
    // Store index 1 is "Buy milk".
    const QString milk = doc->GetItemAt(1).GetGuid();
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(2);
    COrgItemListView* list = window.ListForTab(2);
    list->SelectGuid(milk);
    const QModelIndex row = list->currentIndex();
    ASSERT_TRUE(row.isValid());

    QString opened;
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) {
        opened = editor->Item().GetGuid();
        editor->TitleEdit()->setText(QStringLiteral("Buy oat milk"));
        editor->accept();
    });
    const QPoint at = list->visualRect(row).center();
    // A click makes the row current first; the double-click then opens its editor through the
    // registered handler.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, milk);
    EXPECT_TRUE(ShownTitles(list).contains(QStringLiteral("Buy oat milk")));
    // The display pane's item shows the new title as well, not only the list.
    EXPECT_EQ(window.DisplayPane()->CurrentItem()->GetTitle(), QStringLiteral("Buy oat milk"));

    ASSERT_TRUE(doc->Save());
    // A separate document loaded from the saved file shows that the change reached the disk and
    // not just memory.
    COrgDocument reloaded;
    ASSERT_TRUE(reloaded.Load(doc->GetMainFilePath()));
    ASSERT_NE(reloaded.FindItemByGuid(milk), nullptr);
    EXPECT_EQ(reloaded.FindItemByGuid(milk)->GetTitle(), QStringLiteral("Buy oat milk"));

    // Undo, through the activity log, brings the title back.
    OrgTestOnNextModal<COrgActivityLogDialog>([](COrgActivityLogDialog* log) { log->UndoSelected(); });
    window.RunCommand(OrgCmdUndo);
    EXPECT_EQ(doc->FindItemByGuid(milk)->GetTitle(), QStringLiteral("Buy milk"));
    EXPECT_TRUE(ShownTitles(list).contains(QStringLiteral("Buy milk")));

    // Enter opens the selected row too, and Alt+Enter its properties.
    Activate(window);
    list->setFocus();
    list->SelectGuid(milk);
    opened.clear();
    // The handler leaves the editor open and only records which item it was opened for.
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) { opened = editor->Item().GetGuid(); });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, milk);
    QString shown;
    OrgTestOnNextModal<COrgItemPropertiesDlg>([&](COrgItemPropertiesDlg* properties) {
        // The properties dialog's "Unique ID:" field holds the item's guid.
        shown = properties->FieldEdit(QStringLiteral("Unique ID:"))->text();
    });
    Activate(window);
    list->setFocus();
    // Alt+Enter opens properties where plain Enter opens the editor.
    QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(shown, milk);
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TextFieldsKeepCopyPasteAndUndoForTheirText) {
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(3);
    window.ListForTab(3)->SelectGuid(OrgGetCurDoc()->GetItemAt(3).GetGuid());
    QTextEdit* note = window.DisplayPane()->NoteEdit();
    // Clipboard text that is not item links, pasted into the note rather than into the list.
    QApplication::clipboard()->setText(QStringLiteral(" and yeast"));
    note->setFocus();
    note->moveCursor(QTextCursor::End);
    const int items = OrgGetCurDoc()->GetItemCount();
    QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Flour and water and yeast"));
    // The item count is unchanged, so Ctrl+V in the note pasted text and did not run the item
    // Paste command.
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), items); // no item was pasted

    bool logOpened = false;
    // Any modal dialog within 300 ms counts; Ctrl+Z on the window otherwise opens the activity log
    // (see the undo test), and the 400 ms wait lets it appear if it were going to.
    OrgTestOnNextModal<QDialog>([&](QDialog*) { logOpened = true; }, 300);
    QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(400);
    EXPECT_FALSE(logOpened);
    // The note's own undo removed the pasted text.
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Flour and water"));

    // The quick search box is a text field as well.
    QApplication::clipboard()->setText(QStringLiteral("milk"));
    window.QuickSearch()->lineEdit()->setFocus();
    // The quick search box's line edit also keeps Ctrl+V for its own text.
    QTest::keyClick(window.QuickSearch()->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.QuickSearch()->lineEdit()->text(), QStringLiteral("milk"));
    window.ExitProcedure();
}

TEST_F(MainWindowTest, CtrlFInTheNoteFindsAsYouTypeWithoutChangingTheNote) {
    // Clears the remembered search so the find dialog starts with an empty field.
    COrgFindText::SetLastSearch(QString());
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(3);
    const QString recipe = OrgGetCurDoc()->GetItemAt(3).GetGuid();
    // The body bytes are kept for the comparison after the selection moves, which is when edits
    // are written back.
    const QByteArray body = OrgGetCurDoc()->GetItemAt(3).GetBody().ToByteArray();
    window.ListForTab(3)->SelectGuid(recipe);
    QTextEdit* note = window.DisplayPane()->NoteEdit();
    note->setFocus();
    QString title;
    // The find dialog is modal, so this runs inside its event loop once it is up, types, runs one
    // tick and closes it.
    QTimer::singleShot(0, [&] {
        auto* find = qobject_cast<COrgFindTextDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        title = find->windowTitle();
        // Typed in capitals: the match "water" shows that the search ignores case.
        QTest::keyClicks(find->SearchEdit(), QStringLiteral("WATER"));
        // One tick makes the dialog search what was typed, without pressing a button.
        find->OnTick();
        find->reject();
    });
    window.DisplayPane()->findChild<QAction*>(QStringLiteral("findInNote"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Find"));
    EXPECT_EQ(note->textCursor().selectedText(), QStringLiteral("water"));
    // Moving the selection makes the pane write back any edit, so the comparison below shows the
    // find only selected text.
    window.ListForTab(3)->SelectGuid(OrgGetCurDoc()->GetItemAt(4).GetGuid());
    EXPECT_EQ(OrgGetCurDoc()->FindItemByGuid(recipe)->GetBody().ToByteArray(), body); // only looked at
    window.ExitProcedure();
}

TEST_F(MainWindowTest, FoldersAreMadeRenamedMovedAndDeletedThroughTheTree) {
    COrganizerDlg window;
    Activate(window);
    COrgTreeCtrl* tree = window.Tree();
    // Each new folder goes under the selected path; the queued text answers the name prompt.
    for (const char* name : {"Alpha", "Beta"}) {
        tree->SelectPath(QStringLiteral("\\"));
        m_ui.QueueText(QString::fromLatin1(name));
        window.NewFolder();
    }
    EXPECT_EQ(TreeChildren(tree), (QStringList{"Alpha", "Beta"}));
    // After each new folder the window moves to the folder just made, here the second one.
    EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\Beta"));

    // A name the tree cannot take is refused with the message, and nothing is made.
    tree->SelectPath(QStringLiteral("\\"));
    m_ui.QueueText(QStringLiteral("Alpha"));
    window.NewFolder();
    // The refused name leaves this message as the first recorded; the same name under the same
    // parent is what the tree refuses.
    EXPECT_EQ(m_ui.Messages().value(0),
              QStringLiteral("folder with that name already exists. Please enter a different name"));
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), (QStringList{"Alpha", "Beta"}));

    // Renaming through the folder's properties.
    OrgTestOnNextModal<COrgItemPropertiesDlg>([](COrgItemPropertiesDlg* properties) {
        properties->TitleEdit()->setText(QStringLiteral("Gamma"));
        properties->ColorBox()->setChecked(true);
        // Replaces the colour dialog with a function that always answers red, so no dialog opens
        // during the click.
        properties->SetColorChooser([](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); });
        properties->ClickSwatch();
        properties->accept();
    });
    // Runs the tree's menu command for a path directly, as choosing it from the context menu
    // would.
    tree->onMenuCommand(OrgFolderProperties, QStringLiteral("\\Beta"));
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(TreeChildren(tree), (QStringList{"Alpha", "Gamma"}));
    // The tree shows the folder's colour.
    const QImage swatch = tree->topLevelItem(0)->child(1)->icon(0).pixmap(14, 14).toImage();
    EXPECT_EQ(swatch.pixelColor(7, 7), QColor(Qt::red));
    Activate(window); // back from the dialog

    // Moving among the siblings changes the stored order.
    tree->onMenuCommand(OrgFolderMoveUp, QStringLiteral("\\Gamma"));
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), (QStringList{"Gamma", "Alpha"}));
    EXPECT_EQ(TreeChildren(tree), (QStringList{"Gamma", "Alpha"}));
    tree->onMenuCommand(OrgFolderMoveDown, QStringLiteral("\\Gamma"));
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), (QStringList{"Alpha", "Gamma"}));

    // Del in the tree asks about the folder; Cancel keeps it, OK deletes it.
    tree->SelectPath(QStringLiteral("\\Gamma"));
    tree->setFocus();
    // Clears the recorded messages and beeps, so the counts below start from zero.
    m_ui.Clear();
    // The answer is queued before the key press, because the question is asked during the Delete
    // handling.
    m_ui.QueueAnswer(OrgIdCancel);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Are you sure you want to delete selected folder?"});
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), (QStringList{"Alpha", "Gamma"}));
    m_ui.QueueAnswer(OrgIdOk);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(RootChildren(*OrgGetCurDoc()), QStringList{"Alpha"});
    EXPECT_EQ(TreeChildren(tree), QStringList{"Alpha"});
    // Deleting the current folder leaves the window on the root.
    EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\"));

    // The root itself cannot go: a beep, no question.
    tree->SelectPath(QStringLiteral("\\"));
    tree->setFocus();
    m_ui.Clear();
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(m_ui.Beeps(), 1);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    window.ExitProcedure();
}

// On a dark palette the agenda's plain text and links take the palette's colours; on a light one
// they stay black and blue, and the day headings keep their colours on both.
TEST_F(MainWindowTest, TheAgendaIsReadableOnADarkPalette) {
    COrganizerDlg window;
    window.show();
    window.SwitchTab(0);
    // Colour of the first text fragment that contains text; an invalid QColor when none does.
    const auto colourOf = [&](const QString& text) {
        for (QTextBlock block = window.Agenda()->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(text))
                    return it.fragment().charFormat().foreground().color();
        return QColor();
    };
    // On the default light palette the plain text is black and the links are blue (0, 0, 238).
    const QColor lightText = colourOf(QStringLiteral("Agenda view."));
    EXPECT_EQ(lightText, QColor(0, 0, 0));
    EXPECT_EQ(colourOf(QStringLiteral("add...")), QColor(0, 0, 238));
    // The heading colour is taken from the light palette so that it can be compared after the
    // switch.
    const QColor heading = colourOf(QStringLiteral("(today)"));

    QPalette dark = window.Agenda()->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    // As when the desktop turns dark under the running program.
    window.Agenda()->setPalette(dark);
    EXPECT_EQ(colourOf(QStringLiteral("Agenda view.")), QColor(220, 220, 220));
    EXPECT_EQ(colourOf(QStringLiteral("add...")), QColor(120, 170, 255));
    EXPECT_EQ(colourOf(QStringLiteral("(today)")), heading);
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TheAgendaShowsTheDaysTasksAndItsLinksOpenAndAdd) {
    const QDate today = QDate::currentDate();
    const auto todayAt = [&](int hour) {
        return COrgDateTime::FromFields(today.year(), today.month(), today.day(), hour, 0);
    };
    // A task from 14:00 to 15:00 today, so that today's section has an entry.
    const QString guid = OrgGetCurDoc()
                             ->AddItem(COrgTestItem(OrgItemTask, "Dentist").From(todayAt(14)).To(todayAt(15)))
                             .GetGuid();

    COrganizerDlg window;
    window.show();
    window.SwitchTab(0);
    const QString page = window.Agenda()->toPlainText();
    EXPECT_TRUE(page.startsWith(QStringLiteral(" Your tasks for the next 7 days"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(" (today)")));
    EXPECT_TRUE(page.contains(QStringLiteral("Dentist")));

    // The day after tomorrow's "add..." makes a task on that day, shown in the Schedule tab.
    QStringList addLinks;
    // Collects the target of each "add..." link in document order, one per day from today.
    for (QTextBlock block = window.Agenda()->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && it.fragment().text() == QLatin1String("add..."))
                addLinks << it.fragment().charFormat().anchorHref();
    ASSERT_EQ(addLinks.size(), 7);
    OrgTestOnNextModal<COrgEditTask>([](COrgEditTask* editor) {
        editor->TitleEdit()->setText(QStringLiteral("Haircut"));
        editor->accept();
    });
    // Entry 2 is the day after tomorrow, counting today as 0; emitting the signal does what a
    // click on the link does.
    emit window.Agenda()->anchorClicked(QUrl(addLinks[2]));
    // The new task is shown on the Schedule tab and becomes the current item.
    EXPECT_EQ(window.CurrentTab(), 1);
    const COrgItem* added = OrgGetCurDoc()->FindItemByGuid(window.CurrentItemGuid());
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->GetGuid(), guid);
    COrgDateFields fields;
    ASSERT_TRUE(added->GetTaskStart().GetFields(fields));
    // The task starts on the day whose link was clicked.
    EXPECT_EQ(QDate(fields.year, fields.month, fields.day), today.addDays(2));
    window.ExitProcedure();
}

TEST_F(MainWindowTest, HotKeyActionsShowTheWindowAndPostTheirCommands) {
    COrganizerDlg window;
    window.hide();
    // A hot-key action shows a hidden window.
    emit window.HotKeys()->ActionTriggered(QStringLiteral("show_main_win"));
    EXPECT_TRUE(window.isVisible());

    const int before = OrgGetCurDoc()->GetItemCount();
    OrgTestOnNextModal<COrgEditContact>([](COrgEditContact* editor) {
        editor->Field(QStringLiteral("First name"))->setText(QStringLiteral("Ann"));
        editor->accept();
    });
    emit window.HotKeys()->ActionTriggered(QStringLiteral("new_contact"));
    // The command is posted, so the count is unchanged right after the signal and the test then
    // waits up to 2 s for the contact.
    EXPECT_EQ(OrgGetCurDoc()->GetItemCount(), before); // posted, not run inside the key's handling
    EXPECT_TRUE(QTest::qWaitFor([&] { return OrgGetCurDoc()->GetItemCount() == before + 1; }, 2000));
    EXPECT_EQ(OrgGetCurDoc()->GetItemAt(before).GetType(), OrgItemContact);
    // The window ends up on the contacts tab.
    EXPECT_EQ(window.CurrentTab(), 4);
    window.ExitProcedure();
}

TEST_F(MainWindowTest, ExportContactsCsvWritesTheFolderContacts) {
    OrgGetCurDoc()->AddItem(COrgTestItem(OrgItemContact, "Ann Smith").Var("Company", "Smith; Sons"));
    COrganizerDlg window;
    window.show();
    const QString path = m_dir.filePath(QStringLiteral("contacts.csv"));
    // The queued text answers the save-path prompt.
    m_ui.QueueText(path);
    window.RunCommand(OrgCmdExportCsv);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Export succeeded"});
    const QList<QByteArray> lines = OrgReadFileBytes(path).split('\n');
    // A header line and Ann's row.
    ASSERT_EQ(lines.size(), 2);
    // Fields are separated by semicolons; the semicolon inside the company name is written as
    // "&#59" so that it does not split the field.
    EXPECT_TRUE(lines[1].startsWith("Ann Smith;\\;Smith&#59 Sons;")) << lines[1].toStdString();
    window.ExitProcedure();
}

TEST_F(MainWindowTest, MenuCommandsWithoutTheirWindowYetAreShownDisabled) {
    COrganizerDlg window;
    // Actions are matched to commands through their data; actions without data are not commands.
    QHash<int, bool> enabled;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().isValid())
            enabled.insert(action->data().toInt(), action->isEnabled());
    for (int command :
         {OrgCmdImportCsv, OrgCmdExportCsv, OrgCmdImportDocument, OrgCmdExportDocument, OrgCmdExportHtml,
          OrgCmdPrint, OrgCmdSubscriptions, OrgCmdPreferences, OrgCmdHotKeys, OrgCmdSaveNow, OrgCmdUndo,
          OrgCmdSmartBox, OrgCmdDateCalculator, OrgCmdSearch, OrgCmdFieldsManager})
        EXPECT_TRUE(enabled.value(command, false)) << command;
    for (int command : {OrgCmdDeveloperTests})
        EXPECT_FALSE(enabled.value(command, true)) << command;
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TheSearchToolOpensOnTheCurrentFolderAndTabAndItsChoiceIsLocated) {
    COrgDocument* doc = OrgGetCurDoc();
    doc->Tree().FindOrCreatePath(QStringLiteral("Work"));
    const QString guid =
        doc->AddItem(COrgTestItem(OrgItemNote, "Quarterly figures").In({"\\Work"})).GetGuid();
    COrganizerDlg window;
    window.show();
    window.GoToFolder(QStringLiteral("\\Work"));
    window.SwitchTab(3);

    QString folder;
    QString edited;
    bool onlyNotes = false;
    // The search tool is modal, so this runs inside its event loop: it reads the initial state,
    // searches, picks the hit and closes.
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<COrgSearchToolDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        // The folder combo box starts on the window's current folder, \Work.
        folder = search->FolderCombo()->currentData().toString();
        // Opened from the notes tab, the tool ticks notes and leaves tasks unticked.
        onlyNotes = search->TypeBox(OrgItemNote)->isChecked() && !search->TypeBox(OrgItemTask)->isChecked();
        search->ContainsEdit(0)->setText(QStringLiteral("quarterly"));
        search->Find();
        COrgItemListView* hits = search->Results();
        const QPoint first = hits->visualRect(hits->model()->index(0, 0)).center();
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, first);
        // The chosen hit opens in its editor once the search tool has closed.
        OrgTestOnNextModal<COrgItemEditDlg>(
            [&](COrgItemEditDlg* editor) { edited = editor->Item().GetGuid(); });
        // The editor handler was registered first; per the comment above, the editor opens only
        // after the tool has closed.
        QTest::mouseDClick(hits->viewport(), Qt::LeftButton, {}, first);
        if (search->isVisible()) // never leave the test waiting on a modal window
            search->reject();
    });
    window.RunCommand(OrgCmdSearch);
    EXPECT_EQ(edited, guid);
    EXPECT_EQ(folder, QStringLiteral("\\Work"));
    EXPECT_TRUE(onlyNotes);
    // The chosen hit is also located in the window and becomes its current item.
    EXPECT_EQ(window.CurrentItemGuid(), guid);
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TheAdvisorGuidesAndTheViewModesAreTheListsOwn) {
    COrganizerDlg window;
    window.show();
    auto* advice = window.findChild<QTextBrowser*>(QStringLiteral("advisorText"));
    ASSERT_NE(advice, nullptr);
    EXPECT_TRUE(window.Advisor()->isVisible());
    // Switching tabs replaces the advisor's text with that tab's guidance.
    window.SwitchTab(1);
    EXPECT_TRUE(advice->toPlainText().startsWith(QStringLiteral("Your're now in the 'Schedule' tab.")))
        << advice->toPlainText().toStdString();
    // The advisor command toggles the pane: the first run hides it, the second shows it again.
    window.RunCommand(OrgCmdAdvisor);
    EXPECT_FALSE(window.Advisor()->isVisible());
    window.RunCommand(OrgCmdAdvisor);
    EXPECT_TRUE(window.Advisor()->isVisible());

    // The lists show details only; the agenda has no list mode at all.
    window.RunCommand(OrgCmdDetails);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // Large icons is refused with a message, and Details on the agenda is refused the same way,
    // giving two identical messages.
    window.RunCommand(OrgCmdLargeIcons);
    window.SwitchTab(0);
    window.RunCommand(OrgCmdDetails);
    EXPECT_EQ(m_ui.Messages(),
              (QStringList{"Command unavailable in this view.", "Command unavailable in this view."}));
    window.ExitProcedure();
}

TEST_F(MainWindowTest, F1AndHelpIndexOpenTheShippedPagesAndAMissingPageIsSaid) {
    // Every topic the program opens has its page beside the program.
    for (const QString& topic :
         {kOrgHelpIndexTopic, kOrgSmartBoxHelpTopic, kOrgSubscriptionsHelpTopic, kOrgColumnsHelpTopic})
        EXPECT_TRUE(QFileInfo(OrgHelpTopicPath(topic)).isFile()) << OrgHelpTopicPath(topic).toStdString();

    COrganizerDlg window;
    Activate(window);
    // F1 and the Help Index command each open the index page, so it is opened twice.
    QTest::keyClick(&window, Qt::Key_F1);
    window.RunCommand(OrgCmdHelpIndex);
    const QString index = OrgHelpTopicPath(kOrgHelpIndexTopic);
    EXPECT_EQ(m_ui.Opened(), (QStringList{index, index}));
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    m_ui.Clear();
    // The part after "::/" names the page; it does not exist, so nothing is opened and false is
    // returned.
    EXPECT_FALSE(OrgShowHelpTopic(QStringLiteral("organizer.chm::/nowhere/missing.htm")));
    EXPECT_TRUE(m_ui.Opened().isEmpty());
    // The message is the missing-page text followed by the path the page would have.
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgHelpMissingText + OrgHelpTopicPath("nowhere/missing.htm")});
    window.ExitProcedure();
}

TEST_F(MainWindowTest, QuickSearchDropDownStaysOnTheScreen) {
    // The window's right edge on the screen's: the box sits against it, narrower than its list.
    COrganizerDlg window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.setWindowState(Qt::WindowNoState);
    // Puts the window's right edge on the screen's right edge.
    window.setGeometry(screen.right() - 700, screen.top() + 50, 700, 500);
    Activate(window);
    COrgQuickSearchComboBox* box = window.QuickSearch();
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("milk"));
    QWidget* list = box->Popup()->popup();
    ASSERT_TRUE(list->isVisible());
    // The drop-down is at least 380 pixels wide, and it is still kept entirely within the
    // available screen area.
    EXPECT_GE(list->width(), 380);
    EXPECT_TRUE(screen.contains(list->geometry()))
        << list->geometry().x() << "," << list->geometry().width() << " on " << screen.width();
    window.ExitProcedure();
}

TEST_F(MainWindowTest, QuickSearchListsMatchesAndOpensTheChosenOne) {
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(3); // notes: the to-dos are out of scope
    COrgQuickSearchComboBox* box = window.QuickSearch();
    box->setFocus();
    // Focusing the box puts this hint in the advisor.
    EXPECT_EQ(window.AdvisorText(), QStringLiteral("Quick search: simply start entering words.\r\n"));
    QTest::keyClicks(box->lineEdit(), QStringLiteral("milk"));
    // Matches outside the notes tab's scope follow a heading entry; each match shows its title and
    // its type in brackets.
    EXPECT_EQ(box->EntryTexts(), (QStringList{" -- Out of current scope :", "Buy milk  [ToDo]"}));
    EXPECT_TRUE(box->Popup()->popup()->isVisible());
    // The heading cannot be chosen.
    EXPECT_FALSE(box->ChooseEntry(0)); // the separator
    QCompleter* popup = box->Popup();
    QString edited;
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) { edited = editor->Item().GetGuid(); });
    // Choosing row 1 of the completion list opens Buy milk's editor; the waits show that it opens
    // some time after the signal.
    emit popup->activated(popup->completionModel()->index(1, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edited.isEmpty(); }, 2000));
    EXPECT_EQ(edited, OrgGetCurDoc()->GetItemAt(1).GetGuid());
    // The window then moves to the to-do tab with the chosen item current.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.CurrentTab() == 2; }, 2000));
    EXPECT_EQ(window.CurrentItemGuid(), OrgGetCurDoc()->GetItemAt(1).GetGuid());
    window.ExitProcedure();
}

TEST_F(MainWindowTest, WithoutATrayTheCloseButtonEndsTheRun) {
    // The offscreen desktop has no tray: hiding there would leave the window unreachable.
    COrganizerDlg window;
    window.show();
    ASSERT_FALSE(window.HasTray());
    window.close();
    // Closing the window finishes the exit.
    EXPECT_TRUE(window.IsExitDone());
}

TEST_F(MainWindowTest, ExitWithoutSavingAsksAndLeavesTheFileAsItWas) {
    COrgDocument* doc = OrgGetCurDoc();
    // Saved first, so the file holds a known state to compare against after the exit.
    ASSERT_TRUE(doc->Save());
    const QByteArray before = OrgReadFileBytes(doc->GetMainFilePath());
    const QString main = doc->GetMainFilePath();
    COrganizerDlg window;
    window.show();
    NewThroughEditor(window, OrgCmdNewNote, QStringLiteral("Unsaved"));

    // Exit without saving asks first; No keeps the window open.
    m_ui.QueueAnswer(OrgIdNo);
    window.RunCommand(OrgCmdExitWithoutSaving);
    EXPECT_FALSE(window.IsExitDone());
    m_ui.QueueAnswer(OrgIdYes);
    window.RunCommand(OrgCmdExitWithoutSaving);
    // The second question asked, after the first that was answered No.
    EXPECT_EQ(m_ui.Messages().value(1),
              QStringLiteral("Are you absolutely sure you want to exit without saving the database?"));
    EXPECT_TRUE(window.IsExitDone());
    // The file is unchanged: the new note was never written.
    EXPECT_EQ(OrgReadFileBytes(main), before);
}

// The database's folder goes away (a removed disk, a full one): nothing is lost, the user is told
// once, saving is tried again at every auto-save, and Exit asks before it throws changes away.
TEST_F(MainWindowTest, AFailedSaveKeepsTheChangesTellsOnceAndIsTriedAgain) {
    QDir(m_dir.path()).mkpath(QStringLiteral("db"));
    COrgDocument* doc = OrgGetCurDoc();
    // The database lives in its own folder here, so renaming that folder makes every save fail.
    doc->SetMainFilePath(m_dir.filePath(QStringLiteral("db/_main_data.organizer")));
    ASSERT_TRUE(doc->Save());
    COrganizerDlg window;
    window.show();
    NewThroughEditor(window, OrgCmdNewNote, QStringLiteral("Kept in memory"));
    const QString added = window.CurrentItemGuid();
    ASSERT_FALSE(added.isEmpty());
    const auto autoSave = [&window] {
        // 1200 ticks are enough for the auto-save to come round, as the assertions after each call
        // show.
        for (int i = 0; i < 1200; ++i)
            window.OnTick();
    };

    ASSERT_TRUE(QDir(m_dir.path()).rename(QStringLiteral("db"), QStringLiteral("gone")));
    autoSave();
    // The first failed save shows one message that gives the reason.
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_TRUE(
        m_ui.Messages()[0].startsWith(QStringLiteral("The database could not be saved:\r\ncannot create ")))
        << m_ui.Messages()[0].toStdString();
    EXPECT_TRUE(window.StatusLabel()->text().startsWith(QStringLiteral("Not saved: cannot create ")));
    // A second failing round adds no further message.
    autoSave();
    EXPECT_EQ(m_ui.Messages().size(), 1); // said once
    // The note added before the failures is still in memory.
    EXPECT_NE(doc->FindItemByGuid(added), nullptr);

    // The folder is back: the next auto-save writes the changes kept in memory.
    ASSERT_TRUE(QDir(m_dir.path()).rename(QStringLiteral("gone"), QStringLiteral("db")));
    // With the folder back, the next auto-save writes the kept changes, which a separate load then
    // finds.
    autoSave();
    COrgDocument saved;
    ASSERT_TRUE(saved.Load(doc->GetMainFilePath()));
    EXPECT_NE(saved.FindItemByGuid(added), nullptr);

    // Failing again at Exit: No stays, Yes leaves without saving.
    ASSERT_TRUE(QDir(m_dir.path()).rename(QStringLiteral("db"), QStringLiteral("gone")));
    m_ui.Clear();
    m_ui.QueueAnswer(OrgIdNo);
    // With saving failing again, Exit asks whether to leave anyway; No keeps the window open.
    window.RunCommand(OrgCmdExit);
    EXPECT_FALSE(window.IsExitDone());
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_TRUE(m_ui.Messages()[0].endsWith(
        QStringLiteral("Exit all the same? The changes since the last save will be lost.")));
    m_ui.QueueAnswer(OrgIdYes);
    window.RunCommand(OrgCmdExit);
    EXPECT_TRUE(window.IsExitDone());
}

TEST_F(MainWindowTest, EnterAndEscapeDoNotCloseTheWindow) {
    COrganizerDlg window;
    Activate(window);
    window.SwitchTab(2);
    window.ListForTab(2)->clearSelection();
    // Escape and Return with nothing selected, on the window itself.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsExitDone());
    window.ExitProcedure();
}

TEST_F(MainWindowTest, TheWordIndexIsMadeWhileTheWindowIsIdle) {
    // Drops any index left by earlier tests, so that this one is built from scratch.
    COrgSearchIndex::ReleaseAll();
    COrgDocument* doc = OrgGetCurDoc();
    for (int i = 0; i < 1200; ++i)
        doc->AddItem(COrgTestItem(OrgItemNote, QStringLiteral("note %1").arg(i)));
    COrganizerDlg window;
    window.show();
    // Nothing is read before the first frame; then slices follow until every item is in.
    EXPECT_FALSE(COrgSearchIndex::Prepare(*doc, 1));
    // Leaves the window idle long enough for its slices to read all 1200 notes.
    QTest::qWait(2500);
    // Were any left, this would read one of them and answer false.
    EXPECT_TRUE(COrgSearchIndex::Prepare(*doc, 1));
    window.ExitProcedure();
}

// The program started as a user starts it: options and the default database in a home of its own.
class MainWindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgResetOptionsForTests();
    }
    void TearDown() override {
        OrgCloseDatabase(false);
        OrgGetCurDoc()->SetReadOnly(false);
        OrgResetOptionsForTests();
    }
    // One run of the program with the window driven by body.
    void Run(const std::function<void(COrganizerDlg&)>& body) {
        // Each run resets the options in memory, so it starts from what the previous run stored on
        // disk.
        OrgResetOptionsForTests();
        COrgStartupSteps steps;
        // The startup sequence calls this in place of running the real window, and exits the
        // window after body has run.
        steps.runMainWindow = [&] {
            COrganizerDlg window;
            window.show();
            body(window);
            window.ExitProcedure();
        };
        // The startup must report that it ran the window, or the test stops here.
        ASSERT_EQ(OrgRunStartup(steps), EOrgStartupResult::Ran);
    }
    QString DefaultMain() const {
        return m_dir.filePath("home/Documents/My Divaveviv Documents/default/_main_data.organizer");
    }

    COrgTestHome m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

TEST_F(MainWindowRunTest, StartsOnAnEmptyDefaultDatabaseAndExitStoresPlacementAndSaves) {
    Run([&](COrganizerDlg& window) {
        // The first run creates and opens the default database under the test home.
        EXPECT_EQ(OrgGetCurDoc()->GetMainFilePath(), DefaultMain());
        EXPECT_EQ(window.CurrentTab(), 0);
        EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\"));
        // The tree has only its root item and no folders.
        EXPECT_EQ(window.Tree()->topLevelItemCount(), 1);
        EXPECT_EQ(window.Tree()->topLevelItem(0)->childCount(), 0);
        for (int tab = 1; tab <= 4; ++tab) {
            window.SwitchTab(tab);
            EXPECT_EQ(window.ListForTab(tab)->RowCountShown(), 0) << tab;
        }
        window.OnTick();
        // After a tick, the status line reports that nothing is selected.
        EXPECT_EQ(window.StatusLabel()->text(), QStringLiteral("Nothing selected"));

        m_ui.QueueText(QStringLiteral("Errands"));
        window.Tree()->SelectPath(QStringLiteral("\\"));
        // The queued text names the folder, made under the root.
        window.NewFolder();
        NewThroughEditor(window, OrgCmdNewToDo, QStringLiteral("Buy stamps"));
        // A normal state and a fixed rectangle, so that the stored placement can be checked
        // afterwards.
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(100, 120, 1100, 760);
    });
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(u'|').toStdString();
    // The open mark on the database is no longer live after the exit.
    EXPECT_FALSE(OrgIsOpenMarkLive(DefaultMain(), kOrgOpenMarkLiveSeconds));

    COrgDocument saved;
    ASSERT_TRUE(saved.Load(DefaultMain()));
    ASSERT_EQ(saved.GetItemCount(), 1);
    EXPECT_EQ(saved.GetItemAt(0).GetType(), OrgItemToDo);
    EXPECT_EQ(saved.GetItemAt(0).GetFolders(), QStringList{"\\Errands"});
    // The document's variables remember the last folder and the last item, which the next run goes
    // back to.
    EXPECT_EQ(saved.Vars().GetString(QStringLiteral("org_recent_folder")), QStringLiteral("\\Errands"));
    EXPECT_EQ(saved.Vars().GetString(QStringLiteral("org_recent_item")), saved.GetItemAt(0).GetGuid());

    OrgResetOptionsForTests();
    // Reloads the options from the file the run wrote at exit.
    ASSERT_TRUE(OrgLoadSaveOptions(false));
    const std::optional<SOrgRect> rect = OrgGetOptions().GetRect(kOrgOptMainFrameWinRect);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->Width(), 1100);
    EXPECT_EQ(rect->Height(), 760);
    // The stored positions of the list frame are checked only to be above small lower bounds.
    EXPECT_GT(OrgGetOptions().GetInt(kOrgOptMainFrameListFrameLeft, -1), 5);
    EXPECT_GT(OrgGetOptions().GetInt(kOrgOptMainFrameListFrameBottom, -1), 32);
    EXPECT_EQ(OrgGetOptions().GetString(kOrgOptLastOpenDocMainFile), DefaultMain());

    // The next run comes back to the same place, in the stored rectangle.
    Run([&](COrganizerDlg& window) {
        EXPECT_EQ(window.CurrentFolderPath(), QStringLiteral("\\Errands"));
        EXPECT_FALSE(window.isMaximized());
        EXPECT_EQ(window.geometry().size(), QSize(1100, 760));
    });
}

TEST_F(MainWindowRunTest, AWindowMaximisedAtExitOpensMaximised) {
    // A first run leaves a normal rectangle in the options file; the second ends maximised.
    Run([&](COrganizerDlg& window) {
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(100, 120, 900, 700);
    });
    // Starts normal from the first run's rectangle and ends maximised, which the third run
    // reproduces.
    Run([&](COrganizerDlg& window) {
        EXPECT_FALSE(window.isMaximized());
        window.setWindowState(Qt::WindowMaximized);
    });
    Run([&](COrganizerDlg& window) { EXPECT_TRUE(window.isMaximized()); });
}

TEST_F(MainWindowRunTest, ANormalStartTracesNoErrorAndExitTracesItsPath) {
    QStringList messages;
    // Collects every trace message sent during the run.
    OrgSetTraceListener([&](const QString& message) { messages << message; });
    Run([&](COrganizerDlg& window) { window.RunCommand(OrgCmdExit); });
    OrgSetTraceListener({});
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << message.toStdString();

    QStringList exitPath;
    for (const QString& message : messages)
        for (const char* name : {"OnFileExit", "OnDestroy", "ExitProcedure"})
            if (message.startsWith(QStringLiteral("Entering: ") + QLatin1String(name)) ||
                message.startsWith(QStringLiteral("Leaving: ") + QLatin1String(name)))
                exitPath << message.section(QLatin1Char(' '), 0, 1);
    // OnFileExit completes before the destruction starts, and ExitProcedure runs inside OnDestroy.
    EXPECT_EQ(exitPath,
              (QStringList{"Entering: OnFileExit", "Leaving: OnFileExit", "Entering: OnDestroy",
                           "Entering: ExitProcedure", "Leaving: ExitProcedure", "Leaving: OnDestroy"}));
}

TEST_F(MainWindowRunTest, ADatabaseOpenedReadOnlyRefusesToSaveWithTheMessage) {
    // A database another run has open.
    const QString other = m_dir.filePath("other/_main_data.organizer");
    QDir().mkpath(m_dir.filePath("other"));
    {
        // A separate document with one note, saved to a second database path.
        COrgDocument doc;
        doc.AddItem(COrgTestItem(OrgItemNote, "Kept"));
        ASSERT_TRUE(doc.Save(other));
    }
    // The open mark makes the database look open in another run.
    ASSERT_TRUE(OrgSetOpenMark(other, true));
    const QByteArray before = OrgReadFileBytes(other);

    Run([&](COrganizerDlg& window) {
        // The queued text answers the path prompt, and the queued answer picks read-only access
        // when asked.
        m_ui.QueueText(other);
        m_ui.QueueAnswer(OrgAccessReadOnly);
        window.RunCommand(OrgCmdOpenDatabase);
        ASSERT_EQ(OrgGetCurDoc()->GetMainFilePath(), other);
        EXPECT_TRUE(OrgGetCurDoc()->IsReadOnly());
        EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[read only]")));
        m_ui.Clear();
        window.RunCommand(OrgCmdNewNote);
        // Adding an item to a read-only database is refused with this message.
        EXPECT_EQ(m_ui.Messages(), QStringList{kOrgRefuseReadOnlyDatabase});
        window.RunCommand(OrgCmdSaveNow);
        // Saving is refused through the advisor text.
        EXPECT_EQ(window.AdvisorText(), QStringLiteral("Document is 'readonly' and cannot be saved"));
    });
    // The file on disk is unchanged.
    EXPECT_EQ(OrgReadFileBytes(other), before);
    // The run that has the database open for writing keeps its mark.
    EXPECT_TRUE(OrgIsOpenMarkLive(other, kOrgOpenMarkLiveSeconds));
}

} // namespace
