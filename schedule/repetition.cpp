/*
 * Decodes a task's repetition and reminder variables into a compact, trivially copyable
 * SOrgTaskFacts and caches it in the item's schedule slot. Occurrence questions are then answered
 * from that cache. OrgTaskFacts is the single entry point: it reuses the cached bytes while the
 * variables' version, the start's status and the start's exact bits all match, and decodes afresh
 * otherwise, so any change to them refreshes the cache with no explicit call.
 * COrgRepetitionRule::OccursOn compares calendar day numbers from COrgOccurrenceDay with the
 * decoded start day. OrgGetOccurrenceTimes moves a repeating task's start and end onto a given
 * day.
 */
#include "schedule/repetition.h"

#include "base/date_math.h"
#include "schedule/reminders.h"
#include "store/item.h"

#include <cstring>
#include <type_traits>

namespace {
// Weekday names by the calendar's day of week, Sunday first.
const char* const kWeekdayBySundayFirst[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// A missing month-day variable means the 1st.
qint64 MonthDay(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatMonthDay);
    return var ? var->GetInt64() : 1;
}

QString Weekdays(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatWeekdays);
    return var ? var->GetString() : QString();
}

// Only the value 1 marks a task as repeating.
bool IsRepeatingByVariables(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatActive);
    return var && var->GetInt64() == 1;
}

// Both checks guard the memcpy of the facts into and out of the raw slot bytes.
static_assert(std::is_trivially_copyable_v<SOrgTaskFacts>);
static_assert(sizeof(SOrgTaskFacts) <= sizeof(COrgItem::CScheduleSlot));
} // namespace

bool OrgIsRepeating(const COrgItem& item) {
    return OrgTaskFacts(item).rule.IsRepeating();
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
    // An invalid date leaves the day invalid, and OccursOn then returns false for it.
    m_valid = date.GetFields(m_fields);
    if (m_valid)
        m_day = OrgDaysFromCivil(m_fields.year, m_fields.month, m_fields.day);
}

COrgRepetitionRule::COrgRepetitionRule(const COrgItem& task) : COrgRepetitionRule(OrgTaskFacts(task).rule) {}

COrgRepetitionRule COrgRepetitionRule::Decode(const COrgItem& task) {
    COrgRepetitionRule rule;
    // A task that does not repeat gets the default rule without its other variables being read.
    rule.m_repeating = IsRepeatingByVariables(task);
    if (!rule.m_repeating)
        return rule;
    COrgDateFields start;
    // Without a valid start, OccursOn is false on every day.
    rule.m_hasStart = task.GetTaskStart().GetFields(start);
    if (rule.m_hasStart) {
        // Calendar fields exist for the years 100 to 9999 only, so these fit.
        rule.m_startDay = static_cast<qint32>(OrgDaysFromCivil(start.year, start.month, start.day));
        rule.m_startYear = static_cast<qint16>(start.year);
        rule.m_startMonth = static_cast<qint8>(start.month);
        rule.m_startDayOfMonth = static_cast<qint8>(start.day);
    }
    // The type in any letter case (compared without making a lower-case copy per item).
    const QString type = OrgRepeatType(task);
    const auto is = [&type](const QString& name) { return type.compare(name, Qt::CaseInsensitive) == 0; };
    rule.m_count = OrgRepeatCount(task);
    if (is(kOrgRepeatDays)) {
        rule.m_kind = Days;
    } else if (is(kOrgRepeatWeeks)) {
        rule.m_kind = Weeks;
    } else if (is(kOrgRepeatYears)) {
        rule.m_kind = Years;
    } else if (is(kOrgRepeatWeekly)) {
        rule.m_kind = Weekly;
        // Each name anywhere in the text, without the comma.
        const QString days = Weekdays(task);
        // Names are matched as lower-case substrings, so "mon, wed" sets bits 1 and 3. Bit i
        // stands for dayOfWeek i, counting Sunday as 0, which is what the shift in OccursOn relies
        // on.
        for (int dayOfWeek = 0; dayOfWeek < 7; ++dayOfWeek) {
            if (days.contains(QLatin1String(kWeekdayBySundayFirst[dayOfWeek])))
                rule.m_weekdays |= static_cast<quint8>(1u << dayOfWeek);
        }
    } else if (is(kOrgRepeatMonthly)) {
        rule.m_kind = Monthly;
        const qint64 monthDay = MonthDay(task);
        // An out-of-range value is stored as 0, which no calendar day equals, so that task never
        // occurs. A value of 31 occurs only in months with 31 days.
        rule.m_monthDay = monthDay >= 1 && monthDay <= 31 ? static_cast<qint8>(monthDay) : 0;
    }
    return rule;
}

