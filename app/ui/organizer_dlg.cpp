/*
 * The main window. It builds the menus, the tray icon, the Advisor dock and the global hot keys
 * around a COrgViewHub that holds the panes and a COrgCommandRouter that runs commands, and it
 * registers itself as the process's main window. Menu entries, tray entries, hot keys and key
 * presses all end in RunCommand, which hands the number to the router. An application-wide event
 * filter reads key presses in this window before the focused control does. A 100 ms timer drives
 * auto-save, reminders, subscriptions and expiry, and requests posted by name are handled as
 * custom events. Exit saves first; ExitProcedure, which runs once, then stores placement and the
 * last document and closes the database.
 */
#include "app/ui/organizer_dlg.h"

#include "app/command_table.h"
#include "app/hotkeys.h"
#include "app/launch_path.h"
#include "app/ui/command_router.h"
#include "app/ui/global_hotkeys.h"
#include "base/options.h"
#include "base/paths.h"
#include "base/trace.h"
#include "links/subscriptions.h"
#include "schedule/auto_remove.h"
#include "schedule/reminder_dispatch.h"
#include "schedule/ui/reminder_window_manager.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "views/ui/display_pane.h"
#include "views/ui/item_list_view.h"
#include "views/ui/reminder_list_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

namespace {
// An event type of its own, so event() can tell these requests from every other event.
const QEvent::Type kRequestEvent = static_cast<QEvent::Type>(QEvent::User + 0xA1);

// A named request posted to the window, performed after the current event.
class CRequestEvent : public QEvent {
public:
    // postEvent takes ownership of the event, and Qt deletes it after delivery.
    explicit CRequestEvent(QString name) : QEvent(kRequestEvent), m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }

private:
    QString m_name;
};

// Only the keys the key table uses get their own value; every other key is Other, which HandleKey
// passes on untouched. Backtab folds into Tab, and keypad Enter into Return.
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
    case Qt::Key_F1:
        return EOrgKey::F1;
    default:
        return EOrgKey::Other;
    }
}

// Backtab counts as Shift even when the event's modifiers lack it, so Shift+Tab is always read as
// the backward step.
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

// Whether the focus is in a field the user types into; a read-only rich text (the agenda) is not.
int TextFocusOf(const QWidget* focus) {
    // Any line edit counts, read-only or not.
    if (qobject_cast<const QLineEdit*>(focus))
        return OrgTextFocusLine;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus); text && !text->isReadOnly())
        return OrgTextFocusRich;
    // A writable plain-text edit is classed like a line edit, not as rich text.
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(focus); text && !text->isReadOnly())
        return OrgTextFocusLine;
    return OrgTextFocusNone;
}

const QString kTrayBalloonText = QStringLiteral("Hey, I'm here, click the icon to restore the main window");
} // namespace

COrganizerDlg::COrganizerDlg(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Divaveviv"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // The view hub and the router come first, because the menus, the status line and the places
    // restored below all call into them.
    m_views = new COrgViewHub(*this);
    m_router = new COrgCommandRouter(*this, *m_views);
    setCentralWidget(m_views->Central());
    statusBar()->addWidget(m_views->StatusLabel(), 1);
    connect(m_views, &COrgViewHub::CommandRequested, this, &COrganizerDlg::RunCommand);
    connect(m_views, &COrgViewHub::ItemCommandRequested, m_router, &COrgCommandRouter::RunOnItems);
    connect(m_views, &COrgViewHub::FolderCommandRequested, m_router, &COrgCommandRouter::RunOnFolder);
    connect(m_views, &COrgViewHub::NewTaskRequested, this,
            [this](const COrgDateTime& start) { m_router->NewItem(OrgItemTask, false, &start); });
    // Reminder windows are top-level windows of their own: they stay in sight while this one is
    // minimised or in the tray, and the desktop is told of them then too.
    m_reminders = new COrgReminderWindowManager(OrgMakeReminderListView, this);
    // A minimised main window counts as hidden as well.
    m_reminders->isMainWindowHidden = [this] { return isHidden() || isMinimized(); };
    BuildAdvisor();
    BuildMenus();
    SetStatusLine(QStringLiteral("Zumbrel : status bar"));
    SetAdvisorText(OrgWelcomeText(OrgIsPortableMode()));
    // Registered as the process's main window before the views load and before the timer starts.
    // The destructor unregisters it only if it is still this window.
    OrgSetMainWindow(this);
    m_views->RefreshFolderTree();
    m_views->RestoreRecentPlace();
    m_timer = new QTimer(this);
    // 100 ms ticks: OnTick counts them, and the lifecycle code decides from the count which
    // periodic jobs are due.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &COrganizerDlg::OnTick);
    m_timer->start();
    // The tray is built before UpdateDocumentState, so the tray's command actions are enabled and
    // disabled along with the menu's.
    BuildTray();
    UpdateDocumentState();
    BuildHotKeys();
    RestorePlacement();
    // The filter is application-wide, so eventFilter sees key presses for every widget and keeps
    // only this window's.
    qApp->installEventFilter(this);
    // On a session end, ExitProcedure runs straight away, without the save question Exit() asks.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        OrgTrace(QStringLiteral("WM_QUERYENDSESSION, posting ID_FILE_EXIT msg"));
        ExitProcedure();
    });
    // aboutToQuit reaches ExitProcedure too; m_exitDone turns every call after the first into a
    // no-op.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &COrganizerDlg::ExitProcedure);
}

