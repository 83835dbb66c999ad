#include "app/ui/organizer_dlg.h"

#include "app/command_table.h"
#include "app/hotkeys.h"
#include "app/item_commands.h"
#include "app/ui/date_calculator_dialog.h"
#include "app/ui/global_hotkeys.h"
#include "app/ui/hotkey_dialog.h"
#include "app/ui/options_dialog.h"
#include "base/date_text.h"
#include "base/options.h"
#include "base/paths.h"
#include "base/trace.h"
#include "exchange/csv_export.h"
#include "exchange/ui/csv_import_dialog.h"
#include "exchange/ui/document_exchange_dialogs.h"
#include "exchange/ui/html_export_dialog.h"
#include "exchange/ui/html_print.h"
#include "finding/ui/find_text_dialog.h"
#include "finding/ui/live_filter_panel.h"
#include "finding/ui/quick_search_box.h"
#include "finding/ui/search_tool_dialog.h"
#include "finding/ui/smartbox_dialog.h"
#include "links/subscriptions.h"
#include "links/ui/subscriptions_dialog.h"
#include "platform/desktop.h"
#include "schedule/auto_remove.h"
#include "schedule/reminder_dispatch.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "store/lifecycle.h"
#include "store/ui/lifecycle_dialogs.h"
#include "views/agenda_document.h"
#include "views/month_bold_days.h"
#include "views/ui/agenda_view.h"
#include "views/ui/display_pane.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
const QEvent::Type kRequestEvent = static_cast<QEvent::Type>(QEvent::User + 0xA1);

// A named request posted to the window, performed after the current event.
class CRequestEvent : public QEvent {
public:
    explicit CRequestEvent(QString name) : QEvent(kRequestEvent), m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }

private:
    QString m_name;
};

const char* const kTabNames[] = {"General", "Schedule", "ToDo", "Notes", "Contacts"};
const char* const kTabTips[] = {"Tasks for today", "Schedule view", "to-do list", "Notes",
                                "List of contacts"};
// The item type each tab lists (the General tab shows the agenda).
constexpr int kTabTypes[] = {0, 1, 2, 3, 4};

// Commands whose windows are not part of this program yet.
bool IsPendingWindow(int command) {
    switch (command) {
    case OrgCmdDeveloperTests:
    case OrgCmdFieldsManager:
        return true;
    default:
        return false;
    }
}

EOrgKey KeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return EOrgKey::Tab;
    case Qt::Key_N:
        return EOrgKey::N;
    case Qt::Key_C:
        return EOrgKey::C;
    case Qt::Key_V:
        return EOrgKey::V;
    case Qt::Key_P:
        return EOrgKey::P;
    case Qt::Key_I:
        return EOrgKey::I;
    case Qt::Key_E:
        return EOrgKey::E;
    case Qt::Key_Z:
        return EOrgKey::Z;
    case Qt::Key_Delete:
        return EOrgKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EOrgKey::Return;
    case Qt::Key_F12:
        return EOrgKey::F12;
    default:
        return EOrgKey::Other;
    }
}

int ModifiersOf(Qt::KeyboardModifiers mods, int qtKey) {
    int m = 0;
    if (mods & Qt::ShiftModifier || qtKey == Qt::Key_Backtab)
        m |= OrgModShift;
    if (mods & Qt::ControlModifier)
        m |= OrgModCtrl;
    if (mods & Qt::AltModifier)
        m |= OrgModAlt;
    return m;
}
} // namespace

COrganizerDlg::COrganizerDlg(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Divaveviv"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    BuildUi();
    BuildAdvisor();
    BuildMenus();
    SetStatusLine(QStringLiteral("Zumbrel : status bar"));
    SetAdvisorText(OrgWelcomeText(OrgIsPortableMode()));
    OrgSetMainWindow(this);
    m_observing = std::make_unique<COrgChangeObserverGuard>(&m_observer);
    RefreshFolderTree();
    RestoreRecentPlace();
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &COrganizerDlg::OnTick);
    m_timer->start();
    BuildTray();
    BuildHotKeys();
    RestorePlacement();
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        OrgTrace(QStringLiteral("WM_QUERYENDSESSION, posting ID_FILE_EXIT msg"));
        ExitProcedure();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &COrganizerDlg::ExitProcedure);
}

void COrganizerDlg::CObserver::OnChange(const SOrgChange& change, COrgDocument* doc) {
    // Another document (an export, a merge source) is not on the screen.
    if (!change.refresh || doc != OrgGetCurDoc())
        return;
    if (change.tree)
        m_window.RefreshFolderTree();
    m_window.RefreshContents();
}

void COrganizerDlg::CObserver::OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) {
    COrgProgramObserver::OnDatabaseEvent(event, doc);
    if (event == EOrgDatabaseEvent::Opened && doc == OrgGetCurDoc()) {
        m_window.RefreshFolderTree();
        m_window.RefreshContents();
    }
}

COrganizerDlg::~COrganizerDlg() {
    m_observing.reset();
    qApp->removeEventFilter(this);
    if (OrgMainWindow() == this)
        OrgSetMainWindow(nullptr);
}

