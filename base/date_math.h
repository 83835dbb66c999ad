#pragma once
// Date arithmetic on OLE dates. OLE dates before 1899-12-30 count their time of day
// away from zero (-1.25 is 1899-12-29 06:00), so raw values neither subtract nor compare as
// times do. These helpers move to a straight time line and back.

#include "base/date_time.h"

// Days since 1899-12-30 00:00 on a straight line: -0.75 for 1899-12-29 06:00.
double OrgLinearDays(const COrgDateTime& date);
// The same in whole seconds, rounded. Rules compare times in seconds: two routes to the same
// minute (a start less its lead, a clock reading) may differ in the last bit of a double.
// A value that is not a time at all gives the largest number: it never comes.
qint64 OrgLinearSeconds(const COrgDateTime& date);
// The OLE date of a point on that line (status valid).
COrgDateTime OrgFromLinearDays(double linearDays);
// date plus days (negative to go back); keeps the status of an invalid or null date.
COrgDateTime OrgAddDays(const COrgDateTime& date, double days);
COrgDateTime OrgAddMinutes(const COrgDateTime& date, qint64 minutes);
// Ordering of two valid dates as times, not as raw values.
bool OrgDateBefore(const COrgDateTime& a, const COrgDateTime& b);

// The calendar day number of a date (days since 1899-12-30), the time of day rounded to the
// second as GetFields rounds it; false for a date without calendar fields.
bool OrgDayNumber(const COrgDateTime& date, qint64& day);
// A day number at the given time of day.
COrgDateTime OrgDayAt(qint64 day, int hour = 0, int minute = 0, int second = 0);

// The clock's local time, cut to whole seconds (read it once per scan).
COrgDateTime OrgNowWholeSeconds();