bool COrgRepetitionRule::OccursOn(const COrgOccurrenceDay& day) const {
    if (!m_repeating || !m_hasStart || !day.IsValid())
        return false;
    // The occurrence on that day has the start's time of day, so "before the first occurrence"
    // is a comparison of calendar days. Comparing the rebuilt time with the stored start instead
    // would lose the start day itself whenever the start carries a fraction of a second.
    const qint64 days = day.DayNumber() - m_startDay;
    // No day before the start day occurs.
    if (days < 0)
        return false;
    // A negative count works like its absolute value (only a zero remainder counts); a zero count
    // never occurs. 64 bits so that seven times a large count cannot overflow.
    const qint64 count = m_count;
    const COrgDateFields& d = day.Fields();
    switch (m_kind) {
    case Days:
        // For example, a start on day 100 with count 5 occurs on day 110, since 10 % 5 == 0. With
        // count -5 the remainder is also 0.
        return count != 0 && days % count == 0;
    case Weeks:
        // A count of 2 occurs every 14 days from the start.
        return count != 0 && days % (7 * count) == 0;
    case Years:
        // A start on the 29th of February occurs only in years that have that day and whose
        // distance from the start year is a multiple of the count.
        return count != 0 && d.day == m_startDayOfMonth && d.month == m_startMonth &&
               (static_cast<qint64>(d.year) - m_startYear) % count == 0;
    case Weekly:
        // Weekly and Monthly ignore the count, though they still occur only from the start day on.
        return (m_weekdays >> d.dayOfWeek) & 1u;
    case Monthly:
        return d.day == m_monthDay;
    default:
        return false;
    }
}

SOrgTaskFacts SOrgTaskFacts::Decode(const COrgItem& task) {
    SOrgTaskFacts facts;
    const COrgDateTime& start = task.GetTaskStart();
    // Version, status and start bits are the key that OrgTaskFacts checks before it reuses the
    // cache.
    facts.varsVersion = task.Vars().Version();
    facts.startValue = start.GetDouble();
    facts.startStatus = static_cast<quint8>(start.GetStatus());
    facts.filled = true;
    facts.rule = COrgRepetitionRule::Decode(task);
    // startDayNumber is what OrgOccursOnDay compares for a task that does not repeat.
    facts.hasStartDay = OrgDayNumber(start, facts.startDayNumber);
    facts.reminderOn = OrgIsReminderOn(task);
    COrgDateTime time;
    facts.hasReminderTime = OrgGetReminderTime(task, time);
    if (facts.hasReminderTime)
        facts.reminderSeconds = OrgLinearSeconds(time);
    if (const COrgVar* at = task.Vars().Find(kOrgVarReminderAt)) {
        // A postponement stored as another type is marked so that the due check traces it and
        // treats it as not due.
        facts.at = at->GetType() == OrgVarDouble ? AtTime : AtWrongType;
        if (facts.at == AtTime)
            facts.atSeconds = OrgLinearSeconds(COrgDateTime(at->GetDouble()));
    }
    return facts;
}