void COrganizerDlg::BuildUi() {
    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    m_mainSplitter = new QSplitter(Qt::Horizontal, central);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    outer->addWidget(m_mainSplitter);

    // Left: folder path, Up, Home, New folder, the tree, the month calendar.
    auto* left = new QWidget(m_mainSplitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* pathRow = new QHBoxLayout;
    m_pathCombo = new QComboBox(left);
    m_pathCombo->setObjectName(QStringLiteral("folderPath"));
    m_pathCombo->setEditable(false);
    auto* up = new QPushButton(QStringLiteral("Up"), left);
    up->setToolTip(QStringLiteral("Go up"));
    auto* home = new QPushButton(QStringLiteral("Home"), left);
    home->setToolTip(QStringLiteral("Home (today)"));
    auto* newFolder = new QPushButton(QStringLiteral("New folder"), left);
    newFolder->setObjectName(QStringLiteral("newFolder"));
    newFolder->setToolTip(QStringLiteral("Create a new folder"));
    for (QPushButton* b : {up, home, newFolder})
        b->setAutoDefault(false);
    pathRow->addWidget(m_pathCombo, 1);
    pathRow->addWidget(up);
    pathRow->addWidget(home);
    leftLayout->addLayout(pathRow);
    leftLayout->addWidget(newFolder);
    m_tree = new COrgTreeCtrl(left);
    leftLayout->addWidget(m_tree, 1);
    m_calendar = new QCalendarWidget(left);
    m_calendar->setObjectName(QStringLiteral("monthCalendar"));
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMaximumHeight(220);
    leftLayout->addWidget(m_calendar);
    connect(up, &QPushButton::clicked, this, [this] {
        GoToFolder(m_folder == QLatin1String("\\")           ? m_folder
                   : OrgFolderPathParent(m_folder).isEmpty() ? QStringLiteral("\\")
                                                             : OrgFolderPathParent(m_folder));
    });
    connect(home, &QPushButton::clicked, this, [this] {
        GoToFolder(QStringLiteral("\\"));
        SwitchTab(0);
    });
    connect(newFolder, &QPushButton::clicked, this, &COrganizerDlg::NewFolder);
    connect(m_tree, &COrgTreeCtrl::FolderSelected, this, [this](const QString& path) { GoToFolder(path); });
    m_tree->onDrop = [this](const QString& text, int op, const QString& target) {
        const bool done = OrgItemsOperation(text, op, m_folder, target, OrgOpFlagRefresh);
        if (done)
            QTimer::singleShot(0, this, [this] { RefreshFolderTree(); });
        return done;
    };
    m_tree->onMenuCommand = [this](int command, const QString& path) {
        GoToFolder(path);
        switch (command) {
        case OrgFolderCreateSub:
            NewFolder();
            break;
        case OrgFolderMoveUp:
        case OrgFolderMoveDown:
            if (OrgMoveFolderAmongSiblings(path, command == OrgFolderMoveUp)) {
                RefreshFolderTree();
                GoToFolder(path);
            }
            break;
        case OrgFolderDelete:
            DeleteSelectedFolder();
            break;
        default: {
            // The folder properties dialog comes with the editors; renaming is asked here.
            const std::optional<QString> title =
                OrgDesktop().PromptText(QStringLiteral("New name of '") + path + QStringLiteral("':"),
                                        QStringLiteral("Folder properties"), OrgFolderPathTitle(path));
            if (title && OrgOperationFolderRename(path,
                                                  OrgFolderPathChild(OrgFolderPathParent(path).isEmpty()
                                                                         ? QStringLiteral("\\")
                                                                         : OrgFolderPathParent(path),
                                                                     *title),
                                                  OrgOpFlagRefresh))
                RefreshContents();
            break;
        }
        }
    };

    // Right: tab buttons, quick search, the views and the panes.
    auto* right = new QWidget(m_mainSplitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* tabRow = new QHBoxLayout;
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kTabNames[i]), right);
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
    tabRow->addWidget(new QLabel(QStringLiteral("Search:"), right));
    m_quickSearch = new COrgQuickSearchComboBox(right);
    m_quickSearch->setObjectName(QStringLiteral("quickSearch"));
    m_quickSearch->setMinimumWidth(220);
    tabRow->addWidget(m_quickSearch);
    rightLayout->addLayout(tabRow);

    m_listSplitter = new QSplitter(Qt::Vertical, right);
    m_listSplitter->setObjectName(QStringLiteral("listSplitter"));
    rightLayout->addWidget(m_listSplitter, 1);

    auto* listFrame = new QGroupBox(m_listSplitter);
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->setContentsMargins(4, 4, 4, 4);
    auto* buttonRow = new QHBoxLayout;
    m_newButton = new QPushButton(QStringLiteral("Add"), listFrame);
    m_newButton->setToolTip(QStringLiteral("Create new item"));
    m_editButton = new QPushButton(QStringLiteral("Edit"), listFrame);
    m_editButton->setToolTip(QStringLiteral("Edit selected item"));
    m_deleteButton = new QPushButton(QStringLiteral("Delete"), listFrame);
    m_deleteButton->setToolTip(QStringLiteral("Delete selected item"));
    m_hideButton = new QPushButton(QStringLiteral("Hide completed"), listFrame);
    m_hideButton->setToolTip(QStringLiteral("Hide completed tasks / todo(s)"));
    m_hideButton->setCheckable(true);
    for (QPushButton* b : {m_newButton, m_editButton, m_deleteButton, m_hideButton}) {
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch(1);
    buttonRow->addWidget(new QLabel(QStringLiteral("Details:"), listFrame));
    m_details = new QSlider(Qt::Horizontal, listFrame);
    m_details->setObjectName(QStringLiteral("detailsLevel"));
    m_details->setRange(1, 6);
    m_details->setValue(1);
    m_details->setPageStep(1);
    m_details->setFixedWidth(110);
    m_details->setToolTip(QStringLiteral("Details level"));
    buttonRow->addWidget(m_details);
    listLayout->addLayout(buttonRow);
    connect(m_newButton, &QPushButton::clicked, this, [this] { RunCommand(OrgCmdNewItem); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { RunCommand(OrgCmdOpen); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { RunCommand(OrgCmdRemove); });
    connect(m_hideButton, &QPushButton::toggled, this, [this](bool on) {
        m_hideCompleted = on;
        PostRequest(QStringLiteral("GA:RefreshContents"));
    });
    connect(m_details, &QSlider::sliderReleased, this, [this] {
        for (COrgItemListView* list : m_lists)
            if (list)
                list->SetDetailsLevel(m_details->value());
        RefreshAgenda();
    });
    connect(m_details, &QSlider::valueChanged, this, [this](int value) {
        if (!m_details->isSliderDown())
            for (COrgItemListView* list : m_lists)
                if (list)
                    list->SetDetailsLevel(value);
    });

    m_views = new QStackedWidget(listFrame);
    m_agenda = new COrgAgendaRichEditCtrl(m_views);
    m_agenda->setObjectName(QStringLiteral("agenda"));
    m_views->addWidget(m_agenda);
    connect(m_agenda, &COrgAgendaRichEditCtrl::ActionRequested, this,
            [this](const SOrgCalendarAction& action) {
                if (action.kind == SOrgCalendarAction::OpenTask)
                    OpenItemEditor(action.guid);
                else if (action.kind == SOrgCalendarAction::CreateTask)
                    NewItem(OrgItemTask, false, &action.start);
            });
    for (int tab = 1; tab <= 4; ++tab) {
        auto* list = new COrgItemListView(kTabTypes[tab], m_views);
        list->setObjectName(QStringLiteral("list%1").arg(tab));
        m_lists[static_cast<size_t>(tab)] = list;
        m_views->addWidget(list);
        connect(list, &COrgItemListView::SelectionChangedNotify, this, [this] { OnSelectionChanged(); });
        connect(list, &COrgItemListView::ItemActivated, this,
                [this](const QString& guid) { OpenItemEditor(guid); });
        connect(list, &COrgItemListView::EmptyAreaDoubleClicked, this, [this] { RunCommand(OrgCmdNewItem); });
    }
    listLayout->addWidget(m_views, 1);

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
    connect(m_displayPane, &COrgDisplayingItemDlg::FindRequested, this, [this](QTextEdit* note) {
        COrgFindTextDlg dialog(note, m_displayPane);
        dialog.exec();
    });
    noteLayout->addWidget(m_displayPane);
    m_filterGroup = new QGroupBox(QStringLiteral("Live filter"), lower);
    m_filterGroup->setObjectName(QStringLiteral("liveFilter"));
    auto* filterLayout = new QVBoxLayout(m_filterGroup);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    m_filterPanel = new COrgLiveFilterPanel(m_filterGroup);
    filterLayout->addWidget(m_filterPanel);
    connect(m_filterPanel, &COrgLiveFilterPanel::FilterChanged, this, [this] { RefreshContents(); });
    lowerLayout->addWidget(m_noteGroup, 3);
    lowerLayout->addWidget(m_filterGroup, 2);
    m_listSplitter->setStretchFactor(0, 11);
    m_listSplitter->setStretchFactor(1, 9);

    m_mainSplitter->setStretchFactor(0, 1);
    m_mainSplitter->setStretchFactor(1, 4);
    setCentralWidget(central);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(m_status, 1);

    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { UpdateMonthDays(); });
    // The agenda starts at the day chosen in the month calendar.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_tab == 0)
            RefreshAgenda();
    });
    m_tabButtons[0]->setChecked(true);
    SetPaneVisible(OrgPaneLiveFilter, false);
}

