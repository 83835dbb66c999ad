/*
 * Builds the main window's central area and keeps it showing the current folder and tab. The
 * folder side holds the path box, the tree and the month calendar; the item side holds the tab
 * buttons, the quick search, a stacked widget with the agenda (tab 0) and the item lists of tabs 1
 * to 4, and below them the note pane and the live filter. Clicks are either handled here or passed
 * on as signals (CommandRequested, ItemCommandRequested, FolderCommandRequested, NewTaskRequested)
 * for the window to act on. m_folder and m_tab decide what every refresh shows, and refreshes read
 * the current document under its lock. The hub installs itself as the change observer and puts the
 * previous one back when it goes. The status line is only marked stale, and OnTick rebuilds it
 * later.
 */
#include "app/ui/view_hub.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/ui/organizer_dlg.h"
#include "base/date_text.h"
#include "base/trace.h"
#include "editors/ui/item_editors.h"
#include "finding/search_index.h"
#include "finding/ui/find_text_dialog.h"
#include "finding/ui/live_filter_panel.h"
#include "finding/ui/quick_search_box.h"
#include "schedule/reminder_dispatch.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "views/agenda_document.h"
#include "views/month_bold_days.h"
#include "views/ui/agenda_view.h"
#include "views/ui/calendar_panel_dlg.h"
#include "views/ui/display_pane.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Indexed by tab number 0 to 4: button i takes name i and tip i, and tab 0 is General.
const char* const kTabNames[] = {"General", "Schedule", "ToDo", "Notes", "Contacts"};
const char* const kTabTips[] = {"Tasks for today", "Schedule view", "to-do list", "Notes",
                                "List of contacts"};
// The item type each tab lists (the General tab shows the agenda).
constexpr int kTabTypes[] = {0, 1, 2, 3, 4};

// When OrgFolderPathParent gives an empty string, the root "\\" is used instead, so Up never leads
// to an empty path.
QString ParentOrRoot(const QString& path) {
    const QString parent = OrgFolderPathParent(path);
    return parent.isEmpty() ? QStringLiteral("\\") : parent;
}
} // namespace

// The window is the hub's QObject parent, so the hub is deleted with the window. Both sides must
// exist before the tab button and pane calls below, which use their widgets.
COrgViewHub::COrgViewHub(COrganizerDlg& window) : QObject(&window), m_window(window) {
    m_central = new QWidget(&window);
    auto* outer = new QHBoxLayout(m_central);
    outer->setContentsMargins(4, 4, 4, 4);
    m_mainSplitter = new QSplitter(Qt::Horizontal, m_central);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    outer->addWidget(m_mainSplitter);
    BuildFolderSide(m_mainSplitter);
    BuildItemSide(m_mainSplitter);
    // Spare width is split 1 to 4 between the folder side and the item side.
    m_mainSplitter->setStretchFactor(0, 1);
    m_mainSplitter->setStretchFactor(1, 4);

    m_status = new QLabel(m_central);
    m_status->setObjectName(QStringLiteral("statusLine"));

    // Tab 0 starts checked. SetPaneVisible also clears the live filter's bit in m_panes and
    // re-decides whether the lower area shows.
    m_tabButtons[0]->setChecked(true);
    SetPaneVisible(OrgPaneLiveFilter, false);
    // A single-shot timer that WarmIndexSlice restarts until the index is ready, so the warm-up
    // runs in slices between events.
    m_indexWarmer = new QTimer(this);
    m_indexWarmer->setSingleShot(true);
    connect(m_indexWarmer, &QTimer::timeout, this, &COrgViewHub::WarmIndexSlice);
    StartIndexWarmUp();
    // OrgSetChangeObserver hands back the observer it replaces. The destructor restores it.
    m_previousObserver = OrgSetChangeObserver(this);
}

COrgViewHub::~COrgViewHub() {
    // Puts the previous observer back, so change notices stop reaching this hub once it is
    // destroyed.
    OrgSetChangeObserver(m_previousObserver);
}

