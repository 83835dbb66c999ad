#pragma once
// The bold days of the main window's month calendar: a day is bold when a task of the current
// folder occurs on it. The control asks for a range of months at a time (partly shown months
// included) and takes one bit mask per month.

#include "base/date_time.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class COrgDocument;

struct SOrgMonthDayMask {
    int year = 0;
    int month = 0;
    quint32 mask = 0; // bit n - 1 set when day n is bold
    bool operator==(const SOrgMonthDayMask&) const = default;
};

// The masks of every month from the month of firstShown to the month of lastShown, the dates
// the control displays. Counted are the tasks filed in the folder (or below it) that repeat or
// whose start lies between firstShown and the day after lastShown; a repeating task makes the
// days of its occurrences bold, any other task its start day only (a task spanning several days
// too). The live filter does not apply. An empty folder or an inverted range gives no months.
std::vector<SOrgMonthDayMask> OrgUpdateMonthCalendarCtrlDaysState(const COrgDateTime& firstShown,
                                                                  const COrgDateTime& lastShown,
                                                                  const QString& folderPath,
                                                                  COrgDocument* doc = nullptr);