COrganizerDlg::~COrganizerDlg() {
    qApp->removeEventFilter(this);
    if (OrgMainWindow() == this)
        OrgSetMainWindow(nullptr);
}

// ---- building ----

void COrganizerDlg::BuildMenus() {
    // Declared as std::function rather than auto so the lambda can call itself for submenus
    // through its by-reference capture.
    std::function<void(QMenu*, const QList<COrgMainMenuEntry>&)> fill =
        [&](QMenu* menu, const QList<COrgMainMenuEntry>& entries) {
            for (const COrgMainMenuEntry& entry : entries) {
                // An entry with neither text nor command is a separator.
                if (entry.text.isEmpty() && entry.command == 0) {
                    menu->addSeparator();
                    continue;
                }
                // An entry with a submenu recurses and makes no action of its own.
                if (!entry.submenu.isEmpty()) {
                    fill(menu->addMenu(entry.text), entry.submenu);
                    continue;
                }
                auto* action = new QAction(entry.text, this);
                action->setData(entry.command);
                // The keyboard table handles the keys; the menu only shows them.
                if (!entry.shortcut.isEmpty())
                    action->setText(entry.text + QLatin1Char('\t') + entry.shortcut);
                m_commandActions << action;
                // Only the three view-mode commands are collected for check marks.
                // UniqueConnection keeps a single aboutToShow connection per menu, however many of
                // them it holds.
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
    // The version is shown with one decimal; a version number of 3 reads "3.0".
    m_tray->setToolTip(QStringLiteral("Zumbrel v.") + QString::number(kOrgAppVersion, 'f', 1));
    auto* menu = new QMenu(this);
    for (const COrgMainMenuEntry& entry : OrgTrayMenu()) {
        // In the tray menu any entry with command 0 is a separator, whatever its text.
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.text);
        action->setData(entry.command);
        // Tray actions join m_commandActions, so UpdateDocumentState enables them like the menu's.
        m_commandActions << action;
        connect(action, &QAction::triggered, this, [this, command = entry.command] { RunCommand(command); });
    }
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context)
            OrgTrace(QStringLiteral("tray menu: WM_RBUTTONDOWN"));
        // A single or double click shows the window. The context reason is only traced, since Qt
        // opens the context menu itself.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            RunCommand(OrgCmdShowFromTray);
    });
    m_tray->show();
}

void COrganizerDlg::BuildHotKeys() {
    // Works on the options before RegisterAll reads each action's key from them.
    OrgApplyDefaultSmartBoxHotKey(OrgGetOptions());
    m_hotKeys = new COrgGlobalHotKeys(this);
    connect(m_hotKeys, &COrgGlobalHotKeys::ActionTriggered, this, &COrganizerDlg::OnHotKey);
    m_hotKeys->RegisterAll();
}

void COrganizerDlg::OnHotKey(const QString& action) {
    const SOrgHotKeyAction* found = OrgFindHotKeyAction(action);
    // Names outside the action table do nothing.
    if (!found)
        return;
    // An action without a command only brings the window back, and this runs at once rather than
    // being posted.
    if (found->command == 0) {
        RunCommand(OrgCmdShowFromTray);
        return;
    }
    // Posted, as a command from outside: it runs once the key's own handling is over.
    const int command = found->command;
    // this is the context, so a command still pending when the window is destroyed is dropped.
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
    // A missing option reads as false, so the dock shows unless the option is set.
    m_advisor->setVisible(!OrgGetOptions().GetBool(kOrgOptDontShowAdvisor, false));
}