void COrganizerDlg::BuildMenus() {
    std::function<void(QMenu*, const QList<COrgMainMenuEntry>&)> fill =
        [&](QMenu* menu, const QList<COrgMainMenuEntry>& entries) {
            for (const COrgMainMenuEntry& entry : entries) {
                if (entry.text.isEmpty() && entry.command == 0) {
                    menu->addSeparator();
                    continue;
                }
                if (!entry.submenu.isEmpty()) {
                    fill(menu->addMenu(entry.text), entry.submenu);
                    continue;
                }
                auto* action = new QAction(entry.text, this);
                action->setData(entry.command);
                if (!entry.shortcut.isEmpty()) {
                    // The keyboard table handles the keys; the menu only shows them.
                    action->setText(entry.text + QLatin1Char('\t') + entry.shortcut);
                }
                action->setEnabled(!IsPendingWindow(entry.command));
                if (entry.command == OrgCmdLargeIcons || entry.command == OrgCmdListMode ||
                    entry.command == OrgCmdDetails) {
                    m_modeActions << action;
                    connect(menu, &QMenu::aboutToShow, this, &COrganizerDlg::UpdateModeActions,
                            Qt::UniqueConnection);
                }
                connect(action, &QAction::triggered, this,
                        [this, command = entry.command] { RunCommand(command); });
                if (entry.hidden)
                    addAction(action); // reachable, not shown
                else
                    menu->addAction(action);
            }
        };
    for (const COrgMainMenuEntry& top : OrgMainMenu())
        fill(menuBar()->addMenu(top.text), top.submenu);
}

void COrganizerDlg::BuildTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return; // without a tray, minimise and close act normally (below)
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/app.svg")), this);
    m_tray->setToolTip(QStringLiteral("Zumbrel v.") + QString::number(kOrgAppVersion, 'f', 1));
    auto* menu = new QMenu(this);
    for (const COrgMainMenuEntry& entry : OrgTrayMenu()) {
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.text);
        action->setEnabled(!IsPendingWindow(entry.command));
        connect(action, &QAction::triggered, this, [this, command = entry.command] { RunCommand(command); });
    }
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context)
            OrgTrace(QStringLiteral("tray menu: WM_RBUTTONDOWN"));
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            RunCommand(OrgCmdShowFromTray);
    });
    m_tray->show();
}

void COrganizerDlg::BuildHotKeys() {
    OrgApplyDefaultSmartBoxHotKey(OrgGetOptions());
    m_hotKeys = new COrgGlobalHotKeys(this);
    connect(m_hotKeys, &COrgGlobalHotKeys::ActionTriggered, this, &COrganizerDlg::OnHotKey);
    m_hotKeys->RegisterAll();
}

