/*
 * Drives COrgItemListView through real Qt events on a shown widget over a fresh document, checking
 * what the user sees: column widths, context menus, drops, header sorting, in-place title editing,
 * row heights, refills and given item sets. SetUp makes a document in a temporary directory with
 * the folders \Home and \Other and registers a fake main window whose folder is \Home. It also
 * saves the double-click interval that the editing tests shorten; TearDown puts the interval back,
 * unregisters the window and clears the document. The helpers add items, show a list filled from a
 * folder, read the shown titles in row order and send drag-enter and drop events that carry
 * item-link text.
 */
#include "views/ui/item_list_view.h"

#include "app/item_commands.h"
#include "base/date_text.h"
#include "base/options.h"
#include "base/paths.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "store/item_links.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The texts of a menu's entries in order, "-" for a separator; submenus by their own text.
QStringList EntryTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Returns the first action whose text matches exactly, with its access-key ampersand and
// tab-separated shortcut hint; null when no entry matches.
QAction* FindAction(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class ItemListViewTest : public ::testing::Test {
protected:
    // Each test starts from a fresh current document rooted in the temporary directory, holding
    // the two folders that items are filed in.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        COrgDocument* doc = OrgTestFreshCurrentDoc(m_dir.path());
        doc->Tree().FindOrCreatePath(QStringLiteral("\\Home"));
        doc->Tree().FindOrCreatePath(QStringLiteral("\\Other"));
        // Lists shown by Show default to \Home, the same folder the fake window reports as
        // current.
        m_window.m_folder = QStringLiteral("\\Home");
        OrgSetMainWindow(&m_window);
        // The interval is application-wide and outlives the fixture, so it is saved here and
        // restored in TearDown after tests set it to 60 ms.
        m_doubleClick = QApplication::doubleClickInterval();
    }
    void TearDown() override {
        QApplication::setDoubleClickInterval(m_doubleClick);
        OrgSetMainWindow(nullptr);
        OrgGetCurDoc()->Clear();
    }

    // Builds a test item of the given type, title, single folder and priority, adds it to the
    // current document and returns its guid for later lookups.
    QString Add(int type, const QString& title, const QString& folder = QStringLiteral("\\Home"),
                int priority = 0) {
        return OrgGetCurDoc()->AddItem(COrgTestItem(type, title).In({folder}).Priority(priority)).GetGuid();
    }
    // Null once the item has left the document.
    COrgItem* Item(const QString& guid) { return OrgGetCurDoc()->FindItemByGuid(guid); }
    // Titles of the visible rows from top to bottom, found through the guid each row maps to, so
    // they follow the view's sorting rather than the store order.
    QStringList Titles(const COrgItemListView& list) {
        QStringList titles;
        for (int row = 0; row < list.RowCountShown(); ++row)
            titles << Item(list.GuidAt(row))->GetTitle();
        return titles;
    }
    // A list on screen with its rows, as the main window shows it.
    std::unique_ptr<COrgItemListView> Show(int listType, const QString& folder = QStringLiteral("\\Home")) {
        // The widget's size gives the columns and rows room, and showing it lets visualRect and
        // the mouse helpers address real on-screen positions.
        auto list = std::make_unique<COrgItemListView>(listType);
        list->resize(900, 500);
        list->show();
        list->Refill(folder);
        return list;
    }
    // Sends a drop as a drag of these items would end over the middle of the list.
    bool Drop(COrgItemListView& list, const QStringList& guids, Qt::KeyboardModifiers keys,
              Qt::DropAction* action = nullptr) {
        QMimeData data;
        // The payload is item-link text built from the guids; plain text is refused at drag-enter
        // (see DropRefusesPlainText...).
        data.setText(OrgItemLinksText(guids));
        const QPointF at(list.viewport()->width() / 2, list.viewport()->height() / 2);
        // All three actions are offered so that the list picks one by the keys held, which the
        // drop test reads back through action.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(list.viewport(), &enter);
        // A refused enter means no drop follows, as in a real drag.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(list.viewport(), &drop);
        if (action)
            *action = drop.dropAction();
        return drop.isAccepted();
    }
    // Centre of one cell in viewport coordinates, the point that the QTest mouse helpers send
    // clicks to.
    QPoint CellCentre(const COrgItemListView& list, int row, int column) {
        return list.visualRect(list.model()->index(row, column)).center();
    }

    QTemporaryDir m_dir;
    // The fake desktop records messages, beeps, opened addresses and clipboard text; the guard,
    // built after it and destroyed before it, installs it for the fixture's lifetime.
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgFakeMainWindow m_window;
    // Overwritten in SetUp with the application's actual interval.
    int m_doubleClick = 400;
};
} // namespace