QWidget* COrgViewHub::BuildFolderSide(QWidget* parent) {
    // The folder path with Up and Home, "New folder", the tree and the month calendar.
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    m_pathCombo = new QComboBox(side);
    m_pathCombo->setObjectName(QStringLiteral("folderPath"));
    m_pathCombo->setEditable(false);
    auto* up = new QPushButton(QStringLiteral("Up"), side);
    up->setToolTip(QStringLiteral("Go up"));
    auto* home = new QPushButton(QStringLiteral("Home"), side);
    home->setToolTip(QStringLiteral("Home (today)"));
    auto* newFolder = new QPushButton(QStringLiteral("New folder"), side);
    newFolder->setObjectName(QStringLiteral("newFolder"));
    newFolder->setToolTip(QStringLiteral("Create a new folder"));
    for (QPushButton* b : {up, home, newFolder})
        b->setAutoDefault(false);
    // The stretch of 1 gives the path box the row's spare width, so Up and Home keep their natural
    // size.
    pathRow->addWidget(m_pathCombo, 1);
    pathRow->addWidget(up);
    pathRow->addWidget(home);
    layout->addLayout(pathRow);
    layout->addWidget(newFolder);
    m_tree = new COrgTreeCtrl(side);
    layout->addWidget(m_tree, 1);
    m_calendar = new QCalendarWidget(side);
    m_calendar->setObjectName(QStringLiteral("monthCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The height cap leaves the tree, added with stretch 1, to take the side's spare height.
    m_calendar->setMaximumHeight(220);
    layout->addWidget(m_calendar);

    // At the root, Up stays at the root. Anywhere else it goes to the parent folder, or to the
    // root when no parent is found.
    connect(up, &QPushButton::clicked, this,
            [this] { GoToFolder(m_folder == QLatin1String("\\") ? m_folder : ParentOrRoot(m_folder)); });
    // Home means the root folder and the General tab, which shows the agenda from the selected
    // day.
    connect(home, &QPushButton::clicked, this, [this] {
        GoToFolder(QStringLiteral("\\"));
        SwitchTab(0);
    });
    // The button creates nothing itself. It asks for a subfolder of the folder selected in the
    // tree, and the listener does the work.
    connect(newFolder, &QPushButton::clicked, this,
            [this] { emit FolderCommandRequested(OrgFolderCreateSub, m_tree->CurrentPath()); });
    connect(m_tree, &COrgTreeCtrl::FolderSelected, this, [this](const QString& path) { GoToFolder(path); });
    // A drop on the tree runs the items operation from the folder shown to the folder dropped on.
    // The tree is rebuilt only after the drop handler has returned (singleShot 0), not while the
    // tree is still handling the drop. The result tells the tree whether the drop happened.
    m_tree->onDrop = [this](const QString& text, int op, const QString& target) {
        const bool done = OrgItemsOperation(text, op, m_folder, target, OrgOpFlagRefresh);
        if (done)
            QTimer::singleShot(0, this, [this] { RefreshFolderTree(); });
        return done;
    };
    m_tree->onMenuCommand = [this](int command, const QString& path) {
        emit FolderCommandRequested(command, path);
    };
    // Turning to another month changes the six weeks shown, so the bold days are worked out again.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { UpdateMonthDays(); });
    // The agenda starts at the day chosen in the month calendar; the Schedule tab goes to it.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        // Only the General and Schedule tabs follow the chosen day. The other tabs ignore it.
        if (m_tab == 0)
            RefreshAgenda();
        if (m_tab == 1) {
            const QDate day = m_calendar->selectedDate();
            m_calendarPanel->GoToDate(COrgDateTime::FromFields(day.year(), day.month(), day.day()));
        }
    });
    return side;
}