void COrganizerDlg::OnHotKey(const QString& action) {
    const SOrgHotKeyAction* found = OrgFindHotKeyAction(action);
    if (!found)
        return;
    if (found->command == 0) {
        RunCommand(OrgCmdShowFromTray);
        return;
    }
    // Posted, as a command from outside: it runs once the key's own handling is over.
    const int command = found->command;
    QTimer::singleShot(0, this, [this, command] { RunCommand(command); });
}

void COrganizerDlg::BuildAdvisor() {
    m_advisor = new QDockWidget(QStringLiteral("Advisor"), this);
    m_advisor->setObjectName(QStringLiteral("advisor"));
    m_advisor->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                           QDockWidget::DockWidgetFloatable);
    m_advisorView = new QTextBrowser(m_advisor);
    m_advisorView->setObjectName(QStringLiteral("advisorText"));
    m_advisorView->setMaximumHeight(120);
    m_advisor->setWidget(m_advisorView);
    addDockWidget(Qt::BottomDockWidgetArea, m_advisor);
    m_advisor->setVisible(!OrgGetOptions().GetBool(kOrgOptDontShowAdvisor, false));
}

void COrganizerDlg::UpdateModeActions() {
    // The lists here have the details mode only; the agenda has none.
    const bool list = ListForTab(m_tab) != nullptr;
    for (QAction* action : m_modeActions) {
        action->setCheckable(true);
        action->setChecked(list && action->data().toInt() == OrgCmdDetails);
    }
}

bool COrganizerDlg::HasTray() const {
    return m_tray != nullptr;
}

void COrganizerDlg::RestorePlacement() {
    COrgOptions& options = OrgGetOptions();
    const std::optional<SOrgRect> rect = options.GetRect(kOrgOptMainFrameWinRect);
    if (rect && rect->left > -10 && rect->top > -10 && rect->right < 5000 && rect->bottom < 5000 &&
        rect->Width() > 100 && rect->Height() > 100) {
        setGeometry(rect->left, rect->top, rect->Width(), rect->Height());
        setWindowState(Qt::WindowNoState);
    } else {
        // Without a window manager "maximised" means nothing: fill the screen by hand as well.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
    }
    PlaceListFrame();
}

void COrganizerDlg::PlaceListFrame() {
    const COrgOptions& options = OrgGetOptions();
    const int left = options.GetInt(kOrgOptMainFrameListFrameLeft, -1);
    const int total = m_mainSplitter->width();
    if (left > 5)
        m_mainSplitter->setSizes({left, qMax(200, total - left)});
    else
        m_mainSplitter->setSizes({260, qMax(400, total - 260)});
    const int bottom = options.GetInt(kOrgOptMainFrameListFrameBottom, -1);
    const int height = qMax(300, m_listSplitter->height());
    const int listHeight = bottom > 32 ? bottom : static_cast<int>(height * 0.55);
    m_listSplitter->setSizes({listHeight, qMax(40, height - listHeight)});
}

void COrganizerDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_listFramePlaced)
        return;
    m_listFramePlaced = true;
    // Before the first show the splitters have no size of their own to share out.
    QTimer::singleShot(0, this, [this] { PlaceListFrame(); });
}

void COrganizerDlg::StorePlacement() {
    COrgOptions& options = OrgGetOptions();
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    if (!isMaximized())
        options.SetRect(kOrgOptMainFrameWinRect, SOrgRect{g.left(), g.top(), g.right() + 1, g.bottom() + 1});
    else
        options.Remove(kOrgOptMainFrameWinRect);
    const QList<int> lr = m_mainSplitter->sizes();
    const QList<int> tb = m_listSplitter->sizes();
    if (!lr.isEmpty())
        options.SetInt(kOrgOptMainFrameListFrameLeft, lr[0]);
    if (!tb.isEmpty())
        options.SetInt(kOrgOptMainFrameListFrameBottom, tb[0]);
}

COrgItemListView* COrganizerDlg::ListForTab(int tab) const {
    return tab >= 1 && tab <= 4 ? m_lists[static_cast<size_t>(tab)] : nullptr;
}

void COrganizerDlg::RefreshContents() {
    OrgTrace(QStringLiteral("COrganizerDlg::RefreshContents ():"));
    if (m_tab < 0 || m_tab > 4) {
        OrgTrace(QStringLiteral("error: COrganizerDlg::RefreshContents - no tab selected"));
        return;
    }
    COrgDocument* doc = OrgGetCurDoc();
    std::lock_guard guard(doc->Lock());
    if (COrgItemListView* list = ListForTab(m_tab)) {
        const COrgItemFilter panelFilter = m_filterPanel->Filter(m_folder, kTabTypes[m_tab]);
        const bool hide = m_hideCompleted;
        list->Refill(m_folder, [panelFilter, hide](const COrgItem& item) {
            if (hide && (item.GetType() == OrgItemTask || item.GetType() == OrgItemToDo) &&
                item.GetCompletion() >= 100)
                return false;
            return !panelFilter || panelFilter(item);
        });
    } else {
        RefreshAgenda();
    }
    m_filterPanel->Rebuild(m_folder, kTabTypes[m_tab]);
    UpdateMonthDays();
    UpdateButtons();
    m_statusPending = true;
}

void COrganizerDlg::RefreshFolderTree() {
    m_tree->Rebuild(m_folder);
}

QString COrganizerDlg::CurrentFolderPath() const {
    return m_folder;
}

int COrganizerDlg::CurrentListType() const {
    return kTabTypes[m_tab];
}

QStringList COrganizerDlg::CurrentSelection() const {
    const COrgItemListView* list = ListForTab(m_tab);
    return list ? list->SelectedGuids() : QStringList();
}

QString COrganizerDlg::CurrentItemGuid() const {
    const COrgItemListView* list = ListForTab(m_tab);
    return list ? list->CurrentGuid() : QString();
}

