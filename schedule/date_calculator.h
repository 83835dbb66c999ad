#pragma once
// The date calculator's arithmetic: a period added to or taken from a date, and the time between
// two dates told in days, weeks and hours.

#include "base/date_time.h"

#include <QString>

enum class EOrgPeriodUnit { Minutes, Hours, Days, Weeks, Months, Years };

// date moved by count units (negative: back). Months and years keep the day of the month where
// the target month has it, and take its last day where it does not (31 January + 1 month is the
// last day of February). Invalid when the date is invalid or the result leaves the calendar.
COrgDateTime OrgAddPeriod(const COrgDateTime& date, qint64 count, EOrgPeriodUnit unit);

// "45 days (6 weeks and 3 days), 2 hours 30 minutes", from `from` to `to`; a negative span
// starts with "-". Empty when either date is invalid.
QString OrgPeriodBetweenText(const COrgDateTime& from, const COrgDateTime& to);
