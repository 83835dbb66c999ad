#pragma once
// The Schedule tab's calendar panel: the row of mode and navigation buttons over the task list,
// the day or week grid, the month grid, or month and day side by side. Which one shows, the
// current date and the buttons' texts are the core's (views/calendar_panel.h); the panel places
// the views, passes the buttons and keys on, and tells the main window what the user asked for.
//
// Keys, wherever the focus is in the panel: Ctrl+1 to Ctrl+5 choose List, One day, Week, Month
// and Both. In a grid: Left and Right go a day back or forward, Up and Down a week in the month
// grid (they scroll the day grid), Page Up and Page Down step as "<" and ">" do (by the days
// shown in the day grid), Home goes to today.

#include "views/calendar_panel.h"
#include "views/ui/item_list_view.h"

#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class COrgCalendarDayViewStaticCtrl;
class COrgCalendarMonthViewStaticCtrl;
class COrgCalendarViewCtrl;
class QAbstractButton;
class QLabel;
class QToolButton;

class COrgCalendarDlg : public QWidget {
    Q_OBJECT
public:
    // list: the task list of list mode; the panel places it and refills it in that mode.
    explicit COrgCalendarDlg(COrgItemListView* list, QWidget* parent = nullptr);
    ~COrgCalendarDlg() override;

    COrgCalendarPanel& Panel() { return m_panel; }
    const COrgCalendarPanel& Panel() const { return m_panel; }
    COrgCalendarDayViewStaticCtrl* DayView() const { return m_dayView; }
    COrgCalendarMonthViewStaticCtrl* MonthView() const { return m_monthView; }
    COrgItemListView* List() const { return m_list; }
    QAbstractButton* Button(int id) const;
    QAbstractButton* ExportButton() const;
    QLabel* RangeLabel() const { return m_range; }

    // Whether a grid shows rather than the list.
    bool ShowsGrid() const { return m_panel.Mode() != OrgCalendarModeList; }
    // The main window's folder and list predicate; then the shown view is rebuilt (in list mode
    // the list is refilled).
    void Refresh(const QString& folderPath, const COrgItemFilter& filter);
    // Rebuilds what shows with the folder and predicate it has.
    void Refresh();

    // A button of the row, as a click on it.
    void PressButton(int id);
    // The current date becomes this day; the views follow.
    void GoToDate(const COrgDateTime& date);
    // Moves the current date by days.
    void MoveDays(int days);

    // The tasks selected in the grid used last (in list mode: the list's selection).
    QStringList SelectedGuids() const;
    QString CurrentGuid() const;
    // Every task the shown grid has a box for, each once (in list mode: the list's items).
    QStringList ShownGuids() const;
    // The days the shown grid covers, in order: the day columns, or the month grid's cells (also
    // in dual mode). None in list mode.
    std::optional<std::vector<COrgDateTime>> ShownDays() const;
    // Selects a task where it shows; when it shows nowhere, goes to its start date first.
    bool LocateTask(const QString& guid);
    // Selects a task only where it already shows.
    bool SelectTask(const QString& guid);
    // The grid that takes the focus in the current mode (the list in list mode).
    QWidget* FocusView() const;
    // Whether a grid of the panel has the keyboard focus.
    bool GridHasFocus() const;
    // The hint shown last (the week hint, "here it is", the wheel hints).
    const QString& LastHint() const { return m_lastHint; }

signals:
    void SelectionChanged();
    // A double click on a box (open it) or on a free cell (a new task there).
    void ActionRequested(const SOrgCalendarAction& action);
    // A command of a box's context menu, on the tasks it was opened for.
    void ItemCommandRequested(int command, const QStringList& guids);
    // "Export": the days shown as a web page.
    void ExportRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildButtons();
    void ApplyMode();
    void UpdateButtons();
    void UpdateRangeLabel();
    void RefreshViews();
    void ShowHint(const QString& text, bool atToday, QWidget* near);
    void WatchView(COrgCalendarViewCtrl* view);
    COrgCalendarViewCtrl* ActiveView() const;

    COrgCalendarPanel m_panel;
    COrgItemListView* m_list = nullptr;
    COrgCalendarDayViewStaticCtrl* m_dayView = nullptr;
    COrgCalendarMonthViewStaticCtrl* m_monthView = nullptr;
    QWidget* m_buttonRow = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_range = nullptr;
    QToolButton* m_export = nullptr;
    std::map<int, QToolButton*> m_buttons;
    COrgItemFilter m_filter;
    COrgCalendarViewCtrl* m_lastActive = nullptr;
    QString m_lastHint;
};
