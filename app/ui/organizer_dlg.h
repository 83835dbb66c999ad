#pragma once
// The main window's frame: the views of the hub in the middle, the menus of the command table,
// the keyboard table, the 100 ms timer, the tray icon, the global hot keys, the advisor, the
// window's placement and the exit procedure. What the views show is the hub's (view_hub.h); what a
// command does is the router's (command_router.h).

#include "app/ui/view_hub.h"
#include "platform/desktop.h"

#include <QMainWindow>

class COrgCommandRouter;
class COrgGlobalHotKeys;
class COrgReminderWindowManager;
class COrgReminderWindows;
class COrganizerSmartBoxDlg;
class QDockWidget;
class QSystemTrayIcon;
class QTextBrowser;
class QTimer;

class COrganizerDlg : public QMainWindow, public COrgMainWindow {
    Q_OBJECT
public:
    explicit COrganizerDlg(QWidget* parent = nullptr);
    ~COrganizerDlg() override;

    // COrgMainWindow
    QString CurrentFolderPath() const override;
    int CurrentListType() const override;
    QStringList CurrentSelection() const override;
    QString CurrentItemGuid() const override;
    qint64 VisibleViews() const override;
    void OpenItemEditor(const QString& guid) override;
    void ShowItemProperties(const QString& guid) override;
    void GoToFolder(const QString& path) override;
    void LocateItem(const QString& guid) override;
    void RestoreRecentPlace() override;
    void SetStatusLine(const QString& text) override;
    void SetAdvisorText(const QString& text) override;

    COrgViewHub& Views() { return *m_views; }
    COrgCommandRouter& Router() { return *m_router; }

    // Runs a command of the command table, as a menu entry, a key or a button does.
    void RunCommand(int command);
    // The asynchronous named requests ("GA:RefreshContents", ...), run after the current event.
    void PostRequest(const QString& name);
    // One tick of the 100 ms timer (public so tests drive it).
    void OnTick();
    // The exit procedure: runs once; stores placement, closes the database.
    void ExitProcedure();
    bool IsExitDone() const { return m_exitDone; }
    // "Exit": saves first; when that fails, asks whether to exit all the same. Then the exit
    // procedure and the end of the run.
    void Exit();
    // A save that could not write the database: told in a message box once until a save works
    // again (every time when the user asked for the save), and on the status line every time. The
    // changes stay in memory for the next try.
    void ReportSaveFailure(const QString& reason, bool askedFor = false);
    // "Exit without saving" was confirmed: the exit procedure closes the database unsaved.
    void SetExitWithoutSaving() { m_exitWithoutSaving = true; }
    // Back from the tray (or from minimised) and in front.
    void ShowFromTray();
    // A path the program was started with, or that a later start handed over: a database is
    // opened in place of the open one, any other file offered to the document import; one that
    // cannot be opened is explained. The window comes to the front either way.
    void OpenLaunchPath(const QString& argument);
    bool HasTray() const { return m_tray != nullptr; }
    COrgGlobalHotKeys* HotKeys() const { return m_hotKeys; }
    // The windows reminders open in.
    COrgReminderWindows* ReminderWindows() const;
    COrgReminderWindowManager* Reminders() const { return m_reminders; }
    COrganizerSmartBoxDlg* SmartBox() const { return m_smartBox; }
    void SetSmartBox(COrganizerSmartBoxDlg* box) { m_smartBox = box; }
    // Ticks the View menu's entry of the current list's mode.
    void UpdateModeActions();
    // The caption and the commands follow the open database: read-only disables every command
    // that would change it.
    void UpdateDocumentState();
    const QString& AdvisorText() const { return m_advisorText; }
    // The advisor window (a pane of this window); hidden when the user does not want it.
    QDockWidget* Advisor() const { return m_advisor; }

    // The views, as the hub has them.
    void SwitchTab(int tab, bool refresh = true) { m_views->SwitchTab(tab, refresh); }
    int CurrentTab() const { return m_views->CurrentTab(); }
    void SetPaneVisible(int pane, bool visible) { m_views->SetPaneVisible(pane, visible); }
    void RefreshContents() { m_views->RefreshContents(); }
    void RefreshFolderTree() { m_views->RefreshFolderTree(); }
    COrgTreeCtrl* Tree() const { return m_views->Tree(); }
    COrgItemListView* ListForTab(int tab) const { return m_views->ListForTab(tab); }
    COrgDisplayingItemDlg* DisplayPane() const { return m_views->DisplayPane(); }
    QLabel* StatusLabel() const { return m_views->StatusLabel(); }
    COrgAgendaRichEditCtrl* Agenda() const { return m_views->Agenda(); }
    QCalendarWidget* MonthCalendar() const { return m_views->MonthCalendar(); }
    COrgQuickSearchComboBox* QuickSearch() const { return m_views->QuickSearch(); }
    // The "New folder" button, and Del in the folder tree.
    void NewFolder();
    void DeleteSelectedFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMenus();
    void BuildTray();
    void BuildAdvisor();
    void BuildHotKeys();
    void OnHotKey(const QString& action);
    void RestorePlacement();
    void StorePlacement();
    // The list frame's edges, once the window has its real size.
    void PlaceListFrame();
    void HideToTray();
    // Saves before the window goes; false when that failed and the user chose to stay.
    bool SaveBeforeExit();
    void ShowTrayBalloon(bool& shownAlready);
    bool HandleKey(QKeyEvent* event, QWidget* target);

    COrgViewHub* m_views = nullptr;
    COrgCommandRouter* m_router = nullptr;
    bool m_exitWithoutSaving = false;
    bool m_savedBeforeExit = false;
    bool m_saveFailing = false;
    bool m_exitDone = false;
    bool m_balloonShownMinimize = false;
    bool m_balloonShownClose = false;
    bool m_advisorOn = true;
    bool m_listFramePlaced = false;
    quint64 m_ticks = 0;
    QString m_advisorText;

    QTimer* m_timer = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QDockWidget* m_advisor = nullptr;
    QTextBrowser* m_advisorView = nullptr;
    COrganizerSmartBoxDlg* m_smartBox = nullptr; // made when first asked for
    QList<QAction*> m_modeActions;               // Large icons, List, Details
    QList<QAction*> m_commandActions;            // every menu and tray entry, its command as data
    COrgGlobalHotKeys* m_hotKeys = nullptr;
    COrgReminderWindowManager* m_reminders = nullptr;
};
