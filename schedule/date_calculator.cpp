/*
 * Period arithmetic on COrgDateTime, plus a readable span between two dates. Minutes and hours go
 * through OrgAddMinutes, and days and weeks through OrgAddDays. Months and years are worked on the
 * broken-down fields, with the day clamped to the target month. Each path first bounds the count
 * by kMaxSpanDays, and the result is invalid when the input date, the bound or the rebuilt date
 * fails.
 */
#include "schedule/date_calculator.h"

#include "base/date_math.h"

#include <QDate>
#include <cstdlib>

namespace {
// Beyond this many days either way the calendar conversion has nothing to give.
constexpr qint64 kMaxSpanDays = 3650000;

// The singular is chosen only for exactly 1, so 0 reads "0 days".
QString Plural(qint64 count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}
} // namespace

COrgDateTime OrgAddPeriod(const COrgDateTime& date, qint64 count, EOrgPeriodUnit unit) {
    const COrgDateTime invalid(0.0, COrgDateTime::Invalid);
    if (!date.IsValid())
        return invalid;
    switch (unit) {
    case EOrgPeriodUnit::Minutes:
    case EOrgPeriodUnit::Hours: {
        const qint64 minutes = unit == EOrgPeriodUnit::Hours ? count * 60 : count;
        if (std::llabs(minutes) > kMaxSpanDays * 1440)
            return invalid;
        return OrgAddMinutes(date, minutes);
    }
    case EOrgPeriodUnit::Days:
    case EOrgPeriodUnit::Weeks: {
        const qint64 days = unit == EOrgPeriodUnit::Weeks ? count * 7 : count;
        if (std::llabs(days) > kMaxSpanDays)
            return invalid;
        return OrgAddDays(date, static_cast<double>(days));
    }
    case EOrgPeriodUnit::Months:
    case EOrgPeriodUnit::Years: {
        const qint64 months = unit == EOrgPeriodUnit::Years ? count * 12 : count;
        // The bound is kMaxSpanDays/28 months, the count that fits in that many days at the
        // shortest month length.
        if (std::llabs(months) > kMaxSpanDays / 28)
            return invalid;
        COrgDateFields f;
        if (!date.GetFields(f))
            return invalid;
        // Months are counted from year 0 in one index, so carrying across years is plain
        // arithmetic. 2023 November is 2023*12+10 = 24286; plus 3 gives 24289, which is year 2024,
        // month 2.
        const qint64 index = static_cast<qint64>(f.year) * 12 + (f.month - 1) + months;
        // This is floor division, also for negative indexes: index -1 gives year -1 and month 12,
        // where a plain / would give year 0.
        const int year = static_cast<int>(index >= 0 ? index / 12 : -((-index + 11) / 12));
        const int month = static_cast<int>(index - static_cast<qint64>(year) * 12) + 1;
        // The day is clamped to the target month's length, so 31 May plus one month is 30 June.
        const int day = std::min(f.day, QDate(year, month, 1).daysInMonth());
        // A result that FromFields cannot build is reported as invalid too.
        const COrgDateTime moved = COrgDateTime::FromFields(year, month, day, f.hour, f.minute, f.second);
        return moved.IsValid() ? moved : invalid;
    }
    }
    return invalid;
}

QString OrgPeriodBetweenText(const COrgDateTime& from, const COrgDateTime& to) {
    if (!from.IsValid() || !to.IsValid())
        return QString();
    // The span is worked in whole seconds. Hours and minutes are what remains past whole days, and
    // leftover seconds are dropped: 90061 seconds reads "1 day, 1 hour 1 minute".
    qint64 seconds = OrgLinearSeconds(to) - OrgLinearSeconds(from);
    const bool negative = seconds < 0;
    seconds = std::llabs(seconds);
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    QString text = Plural(days, "day", "days");
    // The week breakdown is added only from 7 days up.
    if (days >= 7)
        text += QStringLiteral(" (") + Plural(days / 7, "week", "weeks") + QStringLiteral(" and ") +
                Plural(days % 7, "day", "days") + QLatin1Char(')');
    // Hours and minutes are shown together when either is nonzero, so exactly one hour reads "0
    // days, 1 hour 0 minutes".
    if (hours || minutes)
        text += QStringLiteral(", ") + Plural(hours, "hour", "hours") + QLatin1Char(' ') +
                Plural(minutes, "minute", "minutes");
    return negative ? QLatin1Char('-') + text : text;
}
