#pragma once
// The month grid of the Schedule tab without its window: week rows of day cells below a row of
// weekday captions, each cell with its date caption and one box per task of that day, sorted by
// start. Resizing and dropping here change dates only. The window paints the cells and boxes and
// routes input here.

#include "views/calendar_day_view.h"

#include <functional>

inline const QString kOrgMonthViewNoFolderTrace =
    QStringLiteral("err COrgCalendarMonthViewStaticCtrl::Refresh () : cur dir is not set");

// What a day cell holds after a refresh.
struct SOrgMonthCell {
    int firstBox = 0;   // its boxes are Boxes()[firstBox, firstBox + shownBoxes)
    int shownBoxes = 0; // as many as fit in the cell, in start order
    int taskCount = 0;  // every task of the day, shown or not
};

class COrgMonthView : public COrgCalendarViewCore {
public:
    static constexpr int kHeaderHeight = 18;
    // A cell's date caption line and each box line below it.
    static constexpr int kCaptionHeight = 16;
    static constexpr int kBoxLineHeight = 16;
    static constexpr int kMinRows = 6;
    static constexpr int kMaxRows = 52;

    COrgMonthView();

    void SetClientRect(const SOrgRect& client);
    const SOrgRect& ClientRect() const { return m_client; }
    // The grid starts with the week that holds the first of this date's month.
    void SetDate(const COrgDateTime& date);
    COrgDateTime Date() const;
    // The day a week row starts with, 0 = Sunday ... 6 = Saturday; Monday unless set.
    void SetFirstWeekday(int dayOfWeek);
    int FirstWeekday() const { return m_firstWeekday; }
    // 6 to 52 week rows.
    void SetWeekRows(int rows);
    int WeekRows() const { return m_rows; }

    void SetFolder(const QString& folderPath);
    const QString& Folder() const { return m_folder; }
    void SetFilter(std::function<bool(const COrgItem&)> shown);

    COrgDateTime FirstDisplayedDay() const;
    int CellCount() const { return m_rows * 7; }
    COrgDateTime CellDate(int cell) const;
    SOrgRect CellRect(int cell) const;
    // Whether the cell's date lies in the month of the view's date (the others are drawn lighter).
    bool CellInMonth(int cell) const;
    // The cell under a client point, or -1 (the caption row and the margins are no cell).
    int CellAt(int x, int y) const;
    bool InCaptionRow(int x, int y) const;
    // Captions: the weekday of a grid column ("%a"), a cell's date in the short date format.
    QString WeekdayCaption(int column) const;
    QString CellCaption(int cell) const;
    // How many boxes fit in a cell below its caption.
    int BoxesPerCell() const;

    const std::vector<SOrgMonthCell>& Cells() const { return m_cells; }

    void Refresh(COrgDocument* doc = nullptr);
    void Clear();
    bool OnTimer(COrgDocument* doc = nullptr);

    // Input.
    void ClickAt(int x, int y, bool ctrl);
    // On the caption row: toggles between 13 and 6 rows (then refresh). On a box: open its task;
    // on a cell: create a task on that day.
    SOrgCalendarAction DoubleClick(int x, int y);
    // The caption row offers the number of rows; cells and boxes as in the day grid.
    EOrgCalendarMenu ContextMenuAt(int x, int y) const;
    static std::vector<SOrgCalendarMenuEntry> WeekRowsMenu();
    // A menu choice: sets the rows, refreshes and returns the hint to show.
    QString ChooseWeekRows(int rows, COrgDocument* doc = nullptr);
    // Ctrl + wheel: a row more for a forward turn, one fewer back. Other turns do nothing.
    void Wheel(int notches, bool ctrl);
    // The date of the cell under a point, for resizing and dropping.
    bool CellDateAt(int x, int y, COrgDateTime& date) const;

private:
    SOrgRect m_client;
    qint64 m_date = 0;
    int m_firstWeekday = 1;
    int m_rows = kMinRows;
    QString m_folder;
    std::function<bool(const COrgItem&)> m_filter;
    std::vector<SOrgMonthCell> m_cells;
};
