#pragma once
// How a task repeats. A repeating task is stored once, with its first start and end; every view
// and the reminders ask day by day whether it occurs and at which times. The rule lives in the
// task's variables (below), so the file format never changed for it.

#include "base/date_time.h"

#include <QString>

class COrgItem;

inline const QString kOrgVarRepeatActive = QStringLiteral("task_repeating_n_active");
inline const QString kOrgVarRepeatType = QStringLiteral("task_repeating_s_type");
inline const QString kOrgVarRepeatCount = QStringLiteral("task_repeating_n_count");
inline const QString kOrgVarRepeatWeekdays = QStringLiteral("task_repeating_s_weekdays");
inline const QString kOrgVarRepeatMonthDay = QStringLiteral("task_repeating_n_monthday");

// The type texts the editors write (always in this lower-case spelling).
inline const QString kOrgRepeatDays = QStringLiteral("day(s)");
inline const QString kOrgRepeatWeeks = QStringLiteral("week(s)");
inline const QString kOrgRepeatYears = QStringLiteral("year(s)");
inline const QString kOrgRepeatWeekly = QStringLiteral("weekly");
inline const QString kOrgRepeatMonthly = QStringLiteral("monthly");
inline const QString kOrgRepeatNone = QStringLiteral("none");

// Three-letter weekday names, Monday first, as the weekdays variable spells them (each followed
// by a comma there).
inline constexpr const char* kOrgRepeatWeekdayNames[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// Only an active value of exactly 1 makes a task repeat.
bool OrgIsRepeating(const COrgItem& item);

// A calendar day with its fields worked out once, for callers that ask many items about the
// same day (the reminder scan, the calendar, the month view).
class COrgOccurrenceDay {
public:
    explicit COrgOccurrenceDay(const COrgDateTime& date);
    bool IsValid() const { return m_valid; }
    qint64 DayNumber() const { return m_day; }
    const COrgDateFields& Fields() const { return m_fields; }

private:
    COrgDateFields m_fields;
    qint64 m_day = 0;
    bool m_valid = false;
};

// Whether a repeating task has an occurrence on the calendar day of date (its time is ignored).
// False for a task that does not repeat and for any day before the first occurrence.
bool OrgOccursOnDate(const COrgItem& item, const COrgDateTime& date);
bool OrgOccursOnDate(const COrgItem& item, const COrgOccurrenceDay& day);

// A task's repetition read once from its variables, for callers that ask about many days in a
// row (the calendar views, the bold days): the answers of OrgOccursOnDate without looking the
// variables up again for every day.
class COrgRepetitionRule {
public:
    COrgRepetitionRule() = default; // a task that does not repeat
    explicit COrgRepetitionRule(const COrgItem& task);
    // OrgIsRepeating of the task.
    bool IsRepeating() const { return m_repeating; }
    // OrgOccursOnDate of the task for that day.
    bool OccursOn(const COrgOccurrenceDay& day) const;

private:
    friend struct SOrgTaskFacts;
    // Read from the variables, not from the cache that holds rules.
    static COrgRepetitionRule Decode(const COrgItem& task);

    enum EKind : quint8 { Never, Days, Weeks, Years, Weekly, Monthly };
    bool m_repeating = false;
    bool m_hasStart = false;
    EKind m_kind = Never;
    quint8 m_weekdays = 0; // bit n for day of week n, Sunday = 0
    qint32 m_count = 1;
    qint8 m_monthDay = 1; // 0 when the stored day can match no day of a month
    qint8 m_startMonth = 0;
    qint8 m_startDayOfMonth = 0;
    qint16 m_startYear = 0;
    qint32 m_startDay = 0; // day number of the start
};

// What the reminder scan and the calendar read of a task on every pass, decoded from its
// variables and its start once and kept on the item (COrgItem::ScheduleSlot) until either
// changes.
struct SOrgTaskFacts {
    quint64 varsVersion = 0;
    double startValue = 0.0;
    qint64 reminderSeconds = 0; // the computed reminder time (OrgGetReminderTime), in seconds
    qint64 atSeconds = 0;       // reminder_d_at, when it is a double
    qint64 startDayNumber = 0;  // OrgDayNumber of the start, when hasStartDay
    COrgRepetitionRule rule;
    quint8 startStatus = 0;
    bool filled = false;
    bool reminderOn = false; // OrgIsReminderOn
    bool hasReminderTime = false;
    bool hasStartDay = false;
    enum EAt : quint8 { AtNone, AtWrongType, AtTime } at = AtNone;

    static SOrgTaskFacts Decode(const COrgItem& task);
};
// The facts of a task: those kept on the item while they still belong to its variables and start,
// else decoded now and kept.
SOrgTaskFacts OrgTaskFacts(const COrgItem& task);

// Whether the task is shown on that day: a task that does not repeat on its start day only (not on
// the later days it spans); a repeating one only when repetitions are asked for and it occurs.
bool OrgOccursOnDay(const COrgItem& item, const COrgDateTime& date, bool includeRepetitions);
bool OrgOccursOnDay(const COrgItem& item, const COrgOccurrenceDay& day, bool includeRepetitions);

// Start and end as shown on a day: the stored ones, or, for an occurrence of a repeating task,
// that day at the start's time of day and the stored duration after it (so an occurrence may
// end on a later day).
void OrgGetOccurrenceTimes(const COrgItem& item, const COrgDateTime& date, bool forOccurrence,
                           COrgDateTime& start, COrgDateTime& end);

// The task editor's one-line summary under "&Repeating task"; empty while the box is unchecked.
// Unlike the occurrence rule it knows only the lower-case type spellings the editors write.
QString OrgRepetitionSummary(const COrgItem& task, bool repeatingChecked);

// The count as the rule reads it: the low 32 bits, signed; 1 when missing.
qint32 OrgRepeatCount(const COrgItem& item);
// The type text as stored; "day(s)" when missing.
QString OrgRepeatType(const COrgItem& item);