QStringList COrganizerDlg::ShownGuids() const {
    QStringList guids;
    if (const COrgItemListView* list = ListForTab(m_tab))
        return list->ShownGuids();
    // The agenda shows its tasks as links, each once per day it occurs on.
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

QString COrganizerDlg::ActiveListGuid() const {
    return CurrentItemGuid();
}

qint64 COrganizerDlg::VisibleViews() const {
    return m_panes;
}

void COrganizerDlg::OpenItemEditor(const QString& guid) {
    // The item editors come in a later version; until then the note pane edits the item.
    if (guid.isEmpty())
        return;
    LocateItem(guid);
    SetPaneVisible(OrgPaneNote, true);
    m_displayPane->setFocus();
}

void COrganizerDlg::ShowItemProperties(const QString& guid) {
    if (guid.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("Nothing selected"));
        return;
    }
    OpenItemEditor(guid);
}

void COrganizerDlg::GoToFolder(const QString& pathArg) {
    const QString path = pathArg.isEmpty() ? QStringLiteral("\\") : pathArg;
    OrgDiag(QStringLiteral("GoToDir:") + path);
    m_folder = path;
    m_quickSearch->SetScope(m_folder, kTabTypes[m_tab]);
    m_tree->SelectPath(path);
    m_pathCombo->clear();
    m_pathCombo->addItem(path);
    SetAdvisorText(OrgAdvisorFolderText(path));
    RefreshContents();
}

void COrganizerDlg::LocateItem(const QString& guid) {
    COrgDocument* doc = OrgGetCurDoc();
    int type = 0;
    QString folder;
    {
        std::lock_guard guard(doc->Lock());
        const COrgItem* item = doc->FindItemByGuid(guid);
        if (!item)
            return;
        type = item->GetType();
        folder = item->GetFolders().value(0, QStringLiteral("\\"));
    }
    if (type >= 1 && type <= 4 && m_tab != type)
        SwitchTab(type, false);
    if (!OrgFolderPathIsAtOrBelow(folder, m_folder))
        GoToFolder(folder);
    else
        RefreshContents();
    if (COrgItemListView* list = ListForTab(m_tab))
        list->SelectGuid(guid);
}

void COrganizerDlg::RestoreRecentPlace() {
    COrgDocument* doc = OrgGetCurDoc();
    QString folder;
    QString item;
    qint64 panes = m_panes;
    {
        std::lock_guard guard(doc->Lock());
        folder = doc->Vars().GetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\"));
        item = doc->Vars().GetString(QStringLiteral("org_recent_item"));
        if (doc->Vars().Find(QStringLiteral("org_recent_visiblewins")))
            panes = doc->Vars().GetInt64(QStringLiteral("org_recent_visiblewins"));
        if (!doc->Tree().FindByPath(folder))
            folder = QStringLiteral("\\");
    }
    for (int pane : {OrgPaneLiveFilter, OrgPaneCalendar, OrgPaneNote})
        SetPaneVisible(pane, panes & pane);
    GoToFolder(folder);
    if (!item.isEmpty())
        if (COrgItemListView* list = ListForTab(m_tab))
            list->SelectGuid(item);
}

void COrganizerDlg::SetStatusLine(const QString& text) {
    m_status->setText(text);
}