void COrganizerDlg::UpdateModeActions() {
    // The lists here have the details mode only; the agenda has none.
    const bool list = m_views->ListForTab(m_views->CurrentTab()) != nullptr;
    for (QAction* action : m_modeActions) {
        // Made checkable each time the menu opens. Only Details is ever ticked, and only when the
        // current tab has an item list.
        action->setCheckable(true);
        action->setChecked(list && action->data().toInt() == OrgCmdDetails);
    }
}

void COrganizerDlg::UpdateDocumentState() {
    const bool readOnly = OrgGetCurDoc()->IsReadOnly();
    setWindowTitle(readOnly ? QStringLiteral("Divaveviv [read only]") : QStringLiteral("Divaveviv"));
    for (QAction* action : std::as_const(m_commandActions)) {
        const int command = action->data().toInt();
        // A command is enabled when it is available, except that a read-only document disables
        // every command that changes the database.
        action->setEnabled(OrgIsCommandAvailable(command) &&
                           !(readOnly && OrgCommandChangesDatabase(command)));
    }
}

// ---- placement ----

void COrganizerDlg::RestorePlacement() {
    COrgOptions& options = OrgGetOptions();
    const std::optional<SOrgRect> rect = options.GetRect(kOrgOptMainFrameWinRect);
    // A stored rectangle is used only when plausible: left and top above -10, right and bottom
    // below 5000, and more than 100 pixels each way. The {0,0,0,0} stored for a maximised window
    // fails the size test, so the window opens maximised.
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
    // Splitter sizes are set here and again after the first show.
    PlaceListFrame();
}

void COrganizerDlg::PlaceListFrame() {
    const COrgOptions& options = OrgGetOptions();
    QSplitter* folders = m_views->FolderSplitter();
    QSplitter* lists = m_views->ListSplitter();
    const int left = options.GetInt(kOrgOptMainFrameListFrameLeft, -1);
    const int total = folders->width();
    // A stored width above 5 is kept, otherwise 260 is used. A 1000 px splitter then gives
    // 260/740, or 300/700 with 300 stored. The minimums of 200 and 400 cover a splitter not yet
    // laid out.
    if (left > 5)
        folders->setSizes({left, qMax(200, total - left)});
    else
        folders->setSizes({260, qMax(400, total - 260)});
    const int bottom = options.GetInt(kOrgOptMainFrameListFrameBottom, -1);
    const int height = qMax(300, lists->height());
    // A stored height above 32 is used as it is; otherwise 55% of the splitter height, at least
    // 300. A 600 px splitter gives 330 and 270, and the lower pane gets at least 40.
    const int listHeight = bottom > 32 ? bottom : static_cast<int>(height * 0.55);
    lists->setSizes({listHeight, qMax(40, height - listHeight)});
}

void COrganizerDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Done once only, so later shows keep whatever sizes the user has set.
    if (m_listFramePlaced)
        return;
    m_listFramePlaced = true;
    // Before the first show the splitters have no size of their own to share out.
    QTimer::singleShot(0, this, [this] { PlaceListFrame(); });
}

void COrganizerDlg::StorePlacement() {
    COrgOptions& options = OrgGetOptions();
    // normalGeometry is the size to come back to from maximised or minimised, used when valid.
    // Right and bottom are stored one past the last pixel: an 800×600 window at 10,20 stores
    // {10,20,810,620}.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    // A maximised window stores an empty rectangle, which the next start takes for "maximised".
    // Removing the key would not do: the options file keeps the keys it is not given.
    if (!isMaximized())
        options.SetRect(kOrgOptMainFrameWinRect, SOrgRect{g.left(), g.top(), g.right() + 1, g.bottom() + 1});
    else
        options.SetRect(kOrgOptMainFrameWinRect, SOrgRect{0, 0, 0, 0});
    const QList<int> lr = m_views->FolderSplitter()->sizes();
    const QList<int> tb = m_views->ListSplitter()->sizes();
    // Only the first pane of each splitter is stored; PlaceListFrame gives the rest of the space
    // to the second.
    if (!lr.isEmpty())
        options.SetInt(kOrgOptMainFrameListFrameLeft, lr[0]);
    if (!tb.isEmpty())
        options.SetInt(kOrgOptMainFrameListFrameBottom, tb[0]);
}