// Every column must be at least as wide as its header caption; the title column alone must stay
// narrower than a very long title, so that its ellipsis is drawn.
TEST_F(ItemListViewTest, ColumnsOpenWideEnoughForTheirCaptionsAndShortValuesButNotLongTitles) {
    const QString guid = Add(OrgItemTask, QString(300, QLatin1Char('W'))); // unfinished: drawn bold
    OrgGetCurDoc()->FindItemByGuid(guid)->SetTaskStart(COrgDateTime::FromFields(2027, 9, 29, 23, 58));
    auto list = Show(OrgItemTask);
    // Widths are measured in bold because the unfinished task's row is drawn bold, and a
    // plain-font measure would pass even where the bold text is cut.
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        const QString caption = list->model()->headerData(c, Qt::Horizontal).toString();
        const QString text = list->model()->index(0, c).data().toString();
        SCOPED_TRACE(caption.toStdString() + ": " + text.left(40).toStdString());
        EXPECT_GE(list->columnWidth(c), list->horizontalHeader()->fontMetrics().horizontalAdvance(caption));
        // A title of 300 characters cannot fit in a column sized only for captions and short
        // values.
        if (c == list->TitleColumn())
            EXPECT_LT(list->columnWidth(c), metrics.horizontalAdvance(text)); // the ellipsis stays
        else
            EXPECT_GE(list->columnWidth(c), metrics.horizontalAdvance(text)); // "Sun 13-Dec-2026 03:40" whole
    }
}

// Two to-dos, the second holding a web address, so that the item-specific submenu has an entry to
// offer.
TEST_F(ItemListViewTest, ContextMenuOffersTheItemCommandsForTheSelection) {
    const QString milk = Add(OrgItemToDo, QStringLiteral("Buy milk"));
    const QString site = Add(OrgItemToDo, QStringLiteral("Read https://example.org/a&b"));
    auto list = Show(OrgItemToDo);
    list->SelectGuid(site);

    // The caller owns the returned menu; the unique_ptr deletes it, and reset does the same when a
    // new menu is built.
    std::unique_ptr<QMenu> menu(list->BuildContextMenu());
    // A tab separates each entry's text from the shortcut hint shown at its right, and "-" marks a
    // separator.
    EXPECT_EQ(EntryTexts(menu.get()),
              (QStringList{"Open\t(Enter or double click)", "-", "&Copy\t(Ctrl+C)", "&Paste\t(Ctrl+V)",
                           "Copy as &text", "-", "Conv&ert to", "-", "P&riority", "C&ompleted", "-",
                           "&Remove\t(del)", "-", "Item specific", "&Properties\t(Alt+Enter)"}));
    const QMenu* priority = FindAction(menu.get(), "P&riority")->menu();
    ASSERT_NE(priority, nullptr);
    // Eleven priority steps from 0% to 100%, so entry n sets 10·n percent: entry 7 below gives 70.
    EXPECT_EQ(priority->actions().size(), 11);
    EXPECT_EQ(priority->actions().first()->text(), QStringLiteral("0% (low)"));
    EXPECT_EQ(priority->actions().last()->text(), QStringLiteral("100% (high)"));
    EXPECT_EQ(EntryTexts(FindAction(menu.get(), "C&ompleted")->menu()).mid(0, 3),
              (QStringList{"Toogle", "-", "0% (no)"}));
    // The address keeps its "&" on screen instead of turning it into an access key.
    const QMenu* specific = FindAction(menu.get(), "Item specific")->menu();
    ASSERT_EQ(specific->actions().size(), 1);
    EXPECT_EQ(specific->actions()[0]->text(), QStringLiteral("Visit https://example.org/a&&b"));

    // Every entry runs the core command for the selection the menu was built for.
    priority->actions()[7]->trigger();
    EXPECT_EQ(Item(site)->GetPriority(), 70);
    EXPECT_EQ(Item(milk)->GetPriority(), 0);
    specific->actions()[0]->trigger();
    // The visit entry hands the address to the desktop with its single ampersand, while the menu
    // text shows it doubled.
    EXPECT_EQ(m_ui.Opened(), QStringList{"https://example.org/a&b"});
    FindAction(menu.get(), "&Copy\t(Ctrl+C)")->trigger();
    // Copy places text on the clipboard that contains the selected item's guid.
    EXPECT_TRUE(m_ui.ClipboardText().contains(site));

    // Two rows: no properties; nothing selected: only Paste can be chosen.
    list->SelectGuids({milk, site});
    menu.reset(list->BuildContextMenu());
    EXPECT_FALSE(EntryTexts(menu.get()).contains("&Properties\t(Alt+Enter)"));
    list->clearSelection();
    menu.reset(list->BuildContextMenu());
    QStringList enabled;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    EXPECT_EQ(enabled, QStringList{"&Paste\t(Ctrl+V)"});
}