void COrganizerDlg::SetAdvisorText(const QString& text) {
    m_advisorText = text;
    if (m_advisorOn) {
        m_status->setToolTip(text);
        if (m_advisorView)
            m_advisorView->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

void COrganizerDlg::SwitchTab(int tab, bool refresh) {
    if (tab < 0 || tab > 4)
        return;
    if (m_displayPane)
        m_displayPane->UpdateCurItemInMainTable();
    m_tab = tab;
    m_quickSearch->SetScope(m_folder, kTabTypes[m_tab]);
    m_tabButtons[static_cast<size_t>(tab)]->setChecked(true);
    m_views->setCurrentIndex(tab);
    if (refresh)
        RefreshContents();
    SetAdvisorText(OrgAdvisorTabText(tab));
    OnSelectionChanged();
}

void COrganizerDlg::SetPaneVisible(int pane, bool visible) {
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
    m_listSplitter->widget(1)->setVisible(m_filterGroup->isVisibleTo(this) || m_noteGroup->isVisibleTo(this));
}

void COrganizerDlg::UpdateButtons() {
    const bool selected = !CurrentSelection().isEmpty();
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    m_hideButton->setEnabled(m_tab == 1 || m_tab == 2);
}

void COrganizerDlg::OnSelectionChanged() {
    UpdateButtons();
    m_statusPending = true;
    if (m_displayPane) {
        const QString guid = CurrentItemGuid();
        m_displayPane->DisplayItemByGuid(guid, m_folder);
    }
}

void COrganizerDlg::UpdateStatusLine() {
    const QString guid = CurrentItemGuid();
    COrgDocument* doc = OrgGetCurDoc();
    std::lock_guard guard(doc->Lock());
    const COrgItem* item = guid.isEmpty() ? nullptr : doc->FindItemByGuid(guid);
    SetStatusLine(OrgStatusLineText(item != nullptr, item ? item->GetTitle() : QString(),
                                    item ? OrgFormatDate(item->GetModified(), true, true) : QString()));
}

void COrganizerDlg::UpdateMonthDays() {
    const int year = m_calendar->yearShown();
    const int month = m_calendar->monthShown();
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QDate first(year, month, 1);
    const COrgDateTime from = COrgDateTime::FromFields(year, month, 1);
    const COrgDateTime to = COrgDateTime::FromFields(year, month, first.daysInMonth());
    quint32 mask = 0;
    for (const SOrgMonthDayMask& m : OrgUpdateMonthCalendarCtrlDaysState(from, to, m_folder))
        if (m.year == year && m.month == month)
            mask = m.mask;
    for (int d = 0; d < first.daysInMonth(); ++d)
        m_calendar->setDateTextFormat(first.addDays(d), (mask >> d) & 1u ? bold : plain);
}

void COrganizerDlg::RefreshAgenda() {
    const QDate day = m_calendar->selectedDate();
    COrgAgendaView& view = m_agenda->View();
    view.SetFirstDay(COrgDateTime::FromFields(day.year(), day.month(), day.day()));
    view.SetDays(7);
    view.SetDetailLevel(m_details->value());
    view.SetFolder(m_folder);
    view.SetFilter(m_filterPanel->Filter(m_folder, kTabTypes[0]));
    m_agenda->Rebuild();
}

void COrganizerDlg::PostRequest(const QString& name) {
    QCoreApplication::postEvent(this, new CRequestEvent(name));
}

bool COrganizerDlg::event(QEvent* event) {
    if (event->type() == kRequestEvent) {
        const QString& name = static_cast<CRequestEvent*>(event)->Name();
        if (name == QLatin1String("GA:RefreshContents"))
            RefreshContents();
        else if (name == QLatin1String("GA:SelectionChangedNotify"))
            OnSelectionChanged();
        else if (name == QLatin1String("GA:UpdateMonthCalendarCtrlDaysState"))
            UpdateMonthDays();
        return true;
    }
    return QMainWindow::event(event);
}

void COrganizerDlg::OnTick() {
    ++m_ticks;
    COrgDocument* doc = OrgGetCurDoc();
    const unsigned actions = OrgRunLifecycleTick(m_ticks, doc);
    if (actions & OrgTickAutoSave)
        if (doc->IsReadOnly())
            SetAdvisorText(kOrgReadOnlyTip);
    if (actions & OrgTickReminders)
        OrgCheckReminders(kOrgReminderTimer, nullptr);
    if (actions & OrgTickSubscriptions)
        if (OrgRefreshSubscriptions(doc, false))
            RefreshContents();
    if (actions & OrgTickRemoveExpired) {
        OrgRemoveExpiredTemporaryTasks(doc);
        RefreshFolderTree();
        RefreshContents();
    }
    if (m_statusPending) {
        m_statusPending = false;
        UpdateStatusLine();
    }
}

void COrganizerDlg::RunCommand(int command) {
    if (IsPendingWindow(command))
        return;
    const QStringList selection = CurrentSelection();
    switch (command) {
    case OrgCmdNewDatabase:
        m_displayPane->UpdateCurItemInMainTable();
        if (OrgShowNewDatabaseDialog(this)) {
            RefreshFolderTree();
            RestoreRecentPlace();
        }
        return;
    case OrgCmdOpenDatabase:
        OpenDatabase();
        return;
    case OrgCmdDatabaseProperties:
        OrgShowDatabaseProperties(this);
        return;
    case OrgCmdSaveNow:
        if (OrgSaveNow())
            SetAdvisorText(kOrgSaveNowTip);
        else if (OrgGetCurDoc()->IsReadOnly())
            SetAdvisorText(kOrgReadOnlyTip);
        return;
    case OrgCmdExit:
        close();
        ExitProcedure();
        qApp->quit();
        return;
    case OrgCmdExitWithoutSaving:
        if (OrgDesktop().MessageBox(
                QStringLiteral("Are you absolutely sure you want to exit without saving the database?"),
                QString(), EOrgMsgButtons::YesNo, EOrgMsgIcon::Question) == OrgIdYes) {
            m_exitWithoutSaving = true;
            RunCommand(OrgCmdExit);
        }
        return;
    case OrgCmdUndo:
        OrgShowActivityLog(this);
        RefreshFolderTree();
        RefreshContents();
        return;
    case OrgCmdRemove:
        if (m_tree->hasFocus()) {
            DeleteSelectedFolder();
            return;
        }
        RemoveSelected(false);
        return;
    case OrgCmdDeleteCompletely:
        if (m_tree->hasFocus()) {
            DeleteSelectedFolder();
            return;
        }
        RemoveSelected(true);
        return;
    case OrgCmdProperties:
        ShowItemProperties(selection.value(0));
        return;
    case OrgCmdRefresh:
        RefreshFolderTree();
        RefreshContents();
        return;
    case OrgCmdToggleLiveFilter:
        SetPaneVisible(OrgPaneLiveFilter, !(m_panes & OrgPaneLiveFilter));
        return;
    case OrgCmdToggleCalendar:
        SetPaneVisible(OrgPaneCalendar, !(m_panes & OrgPaneCalendar));
        return;
    case OrgCmdToggleDisplayPane:
        SetPaneVisible(OrgPaneNote, !(m_panes & OrgPaneNote));
        return;
    case OrgCmdNewItem: {
        int focusedType = 0;
        for (COrgItemListView* list : m_lists)
            if (list && list->hasFocus())
                focusedType = list->ListType();
        NewItem(OrgNewItemType(m_tab, focusedType));
        return;
    }
    case OrgCmdNewTask:
    case OrgCmdNewToDo:
    case OrgCmdNewNote:
    case OrgCmdNewContact:
        NewItem(command - OrgCmdNewTask + 1);
        return;
    case OrgCmdNewTemporaryTask:
        NewItem(OrgItemTask, true);
        return;
    case OrgCmdHelpIndex:
        OrgDesktop().OpenUrl(OrgPathJoin(OrgPathJoin(OrgGetProgramFolder(), QStringLiteral("help")),
                                         QStringLiteral("index.html")));
        return;
    case OrgCmdAbout:
        OrgDesktop().MessageBox(QStringLiteral("Divaveviv %1\r\nA personal information manager.")
                                    .arg(QString::number(kOrgAppVersion, 'f', 1)),
                                QStringLiteral("About Divaveviv"), EOrgMsgButtons::Ok,
                                EOrgMsgIcon::Information);
        return;
    case OrgCmdExportCsv:
        OrgExportContactsCsv(m_folder);
        return;
    case OrgCmdImportCsv:
        if (OrgShowImportCsvDialog(this, m_folder))
            RefreshContents();
        return;
    case OrgCmdImportDocument:
        if (OrgShowImportDocumentDialog(this)) {
            RefreshFolderTree();
            RefreshContents();
        }
        return;
    case OrgCmdExportDocument:
        OrgShowExportDocumentDialog(this, ShownGuids(), selection);
        return;
    case OrgCmdSearch: {
        m_displayPane->UpdateCurItemInMainTable();
        const QString chosen =
            OrgShowSearchTool(this, m_folder, kTabTypes[m_tab],
                              [](QWidget* over, const QStringList& shown, const QStringList& selected) {
                                  OrgShowHtmlExportDialog(over, shown, selected);
                              });
        if (!chosen.isEmpty())
            OpenItemEditor(chosen);
        return;
    }
    case OrgCmdExportHtml:
        OrgShowHtmlExportDialog(this, ShownGuids(), selection);
        return;
    case OrgCmdPrint:
        OrgPrintItems(this, ShownGuids());
        return;
    case OrgCmdSubscriptions:
        if (OrgShowSubscriptionsDialog(this)) {
            RefreshFolderTree();
            RefreshContents();
        }
        return;
    case OrgCmdPreferences:
        if (OrgShowOptionsDialog(this))
            RefreshContents(); // date formats and percentages show at once
        return;
    case OrgCmdHotKeys:
        OrgShowHotKeyDialog(this, m_hotKeys);
        return;
    case OrgCmdAdvisor:
        m_advisor->setVisible(!m_advisor->isVisible());
        return;
    case OrgCmdDateCalculator:
        OrgShowDateCalculator(this);
        return;
    case OrgCmdSmartBox:
        if (!m_smartBox) {
            m_smartBox = new COrganizerSmartBoxDlg(this);
            m_smartBox->SetCommandRunner([this](int chosen) { RunCommand(chosen); });
        }
        m_smartBox->show();
        m_smartBox->raise();
        m_smartBox->activateWindow();
        return;
    case OrgCmdLargeIcons:
    case OrgCmdListMode:
    case OrgCmdDetails:
        if (!ListForTab(m_tab) || command != OrgCmdDetails)
            OrgDesktop().MessageBox(QStringLiteral("Command unavailable in this view."));
        UpdateModeActions();
        return;
    case OrgCmdMinimizeReminders:
        OrgCheckReminders(kOrgReminderMinimize, nullptr);
        return;
    case OrgCmdShowFromTray:
        showNormal();
        raise();
        activateWindow();
        return;
    default:
        break;
    }
    // Item commands: open, copy, paste, convert and the rest.
    if (command == OrgCmdOpen) {
        if (!selection.isEmpty())
            OpenItemEditor(selection.first());
        return;
    }
    OrgItemsCommand(selection, command);
    RefreshContents();
}

void COrganizerDlg::NewItem(int type, bool temporary, const COrgDateTime* start) {
    COrgItem item;
    item.CreateGuid();
    item.SetType(type);
    item.SetTitle(QStringLiteral("New ") + OrgItemTypeShortName(type));
    item.SetFolders({m_folder});
    if (type == OrgItemTask) {
        const double quarter = 15.0 / (24.0 * 60.0);
        const COrgDateTime begin = start ? *start : COrgDateTime(COrgDateTime::Now().GetDouble() + quarter);
        item.SetTaskStart(begin);
        item.SetTaskEnd(COrgDateTime(begin.GetDouble() + 4 * quarter));
        if (temporary)
            item.SetFlag(kOrgFlagTemporaryTask, true);
    }
    QString guid;
    {
        COrgDocument* doc = OrgGetCurDoc();
        std::lock_guard guard(doc->Lock());
        guid = doc->AddItem(item).GetGuid();
    }
    if (type >= 1 && type <= 4 && m_tab != type)
        SwitchTab(type, false);
    RefreshContents();
    if (COrgItemListView* list = ListForTab(m_tab)) {
        list->SelectGuid(guid);
        list->setFocus();
        list->edit(list->currentIndex());
    }
}

void COrganizerDlg::RemoveSelected(bool completely) {
    const QStringList selection = CurrentSelection();
    if (selection.isEmpty()) {
        OrgDesktop().Beep();
        return;
    }
    if (OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to delete selected items?"), QString(),
                                EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question) != OrgIdOk)
        return;
    OrgOperationItems(selection, completely ? OrgOpDelete : OrgOpRemove, m_folder, QString(),
                      OrgOpFlagRefresh);
}

void COrganizerDlg::DeleteSelectedFolder() {
    const QString path = m_tree->CurrentPath();
    if (path.isEmpty() || path == QLatin1String("\\")) {
        OrgDesktop().Beep();
        return;
    }
    if (OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to delete selected folder?"), QString(),
                                EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question) != OrgIdOk)
        return;
    if (OrgOperationFolder(path, OrgOpDelete, QString(), OrgOpFlagRefresh)) {
        m_folder = OrgFolderPathParent(path).isEmpty() ? QStringLiteral("\\") : OrgFolderPathParent(path);
        RefreshFolderTree();
        GoToFolder(m_folder);
    }
}