QWidget* COrgViewHub::BuildItemSide(QWidget* parent) {
    // The tab buttons and the quick search above the list frame and the panes.
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabRow = new QHBoxLayout;
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    // Five checkable buttons with ids 0 to 4, equal to the tab numbers. The exclusive group keeps
    // exactly one checked.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kTabNames[i]), side);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setToolTip(QString::fromLatin1(kTabTips[i]));
        button->setObjectName(QStringLiteral("tab%1").arg(i));
        m_tabGroup->addButton(button, i);
        m_tabButtons[static_cast<size_t>(i)] = button;
        tabRow->addWidget(button);
    }
    connect(m_tabGroup, &QButtonGroup::idClicked, this, [this](int id) { SwitchTab(id); });
    tabRow->addStretch(1);
    tabRow->addWidget(new QLabel(QStringLiteral("Search:"), side));
    m_quickSearch = new COrgQuickSearchComboBox(side);
    m_quickSearch->setObjectName(QStringLiteral("quickSearch"));
    m_quickSearch->setMinimumWidth(220);
    tabRow->addWidget(m_quickSearch);
    layout->addLayout(tabRow);

    m_listSplitter = new QSplitter(Qt::Vertical, side);
    m_listSplitter->setObjectName(QStringLiteral("listSplitter"));
    layout->addWidget(m_listSplitter, 1);

    // The list frame: its buttons and details slider over the agenda or the tab's item list.
    auto* listFrame = new QGroupBox(m_listSplitter);
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->setContentsMargins(4, 4, 4, 4);
    auto* buttonRow = new QHBoxLayout;
    auto* newButton = new QPushButton(QStringLiteral("Add"), listFrame);
    newButton->setToolTip(QStringLiteral("Create new item"));
    m_editButton = new QPushButton(QStringLiteral("Edit"), listFrame);
    m_editButton->setToolTip(QStringLiteral("Edit selected item"));
    m_deleteButton = new QPushButton(QStringLiteral("Delete"), listFrame);
    m_deleteButton->setToolTip(QStringLiteral("Delete selected item"));
    m_hideButton = new QPushButton(QStringLiteral("Hide completed"), listFrame);
    m_hideButton->setToolTip(QStringLiteral("Hide completed tasks / todo(s)"));
    m_hideButton->setCheckable(true);
    for (QPushButton* b : {newButton, m_editButton, m_deleteButton, m_hideButton}) {
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch(1);
    buttonRow->addWidget(new QLabel(QStringLiteral("Details:"), listFrame));
    m_details = new QSlider(Qt::Horizontal, listFrame);
    m_details->setObjectName(QStringLiteral("detailsLevel"));
    // Six detail levels, starting at 1. A page step of 1 makes a click on the groove move just one
    // level.
    m_details->setRange(1, 6);
    m_details->setValue(1);
    m_details->setPageStep(1);
    m_details->setFixedWidth(110);
    m_details->setToolTip(QStringLiteral("Details level"));
    buttonRow->addWidget(m_details);
    listLayout->addLayout(buttonRow);
    connect(newButton, &QPushButton::clicked, this, [this] { emit CommandRequested(OrgCmdNewItem); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { emit CommandRequested(OrgCmdOpen); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { emit CommandRequested(OrgCmdRemove); });
    // The flag is read by the next RefreshContents, which the window runs later as a posted
    // request rather than now.
    connect(m_hideButton, &QPushButton::toggled, this, [this](bool on) {
        m_hideCompleted = on;
        m_window.PostRequest(QStringLiteral("GA:RefreshContents"));
    });
    // A drag reaches the lists and the agenda only on release. For example, dragging from 1 to 4
    // ignores the values 2 and 3, then sets 4 on every list and rebuilds the agenda once.
    connect(m_details, &QSlider::sliderReleased, this, [this] {
        for (COrgItemListView* list : m_lists)
            if (list)
                list->SetDetailsLevel(m_details->value());
        RefreshAgenda();
    });
    // Changes made without dragging (keys, groove clicks) reach the lists at once. The agenda
    // keeps its level until the next RefreshAgenda.
    connect(m_details, &QSlider::valueChanged, this, [this](int value) {
        if (!m_details->isSliderDown())
            for (COrgItemListView* list : m_lists)
                if (list)
                    list->SetDetailsLevel(value);
    });

    // Page index equals tab number: page 0 is the agenda and pages 1 to 4 the lists. SwitchTab
    // depends on this when it calls setCurrentIndex(tab).
    m_views = new QStackedWidget(listFrame);
    m_agenda = new COrgAgendaRichEditCtrl(m_views);
    m_agenda->setObjectName(QStringLiteral("agenda"));
    m_views->addWidget(m_agenda);
    connect(m_agenda, &COrgAgendaRichEditCtrl::ActionRequested, this,
            [this](const SOrgCalendarAction& action) {
                // Links in the agenda either open an existing task's editor or ask for a new task
                // starting at the link's time.
                if (action.kind == SOrgCalendarAction::OpenTask)
                    OpenItemEditor(action.guid);
                else if (action.kind == SOrgCalendarAction::CreateTask)
                    emit NewTaskRequested(action.start);
            });
    // Only slots 1 to 4 of m_lists are filled here. Tab 0 has the agenda and no list.
    for (int tab = 1; tab <= 4; ++tab) {
        auto* list = new COrgItemListView(kTabTypes[tab], m_views);
        list->setObjectName(QStringLiteral("list%1").arg(tab));
        m_lists[static_cast<size_t>(tab)] = list;
        // The Schedule list goes inside the calendar panel, so the panel is page 1 rather than the
        // list itself.
        m_views->addWidget(tab == 1 ? BuildCalendarPanel(list) : static_cast<QWidget*>(list));
        connect(list, &COrgItemListView::SelectionChangedNotify, this, [this] { OnSelectionChanged(); });
        connect(list, &COrgItemListView::ItemActivated, this,
                [this](const QString& guid) { OpenItemEditor(guid); });
        connect(list, &COrgItemListView::EmptyAreaDoubleClicked, this,
                [this] { emit CommandRequested(OrgCmdNewItem); });
        connect(list, &COrgItemListView::ColumnManagerRequested, this, [this](bool visibleColumns) {
            emit CommandRequested(visibleColumns ? OrgCmdVisibleColumns : OrgCmdFieldsManager);
        });
        // Commands from a list's own menu are passed on with the list's guids for the window to
        // run.
        list->onCommand = [this](const QStringList& guids, int command) {
            emit ItemCommandRequested(command, guids);
        };
    }
    listLayout->addWidget(m_views, 1);

    // Below the list frame: the note pane and the live filter.
    auto* lower = new QWidget(m_listSplitter);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    // The pane draws its own caption (the name of its mode), so this frame carries none.
    m_noteGroup = new QGroupBox(lower);
    m_noteGroup->setFlat(true);
    m_noteGroup->setObjectName(QStringLiteral("notePane"));
    auto* noteLayout = new QVBoxLayout(m_noteGroup);
    noteLayout->setContentsMargins(4, 4, 4, 4);
    m_displayPane = new COrgDisplayingItemDlg(m_noteGroup);
    noteLayout->addWidget(m_displayPane);
    // A modal find dialog over the pane, working on the note editor that asked for it.
    connect(m_displayPane, &COrgDisplayingItemDlg::FindRequested, this, [this](QTextEdit* note) {
        COrgFindTextDlg dialog(note, m_displayPane);
        dialog.exec();
    });
    m_filterGroup = new QGroupBox(QStringLiteral("Live filter"), lower);
    m_filterGroup->setObjectName(QStringLiteral("liveFilter"));
    auto* filterLayout = new QVBoxLayout(m_filterGroup);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    m_filterPanel = new COrgLiveFilterPanel(m_filterGroup);
    filterLayout->addWidget(m_filterPanel);
    // A filter change refills the current view at once, not through a posted request.
    connect(m_filterPanel, &COrgLiveFilterPanel::FilterChanged, this, [this] { RefreshContents(); });
    lowerLayout->addWidget(m_noteGroup, 3);
    lowerLayout->addWidget(m_filterGroup, 2);
    // The list frame and the lower panes share spare height 11 to 9.
    m_listSplitter->setStretchFactor(0, 11);
    m_listSplitter->setStretchFactor(1, 9);
    return side;
}

// ---- change notices ----

void COrgViewHub::OnChange(const SOrgChange& change, COrgDocument* doc) {
    // Another document (an export, a merge source) is not on the screen.
    if (doc != OrgGetCurDoc())
        return;
    // Reminder windows follow their tasks at once, whether or not the views show the change now.
    OrgReminderTasksChanged(change, ReminderWindows(), doc);
    // Notices without refresh stop here, after the reminder windows have been updated.
    if (!change.refresh)
        return;
    // The tree is rebuilt only when the folder structure changed. The contents are refilled for
    // every refresh notice.
    if (change.tree)
        RefreshFolderTree();
    RefreshContents();
    // The pane's "Edit values" lists the user fields of the item's folder.
    if (change.columns)
        m_displayPane->DisplayItemByGuid(CurrentItemGuid(), m_folder);
}

void COrgViewHub::OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) {
    // The base class handles the event first, then the views follow the current document.
    COrgProgramObserver::OnDatabaseEvent(event, doc);
    if (event == EOrgDatabaseEvent::Opened && doc == OrgGetCurDoc()) {
        // A newly opened current database gets its caption and command state, tree, contents and a
        // new index warm-up.
        m_window.UpdateDocumentState();
        RefreshFolderTree();
        RefreshContents();
        StartIndexWarmUp();
    } else if (event == EOrgDatabaseEvent::Closing && doc == OrgGetCurDoc()) {
        // The words of a closed database are of no more use; a large one's index is big.
        m_indexWarmer->stop();
        // Closing the current database stops any pending slice before releasing the index, so no
        // slice runs over a released index.
        COrgSearchIndex::ReleaseAll();
    }
}

// Starting again resets a pending timer, so the first slice runs a second after the latest call.
void COrgViewHub::StartIndexWarmUp() {
    // Once the first frame is up: the start does not wait for it.
    m_indexWarmer->start(1000);
}

// Assumes a current document: doc is dereferenced without a null check.
void COrgViewHub::WarmIndexSlice() {
    COrgDocument* doc = OrgGetCurDoc();
    bool done = true;
    {
        // The lock is held only for the slice and released before the timer restarts, so events
        // run between slices.
        std::lock_guard guard(doc->Lock());
        // A slice of this size takes a few milliseconds: input stays quick between slices.
        done = COrgSearchIndex::Prepare(*doc, 500);
    }
    // While Prepare reports unfinished, the timer restarts with 0, so the next slice runs once
    // pending events are handled.
    if (!done)
        m_indexWarmer->start(0);
}

COrgReminderWindows* COrgViewHub::ReminderWindows() {
    // The hub owns no reminder windows and asks the main window for them.
    return m_window.ReminderWindows();
}

// ---- where the user is ----

COrgItemListView* COrgViewHub::ListForTab(int tab) const {
    // Only tabs 1 to 4 have lists. Tab 0 and any number out of range give nullptr, which callers
    // test.
    return tab >= 1 && tab <= 4 ? m_lists[static_cast<size_t>(tab)] : nullptr;
}

int COrgViewHub::CurrentListType() const {
    // Indexes kTabTypes with no range check, so it relies on m_tab staying in 0 to 4, which
    // SwitchTab keeps.
    return kTabTypes[m_tab];
}

QStringList COrgViewHub::CurrentSelection() const {
    // On the Schedule tab with the grid shown, the selection is the panel's. Otherwise it is the
    // tab's list, and none on the agenda.
    if (CalendarShown())
        return m_calendarPanel->SelectedGuids();
    const COrgItemListView* list = ListForTab(m_tab);
    return list ? list->SelectedGuids() : QStringList();
}

QString COrgViewHub::CurrentItemGuid() const {
    if (CalendarShown())
        return m_calendarPanel->CurrentGuid();
    const COrgItemListView* list = ListForTab(m_tab);
    return list ? list->CurrentGuid() : QString();
}

QStringList COrgViewHub::ShownGuids() const {
    if (CalendarShown())
        return m_calendarPanel->ShownGuids();
    // The agenda has no list. Its links are walked instead, and a task linked on three days is
    // counted once, in the order first met.
    if (const COrgItemListView* list = ListForTab(m_tab))
        return list->ShownGuids();
    // The agenda shows its tasks as links, each once per day it occurs on.
    QStringList guids;
    QSet<QString> seen;
    for (const SOrgAgendaLink& link : m_agenda->View().Document().Links()) {
        const SOrgAgendaTarget target = OrgParseAgendaTarget(link.target);
        if (target.kind == SOrgAgendaTarget::Edit && !seen.contains(target.guid)) {
            seen.insert(target.guid);
            guids << target.guid;
        }
    }
    return guids;
}

// Only a list that has the focus itself counts, not one of its child widgets.
COrgItemListView* COrgViewHub::FocusedList() const {
    for (COrgItemListView* list : m_lists)
        if (list && list->hasFocus())
            return list;
    return nullptr;
}

bool COrgViewHub::ListOrTreeFocused() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // The tree counts with its children. Otherwise the calendar grid, when shown, decides, or else
    // the current tab's list.
    if (focus == m_tree || m_tree->isAncestorOf(focus))
        return true;
    if (CalendarShown())
        return m_calendarPanel->GridHasFocus();
    const COrgItemListView* list = ListForTab(m_tab);
    return list && (focus == list || list->isAncestorOf(focus));
}