// ---- what the core asks of the main window ----

COrgReminderWindows* COrganizerDlg::ReminderWindows() const {
    return m_reminders;
}

QString COrganizerDlg::CurrentFolderPath() const {
    return m_views->CurrentFolder();
}

int COrganizerDlg::CurrentListType() const {
    return m_views->CurrentListType();
}

QStringList COrganizerDlg::CurrentSelection() const {
    return m_views->CurrentSelection();
}

QString COrganizerDlg::CurrentItemGuid() const {
    return m_views->CurrentItemGuid();
}

qint64 COrganizerDlg::VisibleViews() const {
    return m_views->VisiblePanes();
}

void COrganizerDlg::OpenItemEditor(const QString& guid) {
    m_views->OpenItemEditor(guid);
}

void COrganizerDlg::ShowItemProperties(const QString& guid) {
    // An empty guid is answered with a message and never reaches the views.
    if (guid.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("Nothing selected"));
        return;
    }
    m_views->ShowItemProperties(guid);
}

void COrganizerDlg::GoToFolder(const QString& path) {
    m_views->GoToFolder(path);
}

void COrganizerDlg::LocateItem(const QString& guid) {
    m_views->LocateItem(guid);
}

void COrganizerDlg::RestoreRecentPlace() {
    m_views->RestoreRecentPlace();
}

void COrganizerDlg::SetStatusLine(const QString& text) {
    m_views->SetStatusLine(text);
}