void COrganizerDlg::NewFolder() {
    const QString parentPath = m_tree->CurrentPath();
    if (parentPath.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("first select a parent folder to create a new folder in it"));
        return;
    }
    if (parentPath != QLatin1String("\\"))
        QToolTip::showText(mapToGlobal(QPoint(20, 60)),
                           QStringLiteral("Creating a subfolder of '") + parentPath + QStringLiteral("'"),
                           this);
    const std::optional<QString> name =
        OrgDesktop().PromptText(QStringLiteral("Create new folder in : ") + parentPath,
                                QStringLiteral("Create new folder"), QStringLiteral("New folder"));
    if (!name)
        return;
    const QString newPath = OrgCreateFolderCommand(parentPath, *name);
    if (newPath.isEmpty())
        return;
    RefreshFolderTree();
    GoToFolder(newPath);
}

void COrganizerDlg::OpenDatabase() {
    const std::optional<QString> path = OrgDesktop().ChooseOpenFile(
        QStringLiteral("Select a file"), QStringLiteral("Divaveviv documents|*.organizer||"),
        OrgGetDataFolder(false));
    if (!path)
        return;
    COrgDocument* doc = OrgGetCurDoc();
    if (OrgFolderPathsEqual(QFileInfo(*path).absoluteFilePath(),
                            QFileInfo(doc->GetMainFilePath()).absoluteFilePath())) {
        OrgDesktop().MessageBox(QStringLiteral("You are currently working with this database, aborting"));
        return;
    }
    m_displayPane->UpdateCurItemInMainTable();
    m_displayPane->DisplayItemByGuid(QString());
    OrgCloseDatabase(true, doc);
    if (!OrgOpenDatabase(*path, false, doc))
        OrgOpenDatabase(OrgGetDefaultDbMainFile(), false, doc);
    RefreshFolderTree();
    RestoreRecentPlace();
}

