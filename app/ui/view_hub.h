#pragma once
// What the main window shows: the folder tree and its path, the five tabs with the agenda and the
// item lists, the month calendar, the note and live-filter panes and the status line. The hub
// builds these views, keeps the current tab, folder and panes, refreshes the views when the core
// publishes a change, and turns the views' own buttons, menus and double clicks into commands for
// the router.

#include "app/program_observer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class COrganizerDlg;
class COrgAgendaRichEditCtrl;
class COrgCalendarDlg;
class COrgDateTime;
class COrgDisplayingItemDlg;
class COrgItemListView;
class COrgLiveFilterPanel;
class COrgQuickSearchComboBox;
class COrgTreeCtrl;
class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QStackedWidget;
class QTimer;
class QWidget;

// Bits of the visible optional panes, stored in the database as org_recent_visiblewins.
enum EOrgPane { OrgPaneLiveFilter = 1, OrgPaneCalendar = 2, OrgPaneNote = 4 };

class COrgViewHub : public QObject, private COrgProgramObserver {
    Q_OBJECT
public:
    explicit COrgViewHub(COrganizerDlg& window);
    ~COrgViewHub() override;

    // The views, laid out side by side: the folder side and the item side.
    QWidget* Central() const { return m_central; }

    // Where the user is.
    int CurrentTab() const { return m_tab; }
    const QString& CurrentFolder() const { return m_folder; }
    int CurrentListType() const;
    QStringList CurrentSelection() const;
    QString CurrentItemGuid() const;
    // The items the current view shows, in its order.
    QStringList ShownGuids() const;
    // The item list that has the keyboard focus, null when none has.
    COrgItemListView* FocusedList() const;
    // Whether the current item list or the folder tree has the focus, and whether the focus is on
    // one of the list, the quick-search box and the tree (the Tab key's cycle).
    bool ListOrTreeFocused() const;
    bool FocusInCycle(QWidget* focus) const;
    void CycleFocus();
    qint64 VisiblePanes() const { return m_panes; }

    // What the views show.
    void RefreshContents();
    void RefreshFolderTree();
    void GoToFolder(const QString& path);
    void SwitchTab(int tab, bool refresh = true);
    void LocateItem(const QString& guid);
    void RestoreRecentPlace();
    void SetPaneVisible(int pane, bool visible);
    void SetStatusLine(const QString& text);
    // A status-line update on the next tick of the timer.
    void RequestStatusUpdate() { m_statusPending = true; }
    // One tick: the pending status-line update.
    void OnTick();
    void UpdateMonthDays();
    void OnSelectionChanged();
    // Writes what the note pane holds back into its item before the views change under it.
    void CommitDisplayPane();
    // Empties the note pane (before the database closes).
    void ClearDisplayPane();

    // Opens the item in the editor of its type; true when it was saved.
    bool OpenItemEditor(const QString& guid);
    // The properties dialog of an item.
    void ShowItemProperties(const QString& guid);

    // The Schedule tab's calendar panel, whose list mode shows the tab's item list.
    COrgCalendarDlg* CalendarPanel() const { return m_calendarPanel; }
    // The Schedule tab is current and its panel shows a grid, not the list.
    bool CalendarShown() const;
    // The days the calendar shows, for its table export; none when no grid shows.
    std::optional<std::vector<COrgDateTime>> CalendarDays() const;

    COrgTreeCtrl* Tree() const { return m_tree; }
    COrgItemListView* ListForTab(int tab) const;
    COrgDisplayingItemDlg* DisplayPane() const { return m_displayPane; }
    QLabel* StatusLabel() const { return m_status; }
    COrgAgendaRichEditCtrl* Agenda() const { return m_agenda; }
    QCalendarWidget* MonthCalendar() const { return m_calendar; }
    COrgQuickSearchComboBox* QuickSearch() const { return m_quickSearch; }
    QSplitter* FolderSplitter() const { return m_mainSplitter; }
    QSplitter* ListSplitter() const { return m_listSplitter; }

signals:
    // A command the views ask for: a button, a double click on empty space.
    void CommandRequested(int command);
    // A command of an item context menu, on the items it was opened for.
    void ItemCommandRequested(int command, const QStringList& guids);
    // A command of the folder tree's menu, on the folder it was opened for.
    void FolderCommandRequested(int command, const QString& path);
    // The agenda's "add..." link: a new task at that moment.
    void NewTaskRequested(const COrgDateTime& start);

private:
    // COrgChangeObserver
    void OnChange(const SOrgChange& change, COrgDocument* doc) override;
    void OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) override;
    // COrgProgramObserver: the main window's reminder windows.
    COrgReminderWindows* ReminderWindows() override;

    QWidget* BuildFolderSide(QWidget* parent);
    QWidget* BuildItemSide(QWidget* parent);
    void UpdateButtons();
    void UpdateStatusLine();
    void RefreshAgenda();
    QWidget* BuildCalendarPanel(COrgItemListView* list);
    // Makes the finding tools' word index of the open database a slice at a time while the
    // program is idle, so that the first search on a large database does not wait for it.
    void StartIndexWarmUp();
    void WarmIndexSlice();

    COrganizerDlg& m_window;
    COrgChangeObserver* m_previousObserver = nullptr;

    int m_tab = 0;
    QString m_folder = QStringLiteral("\\");
    qint64 m_panes = OrgPaneNote | OrgPaneCalendar;
    bool m_hideCompleted = false;
    bool m_statusPending = false;

    QWidget* m_central = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_listSplitter = nullptr;
    COrgTreeCtrl* m_tree = nullptr;
    QComboBox* m_pathCombo = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    std::array<QPushButton*, 5> m_tabButtons{};
    COrgQuickSearchComboBox* m_quickSearch = nullptr;
    QStackedWidget* m_views = nullptr;
    COrgAgendaRichEditCtrl* m_agenda = nullptr;
    std::array<COrgItemListView*, 5> m_lists{};
    COrgCalendarDlg* m_calendarPanel = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QSlider* m_details = nullptr;
    QGroupBox* m_filterGroup = nullptr;
    COrgLiveFilterPanel* m_filterPanel = nullptr;
    QGroupBox* m_noteGroup = nullptr;
    COrgDisplayingItemDlg* m_displayPane = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_indexWarmer = nullptr;
};
