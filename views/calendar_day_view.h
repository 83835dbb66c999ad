#pragma once
// The day and week grid of the Schedule tab without its window: one column per day for 1 to 100
// days, one row per time slot, the tasks of a folder as boxes over the cells they cover. It knows
// its geometry, builds and lays out the boxes, and turns pointer positions, wheel turns and menu
// choices into state changes and actions. The window paints what it says and routes input here.

#include "views/calendar_core.h"

#include <functional>

inline const QString kOrgDayViewNoFolderTrace =
    QStringLiteral("err COrgCalendarDayViewStaticCtrl::Refresh () : cur dir is not set");
inline const QString kOrgDayViewBadSizeTrace =
    QStringLiteral("err: COrgCalendarDayViewStaticCtrl::GetContentsWinRect, bad win size");
inline const QString kOrgDayViewBadTimeTrace = QStringLiteral("error: #2s7l21");

// Which part of the control a point lies in.
enum class EOrgDayViewArea {
    Outside,     // right of the last column, below the last row, or off the control
    DayCaptions, // the top row
    HourLabels,  // the time-label column
    Cell,        // a day column's time slot
};

struct SOrgDayViewPoint {
    EOrgDayViewArea area = EOrgDayViewArea::Outside;
    int column = 0; // 1 based, for a cell
    int row = 0;    // 0 based, for a cell and an hour label
    int gridX = 0;  // grid coordinates (x from the content's left edge, y from midnight)
    int gridY = 0;
};

// The menu a right click opens.
enum class EOrgCalendarMenu {
    None,
    FreeCell,   // "Create new task here"
    Box,        // the item context menu of the lists
    DayCount,   // "1 day" ... "12 days" (day grid)
    SlotLength, // "10 minutes" ... "2 hours" (day grid)
    WeekRows,   // "1 month (default)" ... (month grid)
};

class COrgCalendarDayView : public COrgCalendarViewCore {
public:
    static constexpr int kHourColumnWidth = 60;
    static constexpr int kScrollBarWidth = 20;
    static constexpr int kDefaultSlotHeight = 18;

    COrgCalendarDayView();

    // The control's client rectangle. A rectangle too small for the content is traced.
    void SetClientRect(const SOrgRect& client);
    const SOrgRect& ClientRect() const { return m_client; }

    // The date of the leftmost column (its time of day is dropped).
    void SetFirstDay(const COrgDateTime& day);
    COrgDateTime FirstDay() const;
    // 1 to 100.
    void SetDaysShown(int days);
    int DaysShown() const { return m_daysShown; }
    // Held to 10..120 (the menu offers 10, 15, 30, 60 and 120; the wheel steps by 10).
    void SetMinutesPerSlot(int minutes);
    int MinutesPerSlot() const { return m_minutesPerSlot; }
    // Zoom level L gives a slot height of 18 + 4 x (L - 1) pixels (L from 1).
    void SetZoomLevel(int level);
    int SlotHeight() const { return m_slotHeight; }

    // The folder whose tasks are shown, and the main window's list predicate (none: all pass).
    void SetFolder(const QString& folderPath);
    const QString& Folder() const { return m_folder; }
    void SetFilter(std::function<bool(const COrgItem&)> shown);

    // Geometry, in client pixels unless said otherwise.
    // The client rectangle less the caption row at the top and the scroll bar at the right.
    SOrgRect ContentRect() const;
    // The height of one day: whole slots only.
    int DayHeight() const;
    int RowCount() const { return 1440 / m_minutesPerSlot; }
    // The pitch of the day columns, and a column's edges measured from the content's left edge.
    int ColumnPitch() const;
    int ColumnLeft(int column) const;
    int ColumnRight(int column) const;
    COrgDateTime ColumnDate(int column) const;
    // y from midnight of a time of day in minutes; refuses (and traces) a time after 24:00.
    bool TimeY(int minutes, int& y) const;
    // Vertical scrolling over the day height.
    int ScrollY() const { return m_scrollY; }
    void SetScrollY(int y);
    int MaxScrollY() const;

    SOrgDayViewPoint Locate(int x, int y) const;
    // The date-time of the cell under a client point: its day at its slot's time.
    bool CellDateTimeAt(int x, int y, COrgDateTime& cell) const;
    COrgDateTime CellDateTime(int column, int row) const;
    // The box under a client point, or -1.
    int BoxAt(int x, int y) const;
    // Whether a client point lies on the resize corner of the box under it.
    bool IsOnResizeCornerAt(int x, int y) const;

    // Labels: the time of a row as "%H:%M", a column's date in the short date format.
    QString HourLabel(int row) const;
    QString DayCaption(int column) const;

    // Rebuilds the boxes of the shown days.
    void Refresh(COrgDocument* doc = nullptr);
    // Empties the grid without reading the store.
    void Clear();
    // The view's 100 ms timer: refreshes when something asked for it. True when it did.
    bool OnTimer(COrgDocument* doc = nullptr);

    // Input.
    // A click at a client point (selection; the window updates the status line after it).
    void ClickAt(int x, int y, bool ctrl);
    SOrgCalendarAction DoubleClick(int x, int y) const;
    EOrgCalendarMenu ContextMenuAt(int x, int y) const;
    static std::vector<SOrgCalendarMenuEntry> DayCountMenu();
    static std::vector<SOrgCalendarMenuEntry> SlotLengthMenu();
    // Menu choices: set the value and refresh. The day count returns the hint to show.
    QString ChooseDayCount(int days, COrgDocument* doc = nullptr);
    void ChooseSlotLength(int minutes, COrgDocument* doc = nullptr);
    // A wheel turn at a client point; notches > 0 for a forward turn. Without Ctrl it scrolls by
    // two slots a notch; with Ctrl over the hour labels it changes the slot length by 10 minutes,
    // elsewhere the number of days by 1. Only the refresh flag is set: the timer refreshes.
    void Wheel(int notches, bool ctrl, int x, int y);

private:
    SOrgRect m_client;
    qint64 m_firstDay = 0;
    int m_daysShown = 1;
    int m_minutesPerSlot = 60;
    int m_slotHeight = kDefaultSlotHeight;
    int m_scrollY = 0;
    QString m_folder;
    std::function<bool(const COrgItem&)> m_filter;
};