// The widgets that Tab cycles through: tree, quick search with its parts, current list or agenda,
// and the calendar grid when shown.
bool COrgViewHub::FocusInCycle(QWidget* focus) const {
    const COrgItemListView* list = ListForTab(m_tab);
    const QWidget* grid = CalendarShown() ? m_calendarPanel->FocusView() : nullptr;
    return focus && (focus == m_tree || focus == m_quickSearch || m_quickSearch->isAncestorOf(focus) ||
                     (list && (focus == list || list->isAncestorOf(focus))) || focus == m_agenda ||
                     (grid && (focus == grid || m_calendarPanel->GridHasFocus())));
}

// Cycles focus from list, agenda or calendar grid to quick search, then to the tree, then back.
// For example, focus in the tree (index 2) moves to index 0. Focus anywhere else leaves at = 0, so
// focus goes to the quick search.
void COrgViewHub::CycleFocus() {
    const QWidget* focus = QApplication::focusWidget();
    COrgItemListView* list = ListForTab(m_tab);
    // Slot 0 is the tab's list, or the agenda on tab 0. With the Schedule grid shown, the grid
    // replaces it below.
    QWidget* cycle[] = {list ? static_cast<QWidget*>(list) : m_agenda, m_quickSearch, m_tree};
    if (CalendarShown())
        cycle[0] = m_calendarPanel->FocusView();
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (focus && (focus == cycle[i] || cycle[i]->isAncestorOf(focus) ||
                      (i == 0 && CalendarShown() && m_calendarPanel->GridHasFocus())))
            at = i;
    cycle[(at + 1) % 3]->setFocus(Qt::TabFocusReason);
}

