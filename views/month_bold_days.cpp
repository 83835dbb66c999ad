/*
 * Marks the days on which a task occurs, with one flag per day across every month the range
 * touches, then packs the flags into one 32-bit mask per month. Candidates come from the calendar
 * helper under the document lock. A task that does not repeat is checked on its start day alone. A
 * repeating task is checked on every day from its start on. Without a document the months are
 * still returned, with no bold days.
 */
#include "views/month_bold_days.h"

#include "base/date_math.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item.h"
#include "views/calendar_boxes.h"

#include <algorithm>
#include <mutex>

namespace {
// The day number of the next month's first day minus this month's; December steps into January of
// the following year.
qint64 DaysInMonth(int year, int month) {
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    return OrgDaysFromCivil(nextYear, nextMonth, 1) - OrgDaysFromCivil(year, month, 1);
}
} // namespace

std::vector<SOrgMonthDayMask> OrgUpdateMonthCalendarCtrlDaysState(const COrgDateTime& firstShown,
                                                                  const COrgDateTime& lastShown,
                                                                  const QString& folderPath,
                                                                  COrgDocument* doc) {
    std::vector<SOrgMonthDayMask> masks;
    COrgDateFields first;
    COrgDateFields last;
    if (!firstShown.GetFields(first) || !lastShown.GetFields(last))
        return masks;
    const qint64 firstDay = OrgDaysFromCivil(first.year, first.month, first.day);
    const qint64 lastDay = OrgDaysFromCivil(last.year, last.month, last.day);
    if (lastDay < firstDay || folderPath.isEmpty())
        return masks;

    // Every day of every month touched by the range, the partly shown ones in full.
    const qint64 monthsFirstDay = OrgDaysFromCivil(first.year, first.month, 1);
    const qint64 monthsLastDay =
        OrgDaysFromCivil(last.year, last.month, 1) + DaysInMonth(last.year, last.month) - 1;
    // A range from 28 January to 9 March of a leap year spans January to March: 31 + 29 + 31 = 91
    // flags.
    const int dayCount = static_cast<int>(monthsLastDay - monthsFirstDay + 1);
    std::vector<char> bold(static_cast<size_t>(dayCount), 0);
    int boldCount = 0;

    doc = OrgDocOrCurrent(doc);
    if (doc) {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const COrgDateTime lowest = OrgDayAt(firstDay);
        // highest is the day after lastShown, so a start at any time on the last shown day still
        // passes the range test below.
        const COrgDateTime highest = OrgDayAt(lastDay + 1);
        const COrgCalendarRange range(monthsFirstDay, dayCount);
        const std::vector<const COrgItem*> tasks =
            OrgCalendarCandidates(doc, folderPath, monthsFirstDay, monthsLastDay);
        for (const COrgItem* task : tasks) {
            // Once every day is bold, no further task can change the result.
            if (boldCount == dayCount)
                break; // nothing left to find
            const COrgDateTime& start = task->GetTaskStart();
            const COrgRepetitionRule rule(*task);
            // Those that start outside the range are turned away before any calendar arithmetic.
            if (!rule.IsRepeating() && (OrgDateBefore(start, lowest) || OrgDateBefore(highest, start)))
                continue;
            qint64 startDay = 0;
            if (!OrgDayNumber(start, startDay))
                continue;
            if (!rule.IsRepeating()) {
                // Only its start day can be reported; the others need not be asked.
                const qint64 index = startDay - monthsFirstDay;
                // An index outside the touched months, or a day that is already bold, needs no
                // occurrence check.
                if (index < 0 || index >= dayCount || bold[static_cast<size_t>(index)])
                    continue;
                if (OrgOccursOnDay(*task, range.Day(static_cast<int>(index)), true)) {
                    bold[static_cast<size_t>(index)] = 1;
                    ++boldCount;
                }
                continue;
            }
            // A day already bold needs no second task; and no occurrence comes before the start.
            for (qint64 index = std::max<qint64>(0, startDay - monthsFirstDay); index < dayCount; ++index) {
                if (bold[static_cast<size_t>(index)] || !rule.OccursOn(range.Day(static_cast<int>(index))))
                    continue;
                bold[static_cast<size_t>(index)] = 1;
                ++boldCount;
            }
        }
    }

    int year = first.year;
    int month = first.month;
    qint64 monthStart = monthsFirstDay;
    while (monthStart <= monthsLastDay) {
        SOrgMonthDayMask mask;
        mask.year = year;
        mask.month = month;
        const qint64 days = DaysInMonth(year, month);
        for (qint64 day = 0; day < days; ++day) {
            // Bit n of the mask stands for day n + 1; a month's flags begin at its offset
            // monthStart - monthsFirstDay.
            if (bold[static_cast<size_t>(monthStart - monthsFirstDay + day)])
                mask.mask |= 1u << day;
        }
        masks.push_back(mask);
        monthStart += days;
        // The year rolls over after December, until monthStart passes the last day of the last
        // touched month.
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    return masks;
}
