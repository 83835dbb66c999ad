#include "schedule/repetition.h"

#include "base/date_math.h"
#include "store/item.h"

namespace {
// Weekday names by the calendar's day of week, Sunday first.
const char* const kWeekdayBySundayFirst[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

qint64 MonthDay(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatMonthDay);
    return var ? var->GetInt64() : 1;
}

QString Weekdays(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatWeekdays);
    return var ? var->GetString() : QString();
}

// The rule for a task already known to repeat.
bool OccursAsRepeating(const COrgItem& item, const COrgOccurrenceDay& day) {
    if (!day.IsValid())
        return false;
    COrgDateFields start;
    if (!item.GetTaskStart().GetFields(start))
        return false;
    // The occurrence on that day has the start's time of day, so "before the first occurrence"
    // is a comparison of calendar days. Comparing the rebuilt time with the stored start instead
    // would lose the start day itself whenever the start carries a fraction of a second.
    const qint64 days = day.DayNumber() - OrgDaysFromCivil(start.year, start.month, start.day);
    if (days < 0)
        return false;

    // The type in any letter case (compared without making a lower-case copy per item).
    const QString type = OrgRepeatType(item);
    const auto is = [&type](const QString& name) { return type.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(kOrgRepeatNone))
        return false;
    // A negative count works like its absolute value (only a zero remainder counts); a zero count
    // never occurs. 64 bits so that seven times a large count cannot overflow.
    const qint64 count = OrgRepeatCount(item);
    if (is(kOrgRepeatDays))
        return count != 0 && days % count == 0;
    if (is(kOrgRepeatWeeks))
        return count != 0 && days % (7 * count) == 0;
    if (is(kOrgRepeatYears)) {
        const COrgDateFields& d = day.Fields();
        return count != 0 && d.day == start.day && d.month == start.month &&
               (static_cast<qint64>(d.year) - start.year) % count == 0;
    }
    if (is(kOrgRepeatWeekly))
        return Weekdays(item).contains(QLatin1String(kWeekdayBySundayFirst[day.Fields().dayOfWeek]));
    if (is(kOrgRepeatMonthly))
        return day.Fields().day == MonthDay(item);
    return false;
}
} // namespace

bool OrgIsRepeating(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatActive);
    return var && var->GetInt64() == 1;
}

qint32 OrgRepeatCount(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatCount);
    return var ? var->GetInt32() : 1;
}

QString OrgRepeatType(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatType);
    return var ? var->GetString() : kOrgRepeatDays;
}

COrgOccurrenceDay::COrgOccurrenceDay(const COrgDateTime& date) {
    m_valid = date.GetFields(m_fields);
    if (m_valid)
        m_day = OrgDaysFromCivil(m_fields.year, m_fields.month, m_fields.day);
}

COrgRepetitionRule::COrgRepetitionRule(const COrgItem& task) {
    m_repeating = OrgIsRepeating(task);
    if (!m_repeating)
        return;
    m_hasStart = task.GetTaskStart().GetFields(m_start);
    if (m_hasStart)
        m_startDay = OrgDaysFromCivil(m_start.year, m_start.month, m_start.day);
    const QString type = OrgRepeatType(task);
    const auto is = [&type](const QString& name) { return type.compare(name, Qt::CaseInsensitive) == 0; };
    m_count = OrgRepeatCount(task);
    if (is(kOrgRepeatDays)) {
        m_kind = Days;
    } else if (is(kOrgRepeatWeeks)) {
        m_kind = Weeks;
    } else if (is(kOrgRepeatYears)) {
        m_kind = Years;
    } else if (is(kOrgRepeatWeekly)) {
        m_kind = Weekly;
        const QString days = Weekdays(task);
        for (int dayOfWeek = 0; dayOfWeek < 7; ++dayOfWeek) {
            if (days.contains(QLatin1String(kWeekdayBySundayFirst[dayOfWeek])))
                m_weekdays |= 1u << dayOfWeek;
        }
    } else if (is(kOrgRepeatMonthly)) {
        m_kind = Monthly;
        m_monthDay = MonthDay(task);
    }
}

bool COrgRepetitionRule::OccursOn(const COrgOccurrenceDay& day) const {
    if (!m_repeating || !m_hasStart || !day.IsValid())
        return false;
    const qint64 days = day.DayNumber() - m_startDay;
    if (days < 0)
        return false;
    const COrgDateFields& d = day.Fields();
    switch (m_kind) {
    case Days:
        return m_count != 0 && days % m_count == 0;
    case Weeks:
        return m_count != 0 && days % (7 * m_count) == 0;
    case Years:
        return m_count != 0 && d.day == m_start.day && d.month == m_start.month &&
               (static_cast<qint64>(d.year) - m_start.year) % m_count == 0;
    case Weekly:
        return (m_weekdays >> d.dayOfWeek) & 1u;
    case Monthly:
        return d.day == m_monthDay;
    default:
        return false;
    }
}

bool OrgOccursOnDate(const COrgItem& item, const COrgDateTime& date) {
    return OrgOccursOnDate(item, COrgOccurrenceDay(date));
}

bool OrgOccursOnDate(const COrgItem& item, const COrgOccurrenceDay& day) {
    return OrgIsRepeating(item) && OccursAsRepeating(item, day);
}

bool OrgOccursOnDay(const COrgItem& item, const COrgDateTime& date, bool includeRepetitions) {
    return OrgOccursOnDay(item, COrgOccurrenceDay(date), includeRepetitions);
}

bool OrgOccursOnDay(const COrgItem& item, const COrgOccurrenceDay& day, bool includeRepetitions) {
    if (OrgIsRepeating(item))
        return includeRepetitions && OccursAsRepeating(item, day);
    qint64 startDay = 0;
    return day.IsValid() && OrgDayNumber(item.GetTaskStart(), startDay) && startDay == day.DayNumber();
}

void OrgGetOccurrenceTimes(const COrgItem& item, const COrgDateTime& date, bool forOccurrence,
                           COrgDateTime& start, COrgDateTime& end) {
    start = item.GetTaskStart();
    end = item.GetTaskEnd();
    if (!forOccurrence || !OrgIsRepeating(item))
        return;
    COrgDateFields at;
    qint64 day = 0;
    if (!start.GetFields(at) || !OrgDayNumber(date, day))
        return;
    const double duration = OrgLinearDays(end) - OrgLinearDays(start);
    start = OrgDayAt(day, at.hour, at.minute, at.second);
    end = OrgAddDays(start, duration);
}

QString OrgRepetitionSummary(const COrgItem& task, bool repeatingChecked) {
    if (!repeatingChecked)
        return QString();
    const QString type = OrgRepeatType(task);
    if (type == kOrgRepeatDays || type == kOrgRepeatWeeks || type == kOrgRepeatYears)
        return QStringLiteral("Repeating: active. Every %1 %2...").arg(OrgRepeatCount(task)).arg(type);
    if (type == kOrgRepeatWeekly) {
        QString days = Weekdays(task);
        const auto trimmable = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char(' '); };
        qsizetype first = 0;
        qsizetype last = days.size();
        while (first < last && trimmable(days[first]))
            ++first;
        while (last > first && trimmable(days[last - 1]))
            --last;
        return QStringLiteral("Repeating: active. Weekly (") + days.mid(first, last - first) +
               QStringLiteral(").");
    }
    if (type == kOrgRepeatMonthly)
        return QStringLiteral("Repeating: active. Every %1 day of month.").arg(MonthDay(task));
    return QString();
}