// ---- what the views show ----

void COrgViewHub::RefreshContents() {
    OrgTrace(QStringLiteral("COrganizerDlg::RefreshContents ():"));
    // A tab outside 0 to 4 is only traced. Nothing is refreshed.
    if (m_tab < 0 || m_tab > 4) {
        OrgTrace(QStringLiteral("error: COrganizerDlg::RefreshContents - no tab selected"));
        return;
    }
    COrgDocument* doc = OrgGetCurDoc();
    // The document lock stays held for the whole refill, including the agenda rebuild on tab 0.
    std::lock_guard guard(doc->Lock());
    if (COrgItemListView* list = ListForTab(m_tab)) {
        const COrgItemFilter panelFilter = m_filterPanel->Filter(m_folder, kTabTypes[m_tab]);
        const bool hide = m_hideCompleted;
        // The filter is captured by value, so it stays usable after this call. Tasks and to-dos at
        // 100% completion are dropped when hiding is on, and an empty panel filter lets every item
        // through.
        const COrgItemFilter filter = [panelFilter, hide](const COrgItem& item) {
            if (hide && (item.GetType() == OrgItemTask || item.GetType() == OrgItemToDo) &&
                item.GetCompletion() >= 100)
                return false;
            return !panelFilter || panelFilter(item);
        };
        // The Schedule tab's panel refills its list itself when it shows it.
        if (m_tab == 1)
            m_calendarPanel->Refresh(m_folder, filter);
        else
            list->Refill(m_folder, filter);
    } else {
        RefreshAgenda();
    }
    // The live filter is rebuilt after the view and the bold days after that, all with the same
    // folder and tab type.
    m_filterPanel->Rebuild(m_folder, kTabTypes[m_tab]);
    UpdateMonthDays();
    UpdateButtons();
    // The status line waits for the next OnTick, so many refreshes in one tick rebuild it once.
    m_statusPending = true;
}