void COrganizerDlg::SetAdvisorText(const QString& text) {
    m_advisorText = text;
    // The text is always kept, but it reaches the status tooltip and the dock only while
    // m_advisorOn is set. In the dock, CR LF pairs become plain newlines.
    if (m_advisorOn) {
        m_views->StatusLabel()->setToolTip(text);
        if (m_advisorView)
            m_advisorView->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

void COrganizerDlg::NewFolder() {
    m_router->NewFolder();
}

void COrganizerDlg::DeleteSelectedFolder() {
    m_router->DeleteSelectedFolder();
}

// ---- commands, requests, the timer ----

void COrganizerDlg::RunCommand(int command) {
    m_router->Run(command);
}

// Posting defers the work until control returns to the event loop.
void COrganizerDlg::PostRequest(const QString& name) {
    QCoreApplication::postEvent(this, new CRequestEvent(name));
}

bool COrganizerDlg::event(QEvent* event) {
    if (event->type() == kRequestEvent) {
        const QString& name = static_cast<CRequestEvent*>(event)->Name();
        // Every request event returns true, whether or not its name matched, so unknown names are
        // swallowed.
        if (name == QLatin1String("GA:RefreshContents"))
            m_views->RefreshContents();
        else if (name == QLatin1String("GA:SelectionChangedNotify"))
            m_views->OnSelectionChanged();
        else if (name == QLatin1String("GA:UpdateMonthCalendarCtrlDaysState"))
            m_views->UpdateMonthDays();
        return true;
    }
    return QMainWindow::event(event);
}

void COrganizerDlg::OnTick() {
    ++m_ticks;
    COrgDocument* doc = OrgGetCurDoc();
    // The result is a set of flags for the jobs due at this tick count.
    const unsigned actions = OrgRunLifecycleTick(m_ticks, doc);
    // A failed save is reported, with the message box at most once per failing spell. A successful
    // auto-save on a writable document ends the spell, so the next failure shows its box again. On
    // a read-only document the auto-save tick shows the read-only tip instead.
    if (actions & OrgTickSaveFailed)
        ReportSaveFailure(doc->LastError());
    else if ((actions & OrgTickAutoSave) && doc->IsReadOnly())
        SetAdvisorText(kOrgReadOnlyTip);
    else if (actions & OrgTickAutoSave)
        m_saveFailing = false;
    if (actions & OrgTickReminders)
        OrgCheckReminders(kOrgReminderTimer, ReminderWindows());
    // The contents are refreshed only when the subscription refresh returns true.
    if (actions & OrgTickSubscriptions)
        if (OrgRefreshSubscriptions(doc, false))
            m_views->RefreshContents();
    if (actions & OrgTickRemoveExpired) {
        OrgRemoveExpiredTemporaryTasks(doc);
        m_views->RefreshFolderTree();
        m_views->RefreshContents();
    }
    // The views get every tick, whatever jobs were due.
    m_views->OnTick();
}

// ---- exit, tray and minimising ----

void COrganizerDlg::ExitProcedure() {
    // Guarded so it runs once, however many of Exit, closeEvent, the session end and aboutToQuit
    // reach it.
    if (m_exitDone)
        return;
    m_exitDone = true;
    COrgTraceScope scope(__FILE__, __LINE__, "ExitProcedure");
    // Global keys are released before anything else.
    if (m_hotKeys)
        m_hotKeys->UnregisterAll();
    StorePlacement();
    COrgDocument* doc = OrgGetCurDoc();
    QString mainFile = doc->GetMainFilePath();
    // In portable mode, a document under the program folder is stored relative to it. With program
    // folder "/p", the path "/p/data/x.db" becomes "data/x.db" once the leading separators are
    // removed.
    if (OrgIsPortableMode()) {
        const QString program = OrgGetProgramFolder();
        if (mainFile.startsWith(program, Qt::CaseInsensitive)) {
            mainFile = mainFile.mid(program.size());
            while (mainFile.startsWith(QLatin1Char('/')) || mainFile.startsWith(QLatin1Char('\\')))
                mainFile.remove(0, 1);
        }
    }
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, mainFile);
    // The display pane is cleared before the database closes.
    m_views->ClearDisplayPane();
    // The first argument is false once SaveBeforeExit has saved, or once the user chose to exit
    // unsaved.
    OrgCloseDatabase(!m_exitWithoutSaving && !m_savedBeforeExit, doc);
    if (m_tray)
        m_tray->hide();
}

void COrganizerDlg::Exit() {
    {
        COrgTraceScope scope(__FILE__, __LINE__, QStringLiteral("OnFileExit"));
        // If the save question is refused, the exit stops with the window still open.
        if (!SaveBeforeExit())
            return;
    }
    {
        // The window's end: the exit procedure runs within it.
        COrgTraceScope scope(__FILE__, __LINE__, QStringLiteral("OnDestroy"));
        // close() goes through closeEvent. With a tray, that only hides the window; without one,
        // closeEvent runs ExitProcedure itself, and the call here then returns at once.
        close();
        ExitProcedure();
    }
    // quit() leads to aboutToQuit, which finds the exit already done.
    qApp->quit();
}

bool COrganizerDlg::SaveBeforeExit() {
    COrgDocument* doc = OrgGetCurDoc();
    // Nothing to save when the exit is already done, saving was declined, the document is
    // read-only or it has no main file yet; each case counts as success.
    if (m_exitDone || m_exitWithoutSaving || doc->IsReadOnly() || doc->GetMainFilePath().isEmpty())
        return true;
    // Pending edits in the display pane are committed before the save.
    m_views->CommitDisplayPane();
    if (OrgSaveDatabase(doc)) {
        m_savedBeforeExit = true;
        return true;
    }
    const QString question = QStringLiteral("The database could not be saved:\r\n") + doc->LastError() +
                             QStringLiteral("\r\n\r\nExit all the same? The changes since the last save "
                                            "will be lost.");
    // Any answer but Yes cancels the exit and leaves the reason in the status line.
    if (OrgDesktop().MessageBox(question, QStringLiteral("Divaveviv"), EOrgMsgButtons::YesNo,
                                EOrgMsgIcon::Warning) != OrgIdYes) {
        SetStatusLine(QStringLiteral("Not saved: ") + doc->LastError());
        return false;
    }
    // Remembered, so later calls and ExitProcedure skip saving.
    m_exitWithoutSaving = true;
    return true;
}

void COrganizerDlg::ReportSaveFailure(const QString& reason, bool askedFor) {
    SetStatusLine(QStringLiteral("Not saved: ") + reason);
    // The status line is always updated. The box appears for the first failure until OnTick sees a
    // successful auto-save, or every time when askedFor is set.
    if (m_saveFailing && !askedFor)
        return;
    m_saveFailing = true;
    OrgDesktop().MessageBox(QStringLiteral("The database could not be saved:\r\n") + reason +
                                QStringLiteral("\r\n\r\nYour changes are kept in memory, and saving is tried "
                                               "again every two minutes. Make room on the disk, or keep a "
                                               "copy elsewhere with File > Export document."),
                            QStringLiteral("Divaveviv"), EOrgMsgButtons::Ok, EOrgMsgIcon::Warning);
}

void COrganizerDlg::ShowFromTray() {
    // showNormal also undoes a hidden, minimised or maximised state; raise and activateWindow
    // bring the window to the front.
    showNormal();
    raise();
    activateWindow();
}

void COrganizerDlg::OpenLaunchPath(const QString& argument) {
    const SOrgLaunchPath launch = OrgClassifyLaunchPath(argument);
    // An argument classed None is ignored without showing the window.
    if (launch.kind == EOrgLaunchPathKind::None)
        return;
    // The window comes to the front before any problem is reported or the file is opened.
    ShowFromTray();
    if (const QString problem = OrgLaunchPathProblem(launch); !problem.isEmpty()) {
        OrgDesktop().MessageBox(problem);
        return;
    }
    // Database paths are opened; every other classified path is imported.
    if (launch.kind == EOrgLaunchPathKind::Database)
        m_router->OpenDatabaseFile(launch.path);
    else
        m_router->ImportDocument(launch.path);
}

void COrganizerDlg::HideToTray() {
    // Without a tray, hiding would leave no way back, so the window is only minimised.
    if (!m_tray) {
        showMinimized();
        return;
    }
    hide();
}

// Called only when a tray exists. The flag is per cause (close or minimise), so each balloon shows
// at most once per window, and none at all once the usage count reaches 5.
void COrganizerDlg::ShowTrayBalloon(bool& shownAlready) {
    if (shownAlready || OrgGetOptions().GetInt(kOrgOptUsageCount, 0) >= 5)
        return;
    shownAlready = true;
    m_tray->showMessage(QStringLiteral("Zumbrel"), kTrayBalloonText, QSystemTrayIcon::Information, 2000);
}

void COrganizerDlg::closeEvent(QCloseEvent* event) {
    // On the exit path, or with no tray, the close goes through; otherwise the window goes to the
    // tray.
    if (m_exitDone || !m_tray) {
        // Without a tray the close button must end the program, or the window could not be reached.
        if (!m_exitDone && !SaveBeforeExit()) {
            event->ignore();
            return;
        }
        if (!m_exitDone)
            ExitProcedure();
        event->accept();
        return;
    }
    // Ignored so the window is not destroyed, only hidden.
    event->ignore();
    HideToTray();
    ShowTrayBalloon(m_balloonShownClose);
}

void COrganizerDlg::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && m_tray) {
        // Posted, so the hide comes after the state change has been handled.
        QTimer::singleShot(0, this, [this] { HideToTray(); });
        ShowTrayBalloon(m_balloonShownMinimize);
    }
}

