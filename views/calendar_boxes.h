#pragma once
// The tasks of the calendar views as boxes: on which days of a range a task gets a box and with
// which times (multi-day tasks, repetitions), the box record the windows draw, and the side-by-side
// layout of the boxes of one day column. Shared by the day grid, the month grid and the bold days
// of the month calendar, so they always agree on where a task shows.

#include "base/date_time.h"
#include "base/geometry.h"
#include "schedule/repetition.h"

#include <QString>
#include <functional>
#include <vector>

class COrgDocument;
class COrgItem;

// One task on one day of a view.
struct SOrgCalendarBox {
    QString guid;       // the task; looked up again whenever it is used
    int itemIndex = -1; // its position in the item array when the box was made (a hint only)
    // Grid coordinates: the day grid measures x from the content's left edge and y from
    // midnight (before scrolling); the month grid uses client coordinates.
    SOrgRect rect;
    int column = 0; // day column, 1 based, in the day grid; day cell, 0 based, in the month grid
    bool multiDay = false;
    bool subscribed = false;
    QString title;
    int priority = 0;
    int completion = 0;
    // The times as shown on the box's day.
    COrgDateTime start;
    COrgDateTime end;
    // Days from the stored start to the start of this occurrence; not 0 only for the later
    // occurrences of a repeating task. A resize of such an occurrence is taken back to the
    // stored times by this many days.
    qint64 occurrenceShiftDays = 0;
};

// A task's appearance on one day of a range.
struct SOrgTaskAppearance {
    int dayIndex = 0;      // 0 for the first day of the range
    bool multiDay = false; // a task that does not repeat and spans several calendar dates
    COrgDateTime start;    // as shown that day (a multi-day task: that day at the start's time)
    COrgDateTime end;
    // When on that day it begins, in seconds after midnight: 0 for the later days of a task
    // that runs over several, which is under way when the day begins.
    int secondOfDay = 0;
    qint64 occurrenceShiftDays = 0;
};

// Consecutive calendar days, each worked out once for all the tasks asked about them.
class COrgCalendarRange {
public:
    COrgCalendarRange(qint64 firstDayNumber, int dayCount);

    qint64 FirstDay() const { return m_first; }
    int DayCount() const { return static_cast<int>(m_days.size()); }
    const COrgOccurrenceDay& Day(int index) const { return m_days[static_cast<size_t>(index)]; }
    // Midnight of a day of the range.
    COrgDateTime Midnight(int index) const;

private:
    qint64 m_first;
    std::vector<COrgOccurrenceDay> m_days;
};

// The tasks the calendar views consider for the days first to last: in store order, those that
// OrgListCollectItems gives for the folder and the filter, less the ones that do not repeat and lie
// more than a day away from the range (OrgForEachTaskAppearance gives those no day, and the
// agenda and the bold days none either). They are turned away first, from their stored times, so
// that the folder paths and the filter are looked at only for the few that remain. The caller
// holds the document lock while it uses them.
std::vector<const COrgItem*> OrgCalendarCandidates(COrgDocument* doc, const QString& folderPath, qint64 first,
                                                   qint64 last,
                                                   const std::function<bool(const COrgItem&)>& shown = {});

// Calls visit for every day of the range on which the task gets a box, in day order:
//  - a task that does not repeat and starts and ends on different dates on every day from its
//    start date to its end date, both included, at that day with the start's time of day;
//  - any other task on the days the occurrence rule reports (repetitions included), with the
//    times of that occurrence.
void OrgForEachTaskAppearance(const COrgItem& task, const COrgCalendarRange& range,
                              const std::function<void(const SOrgTaskAppearance&)>& visit);

// A box record for a task, without its rectangle and column.
SOrgCalendarBox OrgMakeCalendarBox(const COrgItem& task, const SOrgTaskAppearance& appearance);

// Places one box of a day column of layout width `width` (its rect spanning the column) beside
// the `before` of its `overlapping` neighbours that came before it: each takes the width left
// after dividing by the count, less a 3-pixel margin, at least 4 pixels, with a 4-pixel gap
// after its neighbours in columns of 100 pixels or more. However many overlap, a box stays
// within its column (as far as 4 pixels allow) and at least 4 pixels wide.
void OrgCalendarPlaceBox(SOrgRect& rect, int overlapping, int before, int width);

// Lays out the boxes [first, last) of one day column side by side, in the order they were added.
// Each box takes the width its overlap count leaves, offset by the number of overlapping boxes
// before it; it is a count, not a packing. width is the column's layout width.
void OrgCalendarLayoutColumn(std::vector<SOrgCalendarBox>& boxes, size_t first, size_t last, int width);