SOrgTaskFacts OrgTaskFacts(const COrgItem& task) {
    // The slot is written even through a const item, so any read can fill the cache.
    COrgItem::CScheduleSlot& slot = task.ScheduleSlot();
    SOrgTaskFacts facts;
    std::memcpy(static_cast<void*>(&facts), slot.data(), sizeof facts);
    const COrgDateTime& start = task.GetTaskStart();
    const double startValue = start.GetDouble();
    // The start by its bits: a value that differs in the last bit may fall on another second.
    if (facts.filled && facts.varsVersion == task.Vars().Version() &&
        facts.startStatus == static_cast<quint8>(start.GetStatus()) &&
        std::memcmp(&facts.startValue, &startValue, sizeof startValue) == 0)
        return facts;
    // On any mismatch the facts are decoded again and stored back for the next call.
    facts = SOrgTaskFacts::Decode(task);
    std::memcpy(slot.data(), &facts, sizeof facts);
    return facts;
}

bool OrgOccursOnDate(const COrgItem& item, const COrgDateTime& date) {
    return OrgOccursOnDate(item, COrgOccurrenceDay(date));
}

bool OrgOccursOnDate(const COrgItem& item, const COrgOccurrenceDay& day) {
    return OrgTaskFacts(item).rule.OccursOn(day);
}

bool OrgOccursOnDay(const COrgItem& item, const COrgDateTime& date, bool includeRepetitions) {
    return OrgOccursOnDay(item, COrgOccurrenceDay(date), includeRepetitions);
}

bool OrgOccursOnDay(const COrgItem& item, const COrgOccurrenceDay& day, bool includeRepetitions) {
    const SOrgTaskFacts facts = OrgTaskFacts(item);
    if (facts.rule.IsRepeating())
        return includeRepetitions && facts.rule.OccursOn(day);
    // A task that does not repeat occurs only on its start's calendar day, and never when that day
    // or its start is invalid.
    return day.IsValid() && facts.hasStartDay && facts.startDayNumber == day.DayNumber();
}

void OrgGetOccurrenceTimes(const COrgItem& item, const COrgDateTime& date, bool forOccurrence,
                           COrgDateTime& start, COrgDateTime& end) {
    start = item.GetTaskStart();
    end = item.GetTaskEnd();
    // When forOccurrence is false or the task does not repeat, the stored start and end are
    // returned unchanged.
    if (!forOccurrence || !OrgIsRepeating(item))
        return;
    COrgDateFields at;
    qint64 day = 0;
    // An invalid start or date also leaves the stored times unchanged.
    if (!start.GetFields(at) || !OrgDayNumber(date, day))
        return;
    // The duration is kept in fractional days: a start at 09:00 and an end at 10:30 give 0.0625,
    // so the moved end is again 1.5 hours after the moved start.
    const double duration = OrgLinearDays(end) - OrgLinearDays(start);
    start = OrgDayAt(day, at.hour, at.minute, at.second);
    end = OrgAddDays(start, duration);
}

QString OrgRepetitionSummary(const COrgItem& task, bool repeatingChecked) {
    if (!repeatingChecked)
        return QString();
    const QString type = OrgRepeatType(task);
    // The type is compared exactly here, unlike in Decode, so a type in another letter case gives
    // an empty summary.
    if (type == kOrgRepeatDays || type == kOrgRepeatWeeks || type == kOrgRepeatYears)
        return QStringLiteral("Repeating: active. Every %1 %2...").arg(OrgRepeatCount(task)).arg(type);
    if (type == kOrgRepeatWeekly) {
        QString days = Weekdays(task);
        const auto trimmable = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char(' '); };
        qsizetype first = 0;
        qsizetype last = days.size();
        // Trims commas and spaces at both ends only: ", mon, wed," becomes "mon, wed".
        while (first < last && trimmable(days[first]))
            ++first;
        while (last > first && trimmable(days[last - 1]))
            --last;
        return QStringLiteral("Repeating: active. Weekly (") + days.mid(first, last - first) +
               QStringLiteral(").");
    }
    if (type == kOrgRepeatMonthly)
        return QStringLiteral("Repeating: active. Every %1 day of month.").arg(MonthDay(task));
    // An unrecognised type gives no summary.
    return QString();
}