void COrgViewHub::RefreshFolderTree() {
    m_tree->Rebuild(m_folder);
}

void COrgViewHub::GoToFolder(const QString& pathArg) {
    // An empty path means the root.
    const QString path = pathArg.isEmpty() ? QStringLiteral("\\") : pathArg;
    OrgDiag(QStringLiteral("GoToDir:") + path);
    // m_folder must be set first: the quick search scope, the advisor text and RefreshContents all
    // read it.
    m_folder = path;
    m_quickSearch->SetScope(m_folder, kTabTypes[m_tab]);
    m_tree->SelectPath(path);
    // The path box only ever holds the current path.
    m_pathCombo->clear();
    m_pathCombo->addItem(path);
    m_window.SetAdvisorText(OrgAdvisorFolderText(path));
    RefreshContents();
}

void COrgViewHub::SwitchTab(int tab, bool refresh) {
    // Numbers out of range are ignored, which keeps m_tab in 0 to 4 for the lookups that index
    // arrays with it.
    if (tab < 0 || tab > 4)
        return;
    // The note pane's edits are written into its item before the tab changes what the pane shows.
    CommitDisplayPane();
    m_tab = tab;
    m_quickSearch->SetScope(m_folder, kTabTypes[m_tab]);
    m_tabButtons[static_cast<size_t>(tab)]->setChecked(true);
    m_views->setCurrentIndex(tab);
    // Callers pass false when they refresh later anyway, as LocateItem does after changing folder.
    if (refresh)
        RefreshContents();
    m_window.SetAdvisorText(OrgAdvisorTabText(tab));
    // Buttons, status line and note pane follow the new tab's selection even when no refresh was
    // done.
    OnSelectionChanged();
}

void COrgViewHub::LocateItem(const QString& guid) {
    COrgDocument* doc = OrgGetCurDoc();
    int type = 0;
    QString folder;
    {
        // Only type and folder are read under the lock, which is released before the views refresh
        // and take it themselves. An unknown guid does nothing.
        std::lock_guard guard(doc->Lock());
        const COrgItem* item = doc->FindItemByGuid(guid);
        if (!item)
            return;
        type = item->GetType();
        // An item with no folders is looked for from the root.
        folder = item->GetFolders().value(0, QStringLiteral("\\"));
    }
    // Types 1 to 4 switch to that tab. Other types stay on the current tab.
    if (type >= 1 && type <= 4 && m_tab != type)
        SwitchTab(type, false);
    // The folder changes only when the item's folder is neither the current folder nor below it.
    // Otherwise the current folder's view is refilled in place.
    if (!OrgFolderPathIsAtOrBelow(folder, m_folder))
        GoToFolder(folder);
    else
        RefreshContents();
    // On the Schedule tab the panel finds and selects the task. Other tabs select it in their
    // list.
    if (m_tab == 1)
        m_calendarPanel->LocateTask(guid);
    else if (COrgItemListView* list = ListForTab(m_tab))
        list->SelectGuid(guid);
}