// A list of type OrgItemUndefined shown at the root shows items from every folder, including this
// note filed under \Other.
TEST_F(ItemListViewTest, AnyItemListOffersLocateButNotTheFolderCommands) {
    const QString guid = Add(OrgItemNote, QStringLiteral("Found note"), QStringLiteral("\\Other"));
    auto list = Show(OrgItemUndefined, QStringLiteral("\\"));
    list->SelectGuid(guid);
    std::unique_ptr<QMenu> menu(list->BuildContextMenu());
    ASSERT_NE(FindAction(menu.get(), "&Locate item"), nullptr);
    // Paste and Remove are present but disabled, since this list has no folder of its own to file
    // into or remove from.
    EXPECT_FALSE(FindAction(menu.get(), "&Paste\t(Ctrl+V)")->isEnabled());
    EXPECT_FALSE(FindAction(menu.get(), "&Remove\t(del)")->isEnabled());
    FindAction(menu.get(), "&Locate item")->trigger();
    // Locate is handed to the main window, and the fake window records the guid it was asked for.
    EXPECT_EQ(m_window.m_located, QStringList{guid});
}

TEST_F(ItemListViewTest, RightClickSelectsTheRowUnderTheMouseBeforeTheMenu) {
    const QString a = Add(OrgItemNote, QStringLiteral("a"));
    const QString b = Add(OrgItemNote, QStringLiteral("b"));
    auto list = Show(OrgItemNote);
    list->SelectGuid(a);
    QStringList shownFor;
    // Sends a context-menu event at a viewport point and records the selection that was in force
    // while the menu was up.
    const auto rightClick = [&](const QPoint& at) {
        // The menu runs modally: look at it and close it from inside.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Read while the menu is open, so it shows the selection the menu was built for
                // rather than a later one.
                shownFor = list->SelectedGuids();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    };
    // The last row holds b, the second item added, while a is the one selected, so the result
    // shows that the click moved the selection.
    rightClick(CellCentre(*list, list->model()->rowCount() - 1, 0));
    EXPECT_EQ(shownFor, QStringList{b});
    // On empty space the menu is for the rows already selected.
    rightClick(QPoint(10, list->viewport()->height() - 5));
    EXPECT_EQ(shownFor, QStringList{b});
}