// ---- keys ----

bool COrganizerDlg::HandleKey(QKeyEvent* event, QWidget* focus) {
    // Keys outside the table go to the focused control at once.
    const EOrgKey key = KeyOf(event->key());
    if (key == EOrgKey::Other)
        return false;
    // An open in-place editor keeps its keys.
    if (const COrgItemListView* list = m_views->ListForTab(m_views->CurrentTab()); list && list->IsEditing())
        return false;
    // The command depends on the key, the modifiers, whether a list or tree has focus, where the
    // focus sits in the focus cycle, and what kind of text field holds it.
    const int command =
        OrgMainKeyCommand(key, ModifiersOf(event->modifiers(), event->key()), m_views->ListOrTreeFocused(),
                          m_views->FocusInCycle(focus), TextFocusOf(focus));
    // Three key results are handled here; any other value is a real command for the router. In
    // every case except OrgKeyNone the key is consumed.
    switch (command) {
    case OrgKeyNone:
        return false;
    case OrgKeyNextTab:
    case OrgKeyPreviousTab:
        m_views->SwitchTab(OrgNextTab(m_views->CurrentTab(), command == OrgKeyNextTab));
        return true;
    case OrgKeyFocusCycle:
        m_views->CycleFocus();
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
    // Every other key goes on to the base class.
    QMainWindow::keyPressEvent(event);
}