void COrganizerDlg::ExitProcedure() {
    if (m_exitDone)
        return;
    m_exitDone = true;
    COrgTraceScope scope(__FILE__, __LINE__, "ExitProcedure");
    if (m_hotKeys)
        m_hotKeys->UnregisterAll();
    StorePlacement();
    COrgDocument* doc = OrgGetCurDoc();
    QString mainFile = doc->GetMainFilePath();
    if (OrgIsPortableMode()) {
        const QString program = OrgGetProgramFolder();
        if (mainFile.startsWith(program, Qt::CaseInsensitive)) {
            mainFile = mainFile.mid(program.size());
            while (mainFile.startsWith(QLatin1Char('/')) || mainFile.startsWith(QLatin1Char('\\')))
                mainFile.remove(0, 1);
        }
    }
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, mainFile);
    m_displayPane->UpdateCurItemInMainTable();
    m_displayPane->DisplayItemByGuid(QString());
    OrgCloseDatabase(!m_exitWithoutSaving, doc);
    if (m_tray)
        m_tray->hide();
}

void COrganizerDlg::HideToTray() {
    if (!m_tray) {
        showMinimized();
        return;
    }
    hide();
}

void COrganizerDlg::closeEvent(QCloseEvent* event) {
    if (m_exitDone || !m_tray) {
        // Without a tray the close button must end the program, or the window could not be reached.
        if (!m_exitDone)
            ExitProcedure();
        event->accept();
        return;
    }
    event->ignore();
    HideToTray();
    if (!m_balloonShownClose && OrgGetOptions().GetInt(kOrgOptUsageCount, 0) < 5) {
        m_balloonShownClose = true;
        m_tray->showMessage(QStringLiteral("Zumbrel"),
                            QStringLiteral("Hey, I'm here, click the icon to restore the main window"),
                            QSystemTrayIcon::Information, 2000);
    }
}

void COrganizerDlg::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && m_tray) {
        QTimer::singleShot(0, this, [this] { HideToTray(); });
        if (!m_balloonShownMinimize && OrgGetOptions().GetInt(kOrgOptUsageCount, 0) < 5) {
            m_balloonShownMinimize = true;
            m_tray->showMessage(QStringLiteral("Zumbrel"),
                                QStringLiteral("Hey, I'm here, click the icon to restore the main window"),
                                QSystemTrayIcon::Information, 2000);
        }
    }
}

bool COrganizerDlg::ListOrTreeFocused() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (focus == m_tree || m_tree->isAncestorOf(focus))
        return true;
    const COrgItemListView* list = ListForTab(m_tab);
    return list && (focus == list || list->isAncestorOf(focus));
}

void COrganizerDlg::CycleFocus() {
    QWidget* focus = QApplication::focusWidget();
    COrgItemListView* list = ListForTab(m_tab);
    QWidget* cycle[] = {list ? static_cast<QWidget*>(list) : m_agenda, m_quickSearch, m_tree};
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (focus && (focus == cycle[i] || cycle[i]->isAncestorOf(focus)))
            at = i;
    cycle[(at + 1) % 3]->setFocus(Qt::TabFocusReason);
}

bool COrganizerDlg::HandleKey(QKeyEvent* event, QWidget* target) {
    QWidget* focus = target;
    const EOrgKey key = KeyOf(event->key());
    if (key == EOrgKey::Other)
        return false;
    const COrgItemListView* list = ListForTab(m_tab);
    const bool inCycle =
        focus && (focus == m_tree || focus == m_quickSearch || m_quickSearch->isAncestorOf(focus) ||
                  (list && (focus == list || list->isAncestorOf(focus))) || focus == m_agenda);
    // An open in-place editor keeps its keys.
    if (list && list->IsEditing())
        return false;
    const int command =
        OrgMainKeyCommand(key, ModifiersOf(event->modifiers(), event->key()), ListOrTreeFocused(), inCycle);
    switch (command) {
    case OrgKeyNone:
        return false;
    case OrgKeyNextTab:
    case OrgKeyPreviousTab:
        SwitchTab(OrgNextTab(m_tab, command == OrgKeyNextTab));
        return true;
    case OrgKeyFocusCycle:
        CycleFocus();
        return true;
    case OrgKeyDiagnostics:
        OrgDesktop().MessageBox(OrgDatabasePropertiesText(), QStringLiteral("Diagnostics"));
        return true;
    default:
        RunCommand(command);
        return true;
    }
}

bool COrganizerDlg::eventFilter(QObject* watched, QEvent* event) {
    // Keys are examined before the focused control sees them, for this window's controls only.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        if (HandleKey(static_cast<QKeyEvent*>(event), static_cast<QWidget*>(watched)))
            return true;
    return QMainWindow::eventFilter(watched, event);
}

void COrganizerDlg::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape closes the main window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