// Each case drops one to-do from \Other onto the \Home list and checks the chosen action, the
// item's folders afterwards and whether a copy appeared.
TEST_F(ItemListViewTest, DropOfItemLinksFollowsTheKeysHeld) {
    struct SCase {
        Qt::KeyboardModifiers keys;
        Qt::DropAction action;
        QStringList folders; // of the dropped item afterwards
        bool copied;         // a "Copy of" item appeared in the list's folder
    };
    // Plain and Shift move the item, Ctrl copies it, and Alt links it into both folders; Alt+Ctrl
    // still links, so Alt wins over Ctrl.
    const SCase cases[] = {
        {Qt::NoModifier, Qt::MoveAction, {"\\Home"}, false},
        {Qt::ShiftModifier, Qt::MoveAction, {"\\Home"}, false},
        {Qt::ControlModifier, Qt::CopyAction, {"\\Other"}, true},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::CopyAction, {"\\Other"}, true},
        {Qt::AltModifier, Qt::LinkAction, {"\\Other", "\\Home"}, false},
        {Qt::AltModifier | Qt::ControlModifier, Qt::LinkAction, {"\\Other", "\\Home"}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.keys));
        // Every case starts from an empty document so that copies or links left by an earlier case
        // do not change the counts.
        OrgGetCurDoc()->Clear();
        Add(OrgItemToDo, QStringLiteral("Already here"));
        const QString dropped = Add(OrgItemToDo, QStringLiteral("Dragged"), QStringLiteral("\\Other"));
        auto list = Show(OrgItemToDo);
        // Only "Already here" is shown, because the dragged item is still in \Other.
        ASSERT_EQ(list->RowCountShown(), 1);

        Qt::DropAction action = Qt::IgnoreAction;
        ASSERT_TRUE(Drop(*list, {dropped}, c.keys, &action));
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(Item(dropped)->GetFolders(), c.folders);
        // The list shows its folder again, with what arrived selected.
        EXPECT_EQ(Titles(*list).contains(QStringLiteral("Copy of Dragged")), c.copied);
        // Two rows in every case: the moved item, the linked item or the new copy next to the one
        // already there.
        EXPECT_EQ(list->RowCountShown(), 2);
        ASSERT_EQ(list->SelectedGuids().size(), 1);
        // After a copy it is the new item that is selected, not the original left behind in
        // \Other.
        EXPECT_EQ(Item(list->SelectedGuids()[0])->GetTitle(),
                  c.copied ? QStringLiteral("Copy of Dragged") : QStringLiteral("Dragged"));
    }
}

TEST_F(ItemListViewTest, DropRefusesPlainTextAndTheAnyItemListSaysSo) {
    const QString guid = Add(OrgItemToDo, QStringLiteral("Dragged"), QStringLiteral("\\Other"));
    auto list = Show(OrgItemToDo);
    QMimeData text;
    text.setText(QStringLiteral("just some words"));
    QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    // Plain words are no item links, so the list refuses the enter and no drop can follow.
    EXPECT_FALSE(enter.isAccepted());

    // The any-item list has no folder to file into: the drop is refused with a message and the
    // item's folders stay as they were.
    auto found = Show(OrgItemUndefined, QStringLiteral("\\"));
    Drop(*found, {guid}, Qt::NoModifier);
    EXPECT_EQ(m_ui.Messages(), QStringList{"You can't drop any objects here"});
    EXPECT_EQ(Item(guid)->GetFolders(), QStringList{"\\Other"});
}