bool COrgViewHub::OpenItemEditor(const QString& guid) {
    // No guid means no editor, and false is returned.
    if (guid.isEmpty())
        return false;
    // What the note pane holds goes into the item before the editor copies it.
    CommitDisplayPane();
    // An editor opened from another (a relation's "Open") sits over that one.
    QWidget* over = QApplication::activeModalWidget();
    // The result is OrgEditItem's own.
    const bool saved = OrgEditItem(over ? over : &m_window, guid);
    // The pane shows the item as the editor left it.
    m_displayPane->DisplayItemByGuid(CurrentItemGuid(), m_folder);
    return saved;
}

void COrgViewHub::ShowItemProperties(const QString& guid) {
    CommitDisplayPane();
    QWidget* over = QApplication::activeModalWidget();
    // Like the editor, the properties dialog goes over any active modal window.
    OrgShowPropertiesDialog(over ? over : &m_window, guid);
}

void COrgViewHub::RestoreRecentPlace() {
    COrgDocument* doc = OrgGetCurDoc();
    QString folder;
    QString item;
    // When the document has no stored panes, the panes shown now are kept.
    qint64 panes = m_panes;
    {
        std::lock_guard guard(doc->Lock());
        folder = doc->Vars().GetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\"));
        item = doc->Vars().GetString(QStringLiteral("org_recent_item"));
        if (doc->Vars().Find(QStringLiteral("org_recent_visiblewins")))
            panes = doc->Vars().GetInt64(QStringLiteral("org_recent_visiblewins"));
        // A remembered folder no longer in the tree falls back to the root.
        if (!doc->Tree().FindByPath(folder))
            folder = QStringLiteral("\\");
    }
    // Each of the three pane bits is applied on its own, shown when set and hidden when clear.
    for (int pane : {OrgPaneLiveFilter, OrgPaneCalendar, OrgPaneNote})
        SetPaneVisible(pane, panes & pane);
    GoToFolder(folder);
    // The remembered item is selected after GoToFolder has refilled the view. An empty one selects
    // nothing.
    if (!item.isEmpty() && m_tab == 1)
        m_calendarPanel->SelectTask(item);
    else if (!item.isEmpty())
        if (COrgItemListView* list = ListForTab(m_tab))
            list->SelectGuid(item);
}

void COrgViewHub::SetPaneVisible(int pane, bool visible) {
    // m_panes keeps one bit per pane. RestoreRecentPlace reads those bits back.
    if (visible)
        m_panes |= pane;
    else
        m_panes &= ~qint64(pane);
    if (pane == OrgPaneLiveFilter)
        m_filterGroup->setVisible(visible);
    else if (pane == OrgPaneCalendar)
        m_calendar->setVisible(visible);
    else if (pane == OrgPaneNote)
        m_noteGroup->setVisible(visible);
    // The lower area shows when either of its panes would. isVisibleTo gives the right answer
    // before the window is shown, when isVisible is still false.
    m_listSplitter->widget(1)->setVisible(m_filterGroup->isVisibleTo(m_central) ||
                                          m_noteGroup->isVisibleTo(m_central));
}

void COrgViewHub::SetStatusLine(const QString& text) {
    m_status->setText(text);
}

void COrgViewHub::OnTick() {
    // However often the flag was set since the last tick, the status line is rebuilt once.
    if (m_statusPending) {
        m_statusPending = false;
        UpdateStatusLine();
    }
}

void COrgViewHub::UpdateButtons() {
    const bool selected = !CurrentSelection().isEmpty();
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    m_hideButton->setEnabled(m_tab == 1 || m_tab == 2);
}

void COrgViewHub::OnSelectionChanged() {
    UpdateButtons();
    m_statusPending = true;
    m_displayPane->DisplayItemByGuid(CurrentItemGuid(), m_folder);
}

void COrgViewHub::CommitDisplayPane() {
    // Writes the note pane's edits into the item it shows.
    m_displayPane->UpdateCurItemInMainTable();
}

