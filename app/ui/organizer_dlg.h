#pragma once
// The main window: folder tree, the five tabs with their views, the note and live-filter panes,
// the menus, the keyboard table, the 100 ms timer, the tray icon and the exit procedure.

#include "app/program_observer.h"
#include "platform/desktop.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class QTextBrowser;
class QTimer;
class COrgTreeCtrl;
class COrgItemListView;
class COrgDisplayingItemDlg;
class COrgLiveFilterPanel;
class COrgQuickSearchComboBox;
class COrganizerSmartBoxDlg;
class COrgAgendaRichEditCtrl;
class COrgGlobalHotKeys;
class COrgDateTime;

// Bits of the visible optional panes, stored in the database as org_recent_visiblewins.
enum EOrgPane { OrgPaneLiveFilter = 1, OrgPaneCalendar = 2, OrgPaneNote = 4 };

class COrganizerDlg : public QMainWindow, public COrgMainWindow {
    Q_OBJECT
public:
    explicit COrganizerDlg(QWidget* parent = nullptr);
    ~COrganizerDlg() override;

    // Rebuild the current view and the folder tree (what change notices lead to).
    void RefreshContents();
    void RefreshFolderTree();

    // COrgMainWindow
    QString CurrentFolderPath() const override;
    int CurrentListType() const override;
    QStringList CurrentSelection() const override;
    void OpenItemEditor(const QString& guid) override;
    void ShowItemProperties(const QString& guid) override;
    void GoToFolder(const QString& path) override;
    void LocateItem(const QString& guid) override;
    QString CurrentItemGuid() const override;
    qint64 VisibleViews() const override;
    void RestoreRecentPlace() override;
    void SetStatusLine(const QString& text) override;
    void SetAdvisorText(const QString& text) override;

    void SwitchTab(int tab, bool refresh = true);
    int CurrentTab() const { return m_tab; }
    // Runs a command of the menus, the keyboard table or the buttons.
    void RunCommand(int command);
    // The asynchronous named requests ("GA:RefreshContents", ...), run after the current event.
    void PostRequest(const QString& name);
    // One tick of the 100 ms timer (public so tests drive it).
    void OnTick();
    // The exit procedure: runs once; stores placement, closes the database.
    void ExitProcedure();
    bool IsExitDone() const { return m_exitDone; }
    void SetPaneVisible(int pane, bool visible);
    bool HasTray() const;
    COrgGlobalHotKeys* HotKeys() const { return m_hotKeys; }

    COrgTreeCtrl* Tree() const { return m_tree; }
    COrgItemListView* ListForTab(int tab) const;
    COrgDisplayingItemDlg* DisplayPane() const { return m_displayPane; }
    QLabel* StatusLabel() const { return m_status; }
    COrgAgendaRichEditCtrl* Agenda() const { return m_agenda; }
    QCalendarWidget* MonthCalendar() const { return m_calendar; }
    COrgQuickSearchComboBox* QuickSearch() const { return m_quickSearch; }
    COrganizerSmartBoxDlg* SmartBox() const { return m_smartBox; }
    const QString& AdvisorText() const { return m_advisorText; }
    // The advisor window (a pane of this window); hidden when the user does not want it.
    QDockWidget* Advisor() const { return m_advisor; }

    // Makes a subfolder of the selected folder, asking for its name (the "New folder" button).
    void NewFolder();
    // Deletes the selected folder after asking (Shift+Del or Del in the tree).
    void DeleteSelectedFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildUi();
    void BuildMenus();
    void BuildTray();
    void BuildAdvisor();
    void UpdateModeActions();
    void BuildHotKeys();
    void OnHotKey(const QString& action);
    void RestorePlacement();
    void StorePlacement();
    // The list frame's edges, once the window has its real size.
    void PlaceListFrame();
    void UpdateStatusLine();
    void UpdateMonthDays();
    void UpdateButtons();
    void RefreshAgenda();
    void OnSelectionChanged();
    // A new item in the current folder, opened at once; a task starts at start when given (else
    // a quarter of an hour from now).
    void NewItem(int type, bool temporary = false, const COrgDateTime* start = nullptr);
    void RemoveSelected(bool completely);
    void OpenDatabase();
    void HideToTray();
    bool HandleKey(QKeyEvent* event, QWidget* target);
    bool ListOrTreeFocused() const;
    void CycleFocus();
    QString ActiveListGuid() const;
    // The items the current view shows, in its order.
    QStringList ShownGuids() const;

    int m_tab = 0;
    QString m_folder = QStringLiteral("\\");
    qint64 m_panes = OrgPaneNote | OrgPaneCalendar;
    bool m_exitWithoutSaving = false;
    bool m_statusPending = false;
    bool m_exitDone = false;
    bool m_hideCompleted = false;
    bool m_balloonShownMinimize = false;
    bool m_balloonShownClose = false;
    bool m_advisorOn = true;
    bool m_listFramePlaced = false;
    quint64 m_ticks = 0;
    QString m_advisorText;

    COrgTreeCtrl* m_tree = nullptr;
    QComboBox* m_pathCombo = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    std::array<QPushButton*, 5> m_tabButtons{};
    QStackedWidget* m_views = nullptr;
    COrgAgendaRichEditCtrl* m_agenda = nullptr;
    std::array<COrgItemListView*, 5> m_lists{};
    QPushButton* m_newButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QSlider* m_details = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    COrgQuickSearchComboBox* m_quickSearch = nullptr;
    QGroupBox* m_filterGroup = nullptr;
    COrgLiveFilterPanel* m_filterPanel = nullptr;
    QGroupBox* m_noteGroup = nullptr;
    COrgDisplayingItemDlg* m_displayPane = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_listSplitter = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QDockWidget* m_advisor = nullptr;
    COrganizerSmartBoxDlg* m_smartBox = nullptr; // made when first asked for
    QTextBrowser* m_advisorView = nullptr;
    QList<QAction*> m_modeActions; // Large icons, List, Details
    COrgGlobalHotKeys* m_hotKeys = nullptr;

    // Hears the core for as long as the window lives: refreshes the views on change notices.
    class CObserver : public COrgProgramObserver {
    public:
        explicit CObserver(COrganizerDlg& window) : m_window(window) {}
        void OnChange(const SOrgChange& change, COrgDocument* doc) override;
        void OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) override;

    private:
        COrganizerDlg& m_window;
    };
    CObserver m_observer{*this};
    std::unique_ptr<COrgChangeObserverGuard> m_observing;
};