// Three to-dos are added in the order mid, low, high, with priorities 50, 10 and 90, so that the
// store order matches neither sort.
TEST_F(ItemListViewTest, HeaderClicksSortAndReturnToOriginalOrder) {
    Add(OrgItemToDo, QStringLiteral("mid"), QStringLiteral("\\Home"), 50);
    Add(OrgItemToDo, QStringLiteral("low"), QStringLiteral("\\Home"), 10);
    Add(OrgItemToDo, QStringLiteral("high"), QStringLiteral("\\Home"), 90);
    auto list = Show(OrgItemToDo);
    QHeaderView* header = list->horizontalHeader();
    // Clicks 5 pixels inside the section's left edge, halfway down the header.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Guards the column index, so the clicks below land on the priority column.
    ASSERT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Priority %"));

    // First click sorts ascending: 10, 50, 90 gives low, mid, high.
    clickHeader(1);
    EXPECT_EQ(Titles(*list), (QStringList{"low", "mid", "high"}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader(1);
    EXPECT_EQ(Titles(*list), (QStringList{"high", "mid", "low"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Clicking column 0 clears the sort instead of sorting by it: insertion order comes back, the
    // indicator is hidden and the advisor explains it.
    clickHeader(0);
    EXPECT_TRUE(list->SortVariable().isEmpty());
    EXPECT_EQ(Titles(*list), (QStringList{"mid", "low", "high"}));
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_EQ(m_window.m_advisorTexts,
              QStringList{"Now the items are unsorted. If you wanted to sort by 'completion' click the "
                          "'completion' column instead."});
}

TEST_F(ItemListViewTest, SlowSecondClickOnTheTitleEditsItInPlace) {
    // A short interval keeps the wait for the delayed edit brief; the real interval comes back in
    // TearDown.
    QApplication::setDoubleClickInterval(60);
    const QString guid = Add(OrgItemTask, QStringLiteral("Old title"));
    auto list = Show(OrgItemTask);
    const int title = list->TitleColumn();
    ASSERT_GT(title, 0); // tasks show completion and priority before the title
    // The first click only makes the row current; editing needs a second click on a row that is
    // already current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(*list, 0, title));
    EXPECT_FALSE(list->IsEditing());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(*list, 0, title));
    EXPECT_FALSE(list->IsEditing()); // not before the double-click time has passed
    // The edit starts only once the double-click time has passed without a double-click, so this
    // polls for up to two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(list->IsEditing(), 2000);
    // The open editor; one closed before may still wait for its deletion.
    const auto openEditor = [&] {
        return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(0, title)));
    };
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Old title"));
    editor->setText(QStringLiteral("New & better title"));
    // Return commits the text; the events that close the editor are processed before the title is
    // checked.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The ampersand is stored as typed, not taken as an access-key marker.
    EXPECT_EQ(Item(guid)->GetTitle(), QStringLiteral("New & better title"));
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->SelectedGuids(), QStringList{guid});

    // Escape leaves the title as it was.
    ASSERT_TRUE(list->EditCurrentTitle());
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("discarded"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(guid)->GetTitle(), QStringLiteral("New & better title"));

    // A refill while the editor is open (a reminder, a save) does not lose what was typed.
    ASSERT_TRUE(list->EditCurrentTitle());
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Typed before a refresh"));
    // The refill commits the open editor's text before rebuilding the rows, so the typed title
    // reaches the item.
    list->Refill(QStringLiteral("\\Home"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Item(guid)->GetTitle(), QStringLiteral("Typed before a refresh"));
}

// A double-click that follows the two slow clicks cancels the pending edit and opens the item
// instead, emitting ItemActivated once with its guid.
TEST_F(ItemListViewTest, DoubleClickOpensInsteadOfEditingAndContactsAreNeverEdited) {
    QApplication::setDoubleClickInterval(60);
    const QString task = Add(OrgItemTask, QStringLiteral("Task"));
    auto list = Show(OrgItemTask);
    QSignalSpy activated(list.get(), &COrgItemListView::ItemActivated);
    const QPoint at = CellCentre(*list, 0, list->TitleColumn());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // Waits well past the 60 ms interval, so a pending edit would have started by now if it had
    // not been cancelled.
    QTest::qWait(200);
    EXPECT_FALSE(list->IsEditing());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toString(), task);

    Add(OrgItemContact, QStringLiteral("Ann Smith"));
    auto contacts = Show(OrgItemContact);
    const QPoint name = CellCentre(*contacts, 0, contacts->TitleColumn());
    QTest::mouseClick(contacts->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseClick(contacts->viewport(), Qt::LeftButton, {}, name);
    QTest::qWait(200);
    EXPECT_FALSE(contacts->IsEditing());
    // Contact rows have no editable title: neither the slow clicks nor EditCurrentTitle open an
    // editor.
    EXPECT_FALSE(contacts->EditCurrentTitle());

    QSignalSpy empty(contacts.get(), &COrgItemListView::EmptyAreaDoubleClicked);
    // A point near the bottom of the viewport lies below the only row, in empty space.
    QTest::mouseDClick(contacts->viewport(), Qt::LeftButton, {},
                       QPoint(30, contacts->viewport()->height() - 5));
    EXPECT_EQ(empty.size(), 1);
}

TEST_F(ItemListViewTest, DetailsLevelSetsTheRowHeight) {
    Add(OrgItemNote, QStringLiteral("a"));
    auto list = Show(OrgItemNote);
    const int one = list->rowHeight(0);
    list->SetDetailsLevel(3);
    const int three = list->rowHeight(0);
    // Each level adds a line's worth of height beyond a fixed 2 pixels: a one-level height of 22
    // gives 3·20+2 = 62 at level 3.
    EXPECT_EQ(three - 2, 3 * (one - 2));
    list->SetDetailsLevel(9);
    // Levels above 6 are clamped to 6.
    EXPECT_EQ(list->DetailsLevel(), 6);
    EXPECT_EQ(list->rowHeight(0) - 2, 6 * (one - 2));
}

TEST_F(ItemListViewTest, RefillKeepsSelectionFocusAndScrollPosition) {
    QStringList guids;
    for (int i = 0; i < 100; ++i)
        guids << Add(OrgItemNote, QStringLiteral("note %1").arg(i, 3, 10, QLatin1Char('0')));
    auto list = Show(OrgItemNote);
    list->SelectGuids({guids[45], guids[47]});
    // Scrolls so that row 40 is at the top; the assertion below confirms the scrollbar value maps
    // to a row.
    list->verticalScrollBar()->setValue(40);
    list->setColumnWidth(0, 333); // as the user drags it
    ASSERT_EQ(list->rowAt(0), 40);
    // Counts SelectionChangedNotify, so that a refill that keeps the selection is seen to raise no
    // notification.
    QSignalSpy changed(list.get(), &COrgItemListView::SelectionChangedNotify);

    // Another item comes in at the end of the store; the view does not move.
    Add(OrgItemNote, QStringLiteral("new"));
    list->Refill(QStringLiteral("\\Home"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->RowCountShown(), 101);
    EXPECT_EQ(list->SelectedGuids(), (QStringList{guids[45], guids[47]}));
    EXPECT_EQ(list->CurrentGuid(), guids[45]);
    EXPECT_EQ(list->rowAt(0), 40);
    EXPECT_EQ(list->columnWidth(0), 333);
    EXPECT_EQ(changed.size(), 0);

    // A selected item that went away leaves the selection, and the main window hears of it.
    OrgGetCurDoc()->RemoveItemAt(47);
    list->Refill(QStringLiteral("\\Home"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->SelectedGuids(), QStringList{guids[45]});
    // Losing a selected item during a refill is a real change and raises exactly one notification.
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(ItemListViewTest, BackgroundImageFollowsTheOptionReadAtConstruction) {
    struct SCase {
        bool option;
        int listType;
        bool image;
    };
    // A picture is installed for the to-do list only; the other lists have none to draw.
    const QString images = OrgPathJoin(OrgGetProgramFolder(), QStringLiteral("images"));
    const QString picture = OrgPathJoin(images, QStringLiteral("todos_list_background.bmp"));
    ASSERT_FALSE(QFileInfo::exists(picture));
    // Remembered so that the folder is removed afterwards only if this test created it.
    const bool hadImages = QDir(images).exists();
    ASSERT_TRUE(QDir().mkpath(images));
    QImage artwork(24, 24, QImage::Format_RGB32);
    artwork.fill(Qt::darkGreen);
    ASSERT_TRUE(artwork.save(picture, "BMP"));
    const SCase cases[] = {{false, OrgItemToDo, false},
                           {true, OrgItemToDo, true},
                           {true, OrgItemContact, false}, // option on, nothing installed
                           {true, OrgItemNote, false},
                           {true, OrgItemTask, false}}; // the task list has none
    const bool before = OrgGetOptions().GetBool(kOrgOptShowBkgImagesOnLists);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.listType);
        OrgGetOptions().SetBool(kOrgOptShowBkgImagesOnLists, c.option);
        COrgItemListView list(c.listType);
        // The option is flipped right after construction, so the result shows the value read when
        // the list was built and not the current one.
        OrgGetOptions().SetBool(kOrgOptShowBkgImagesOnLists, !c.option);
        EXPECT_EQ(list.HasBackgroundImage(), c.image);
    }
    // Restores the option and removes the picture and any folder this test made, so later tests
    // see the program folder unchanged.
    OrgGetOptions().SetBool(kOrgOptShowBkgImagesOnLists, before);
    QFile::remove(picture);
    if (!hadImages)
        QDir().rmdir(images);
}

TEST_F(ItemListViewTest, GivenItemsInTheirOrderUnderTheirColumnsWithoutAFolder) {
    const QString b = Add(OrgItemTask, QStringLiteral("b"), QStringLiteral("\\Home"), 50);
    const QString a = Add(OrgItemTask, QStringLiteral("a"), QStringLiteral("\\Other"), 90);
    const QString c = Add(OrgItemToDo, QStringLiteral("c"), QStringLiteral("\\Home"), 10);
    // Each column definition gives a variable name, a header caption and a starting width; the
    // first column has no variable.
    const COrgColumnList columns{
        COrgColumnDef(QString(), QStringLiteral(" "), 30),
        COrgColumnDef(QStringLiteral("org_priority"), QStringLiteral("Priority %"), 40),
        COrgColumnDef(QStringLiteral("org_title"), QStringLiteral("Title"), 160)};
    auto list = Show(OrgItemUndefined, QStringLiteral("\\"));
    // A guid that no item has; ShowItems skips it and keeps the order of the rest.
    const QString gone = QStringLiteral("{00000000-0000-0000-0000-00000000FFFF}");
    list->ShowItems(columns, {a, gone, c, b});
    EXPECT_EQ(Titles(*list), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(list->model()->columnCount(), 3);
    EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Title"));

    // The selection follows its items through a new set of them.
    list->SelectGuids({c.toLower()});
    list->ShowItems(columns, {b, c});
    EXPECT_EQ(list->SelectedGuids(), QStringList{c});
    list->ShowItems(columns, {b});
    // An item missing from the new set drops out of the selection.
    EXPECT_TRUE(list->SelectedGuids().isEmpty());

    // A header click sorts the given items, not a folder's.
    list->ShowItems(columns, {c, a, b});
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(Titles(*list), (QStringList{"c", "b", "a"}));

    // Nothing is filed by a drop on it; back to a folder, the folder's columns and items return.
    Drop(*list, {c}, Qt::NoModifier);
    EXPECT_EQ(Item(c)->GetFolders(), QStringList{"\\Home"});
    // Refilling from a folder replaces the given columns and items with that folder's own.
    list->Refill(QStringLiteral("\\Other"));
    EXPECT_EQ(Titles(*list), QStringList{"a"});
    EXPECT_EQ(list->model()->columnCount(), 7);
}

TEST_F(ItemListViewTest, TaskTimesShowWithTheDefaultDateFormatAndFitTheirColumns) {
    // An empty list first: the task arrives in the columns it already had.
    std::unique_ptr<COrgItemListView> list = Show(OrgItemTask);
    const COrgDateTime start = COrgDateTime::FromFields(2030, 5, 6, 10, 30);
    const COrgDateTime end = COrgDateTime::FromFields(2030, 5, 6, 11, 45);
    OrgGetCurDoc()->AddItem(COrgTestItem(OrgItemTask, "Dentist").In({"\\Home"}).From(start).To(end));
    list->Refill(QStringLiteral("\\Home"));
    ASSERT_EQ(list->RowCountShown(), 1);
    for (const QString& caption : {QStringLiteral("Task start"), QStringLiteral("Task end")}) {
        SCOPED_TRACE(caption.toStdString());
        int column = -1;
        // Finds the column by its caption, so the test does not depend on the column order.
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (list->model()->headerData(c, Qt::Horizontal).toString() == caption)
                column = c;
        ASSERT_GE(column, 0);
        const QString text = list->model()->index(0, column).data().toString();
        const COrgDateTime& shown = caption == QLatin1String("Task start") ? start : end;
        // The shown text must equal the date formatted with this default pattern.
        EXPECT_EQ(text, OrgFormatDateTimePattern(shown, QStringLiteral("%a %d-%b-%Y %H:%M")));
        QFont bold = list->font();
        bold.setBold(true);
        // Measured in bold, as the unfinished task's row is drawn bold.
        EXPECT_GE(list->columnWidth(column), QFontMetrics(bold).horizontalAdvance(text))
            << text.toStdString();
    }
}