void COrgViewHub::ClearDisplayPane() {
    // Writes the edits back first, then leaves the pane showing no item.
    m_displayPane->UpdateCurItemInMainTable();
    m_displayPane->DisplayItemByGuid(QString());
}

void COrgViewHub::UpdateStatusLine() {
    const QString guid = CurrentItemGuid();
    COrgDocument* doc = OrgGetCurDoc();
    std::lock_guard guard(doc->Lock());
    // An empty guid or one no longer in the document gives the text for no item.
    const COrgItem* item = guid.isEmpty() ? nullptr : doc->FindItemByGuid(guid);
    SetStatusLine(OrgStatusLineText(item != nullptr, item ? item->GetTitle() : QString(),
                                    item ? OrgFormatDate(item->GetModified(), true, true) : QString()));
}

void COrgViewHub::UpdateMonthDays() {
    // The control shows six weeks: the days of the months before and after that it shows are
    // bold as well. It always begins with at least one day of the month before.
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    // Gives the number of days shown from the previous month. For example, a month starting on
    // Wednesday with weeks starting Monday gives (3 - 1 + 7) % 7 = 2. A month starting on the
    // week's first day gives 0, which becomes 7.
    int lead = (first.dayOfWeek() - static_cast<int>(m_calendar->firstDayOfWeek()) + 7) % 7;
    if (lead == 0)
        lead = 7;
    const QDate from = first.addDays(-lead);
    // Six weeks, 42 days, from the first cell to the last.
    const QDate to = from.addDays(6 * 7 - 1);
    const auto day = [](const QDate& date) {
        return COrgDateTime::FromFields(date.year(), date.month(), date.day());
    };
    const std::vector<SOrgMonthDayMask> masks =
        OrgUpdateMonthCalendarCtrlDaysState(day(from), day(to), m_folder);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A null date clears every bold day set before, so days that no longer qualify lose their
    // bold.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    for (const SOrgMonthDayMask& mask : masks) {
        // Bit d of a mask stands for day d + 1 of its month. Dates that do not exist (30 February)
        // and days outside the six weeks are skipped.
        for (int d = 0; d < 31; ++d) {
            const QDate date(mask.year, mask.month, d + 1);
            if ((mask.mask >> d) & 1u && date.isValid() && date >= from && date <= to)
                m_calendar->setDateTextFormat(date, bold);
        }
    }
}

void COrgViewHub::RefreshAgenda() {
    const QDate day = m_calendar->selectedDate();
    COrgAgendaView& view = m_agenda->View();
    // The agenda covers seven days from the day selected in the month calendar, at the slider's
    // detail level, with the live filter for tab 0's type.
    view.SetFirstDay(COrgDateTime::FromFields(day.year(), day.month(), day.day()));
    view.SetDays(7);
    view.SetDetailLevel(m_details->value());
    view.SetFolder(m_folder);
    view.SetFilter(m_filterPanel->Filter(m_folder, kTabTypes[0]));
    m_agenda->Rebuild();
}

// ---- the Schedule tab's calendar ----

QWidget* COrgViewHub::BuildCalendarPanel(COrgItemListView* list) {
    // The panel wraps the Schedule list and becomes page 1 of the stacked widget.
    m_calendarPanel = new COrgCalendarDlg(list, m_views);
    connect(m_calendarPanel, &COrgCalendarDlg::SelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_calendarPanel, &COrgCalendarDlg::ActionRequested, this,
            [this](const SOrgCalendarAction& action) {
                if (action.kind == SOrgCalendarAction::OpenTask) {
                    // The task opened is the one selected, as after a click.
                    LocateItem(action.guid);
                    m_window.OpenItemEditor(action.guid);
                } else if (action.kind == SOrgCalendarAction::CreateTask)
                    emit NewTaskRequested(action.start);
            });
    // Commands from the panel go out unchanged, like those from the lists.
    connect(m_calendarPanel, &COrgCalendarDlg::ItemCommandRequested, this,
            &COrgViewHub::ItemCommandRequested);
    connect(m_calendarPanel, &COrgCalendarDlg::ExportRequested, this,
            [this] { emit CommandRequested(OrgCmdExportHtml); });
    return m_calendarPanel;
}

bool COrgViewHub::CalendarShown() const {
    // True only on the Schedule tab while the panel shows its grid rather than its list.
    return m_tab == 1 && m_calendarPanel && m_calendarPanel->ShowsGrid();
}

std::optional<std::vector<COrgDateTime>> COrgViewHub::CalendarDays() const {
    // No days when the grid is not shown.
    return CalendarShown() ? m_calendarPanel->ShownDays() : std::nullopt;
}
