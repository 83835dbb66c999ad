#include "base/date_math.h"

#include <cmath>
#include <limits>

double OrgLinearDays(const COrgDateTime& date) {
    const double value = date.GetDouble();
    if (value >= 0.0)
        return value;
    const double day = std::trunc(value);
    return day + std::fabs(value - day);
}

qint64 OrgLinearSeconds(const COrgDateTime& date) {
    // A damaged value (not a number, or far beyond the calendar) lies at the end of time, so a
    // reminder or an expiry read from it never comes.
    const double seconds = OrgLinearDays(date) * 86400.0;
    constexpr double kLimit = 4.0e18;
    if (!(seconds > -kLimit && seconds < kLimit))
        return std::numeric_limits<qint64>::max();
    return std::llround(seconds);
}

COrgDateTime OrgFromLinearDays(double linearDays) {
    if (linearDays >= 0.0)
        return COrgDateTime(linearDays);
    const double day = std::floor(linearDays);
    // 06:00 of day -1 is written -1.25.
    return COrgDateTime(day - (linearDays - day));
}

COrgDateTime OrgAddDays(const COrgDateTime& date, double days) {
    if (!date.IsValid())
        return date;
    return OrgFromLinearDays(OrgLinearDays(date) + days);
}

COrgDateTime OrgAddMinutes(const COrgDateTime& date, qint64 minutes) {
    return OrgAddDays(date, static_cast<double>(minutes) / 1440.0);
}

bool OrgDateBefore(const COrgDateTime& a, const COrgDateTime& b) {
    return OrgLinearDays(a) < OrgLinearDays(b);
}

bool OrgDayNumber(const COrgDateTime& date, qint64& day) {
    COrgDateFields f;
    if (!date.GetFields(f))
        return false;
    day = OrgDaysFromCivil(f.year, f.month, f.day);
    return true;
}

COrgDateTime OrgDayAt(qint64 day, int hour, int minute, int second) {
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return COrgDateTime(day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time);
}

COrgDateTime OrgNowWholeSeconds() {
    const COrgDateTime now = COrgDateTime::Now();
    if (!now.IsValid())
        return now;
    // Cut, not rounded: 09:44:59.7 is still before 09:45. The small allowance keeps an exact
    // second that the double holds a hair below it.
    const double seconds = std::floor(OrgLinearDays(now) * 86400.0 + 1e-4);
    const qint64 whole = static_cast<qint64>(seconds);
    const qint64 day = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    const qint64 secondOfDay = whole - day * 86400;
    return OrgDayAt(day, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                    static_cast<int>(secondOfDay % 60));
}
