// The repetition and reminder facts kept on each task (OrgTaskFacts) against the straightforward
// rules that read the variables on every question, which stay here as the reference: on
// generated tasks with odd values as well as the editors' ones, and after every kind of change.
#include "base/date_math.h"
#include "schedule/schedule_fixtures.h"
#include "store/archive.h"
#include "store/item_compare.h"
#include "support/sequence.h"
#include "views/calendar_boxes.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// --- The reference: the rules as they read the variables on every question --------------------

const char* const kSundayFirst[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Only an active value of exactly 1 counts; 0, 2, -1 or a missing variable mean the task does not
// repeat.
bool RefIsRepeating(const COrgItem& item) {
    const COrgVar* var = item.Vars().Find(kOrgVarRepeatActive);
    return var && var->GetInt64() == 1;
}

// The reference rule. It is false for an invalid day or an unreadable start, and for any day
// before the start's calendar date. Type names are compared in any letter case, and an unknown
// type occurs on no day.
bool RefOccursAsRepeating(const COrgItem& item, const COrgOccurrenceDay& day) {
    if (!day.IsValid())
        return false;
    COrgDateFields start;
    if (!item.GetTaskStart().GetFields(start))
        return false;
    // The difference is in whole calendar days, so a start at 18:00 still occurs at 00:00 on later
    // matching days.
    const qint64 days = day.DayNumber() - OrgDaysFromCivil(start.year, start.month, start.day);
    if (days < 0)
        return false;
    const QString type = OrgRepeatType(item);
    const auto is = [&type](const QString& name) { return type.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(kOrgRepeatNone))
        return false;
    const qint64 count = OrgRepeatCount(item);
    // A count of 0 never occurs. For a count of 3 the matching offsets are 0, 3, 6 and so on; a
    // negative count matches the same offsets, since the remainder follows the dividend's sign.
    if (is(kOrgRepeatDays))
        return count != 0 && days % count == 0;
    if (is(kOrgRepeatWeeks))
        return count != 0 && days % (7 * count) == 0;
    // Day and month must equal the start's, so a 29 February start occurs only in years that have
    // that date.
    if (is(kOrgRepeatYears)) {
        const COrgDateFields& d = day.Fields();
        return count != 0 && d.day == start.day && d.month == start.month &&
               (static_cast<qint64>(d.year) - start.year) % count == 0;
    }
    // The count and the start's weekday are ignored. The three-letter name from the Sunday-first
    // table is searched for case-sensitively, so "MON,tue," does not match Mondays and "xsunx"
    // matches Sundays.
    if (is(kOrgRepeatWeekly)) {
        const COrgVar* var = item.Vars().Find(kOrgVarRepeatWeekdays);
        const QString weekdays = var ? var->GetString() : QString();
        return weekdays.contains(QLatin1String(kSundayFirst[day.Fields().dayOfWeek]));
    }
    // A missing month day means the 1st. The stored int64 is compared as it is, so 0, 45, -1 and
    // 2^32+10 match no day.
    if (is(kOrgRepeatMonthly)) {
        const COrgVar* var = item.Vars().Find(kOrgVarRepeatMonthDay);
        return day.Fields().day == (var ? var->GetInt64() : 1);
    }
    return false;
}

// False for any task that does not repeat, even on its start date.
bool RefOccursOnDate(const COrgItem& item, const COrgOccurrenceDay& day) {
    return RefIsRepeating(item) && RefOccursAsRepeating(item, day);
}

// A plain task occurs only on its start date. A repeating one occurs only when repetitions are
// included.
bool RefOccursOnDay(const COrgItem& item, const COrgOccurrenceDay& day, bool includeRepetitions) {
    if (RefIsRepeating(item))
        return includeRepetitions && RefOccursAsRepeating(item, day);
    qint64 startDay = 0;
    return day.IsValid() && OrgDayNumber(item.GetTaskStart(), startDay) && startDay == day.DayNumber();
}

// Due needs a task type, completion below 100 and a reminder switched on. A repeating task must
// also occur today and have reached its computed time, without a dismissal dated today. Any other
// task uses a double postponement when one exists, otherwise the computed time.
bool RefIsDue(const COrgItem& item, const COrgDateTime& now) {
    const COrgOccurrenceDay today(now);
    const qint64 nowSeconds = OrgLinearSeconds(now);
    if (item.GetType() != OrgItemTask || item.GetCompletion() >= 100 || !OrgIsReminderOn(item))
        return false;
    COrgDateTime time;
    if (RefIsRepeating(item)) {
        if (!RefOccursOnDate(item, today))
            return false;
        // The time comes from the stored start, not today's occurrence, so once the task occurs
        // today it is usually already past.
        if (!OrgGetReminderTime(item, time) || nowSeconds < OrgLinearSeconds(time))
            return false;
        // A dismissal counts only when its flag is nonzero, its date is valid and that date is
        // today.
        qint64 dismissed = 0;
        return !(item.GetReminderDismissed() != 0 && item.GetReminderDismissedAt().IsValid() &&
                 OrgDayNumber(item.GetReminderDismissedAt(), dismissed) && dismissed == today.DayNumber());
    }
    // Any postponement variable wins over the computed time; one that is not a double makes the
    // task never due.
    if (const COrgVar* at = item.Vars().Find(kOrgVarReminderAt)) {
        if (at->GetType() != OrgVarDouble)
            return false;
        time = COrgDateTime(at->GetDouble());
    } else if (!OrgGetReminderTime(item, time)) {
        return false;
    }
    return nowSeconds >= OrgLinearSeconds(time);
}

// --- Generated tasks ---------------------------------------------------------------------------

const COrgDateTime kBase = At(2024, 6, 10);

// A task with the variables the editors write, and now and then what only other programs or old
// files leave: types in other letter cases or unknown, zero, negative and oversized counts, month
// days no month has, a postponement of the wrong type, starts with fractions of seconds, invalid,
// null or before 1900.
COrgItem MakeTask(COrgTestSequence& rng, int i) {
    // A nullptr entry means the variable is left out.
    static const char* const kTypes[] = {"day(s)", "week(s)", "year(s)", "weekly", "monthly", "Weekly",
                                         "DAY(S)", "none",    "None",    "bogus",  nullptr};
    // (1<<40)+3 has 3 as its low 32 bits, since 2^40 is a multiple of 2^32.
    static const qint64 kCounts[] = {1, 1, 2, 3, 7, 0, -3, (qint64(1) << 40) + 3, -1};
    static const char* const kWeekdays[] = {"mon,thu,", "sat,sun,", "", "MON,tue,", "xsunx", "fri,"};
    // The low 32 bits of (1<<32)+10 are 10, but the full value matches no month day.
    static const qint64 kMonthDays[] = {1, 10, 15, 29, 31, 0, 45, -1, (qint64(1) << 32) + 10};
    static const char* const kReminders[] = {"popup", "Popup", "none", "NONE", "", "sound", nullptr};
    static const char* const kUnits[] = {"minutes", "Hours", "days", "weeks", nullptr};
    // Three of the six entries are 1, so about half of the tasks given an active value repeat.
    static const qint64 kActive[] = {1, 1, 1, 0, 2, -1};

    // The index becomes the first 8 hex digits, so each generated task has its own GUID.
    COrgItem task = Task(QStringLiteral("T%1").arg(i), kBase);
    task.SetGuid(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')));
    // The start falls between 250 days before and 249 days after kBase, on a 15-minute step (k/96
    // of a day).
    double start = kBase.GetDouble() + rng.Below(500) - 250 + rng.Below(96) / 96.0;
    if (rng.Below(10) == 0)
        start += 0.4 / 86400.0; // a fraction of a second
    COrgDateTime startDate(start);
    // Each of the three odd starts comes up once in 40 tasks.
    switch (rng.Below(40)) {
    case 0:
        startDate = COrgDateTime(start, COrgDateTime::Invalid);
        break;
    case 1:
        startDate = COrgDateTime(0.0, COrgDateTime::Null);
        break;
    case 2:
        startDate = COrgDateTime(-1.25); // 1899-12-29 06:00
        break;
    default:
        break;
    }
    task.SetTaskStart(startDate);
    // The end is taken from the raw number even when the start was made invalid or null: 0, 0.3,
    // 0.6, 0.9 or 1.2 days after it.
    task.SetTaskEnd(COrgDateTime(start + rng.Below(5) * 0.3));
    // About a quarter of the tasks are complete; the rest get 0 to 99.
    task.SetCompletion(rng.Below(4) == 0 ? 100 : rng.Below(100));
    task.SetPriority(rng.Below(101));
    COrgVarSet& vars = task.Vars();
    // Two thirds set the active variable, and one in twelve of those writes it as the string "1".
    if (rng.Below(3) != 0) {
        if (rng.Below(12) == 0)
            vars.SetString(kOrgVarRepeatActive, QStringLiteral("1"));
        else
            vars.SetInt64(kOrgVarRepeatActive, rng.Pick(kActive));
    }
    if (const char* type = rng.Pick(kTypes))
        vars.SetString(kOrgVarRepeatType, QString::fromLatin1(type));
    if (rng.Below(5) != 0)
        vars.SetInt64(kOrgVarRepeatCount, rng.Pick(kCounts));
    vars.SetString(kOrgVarRepeatWeekdays, QString::fromLatin1(rng.Pick(kWeekdays)));
    if (rng.Below(5) != 0)
        vars.SetInt64(kOrgVarRepeatMonthDay, rng.Pick(kMonthDays));
    if (const char* reminder = rng.Pick(kReminders))
        vars.SetString(kOrgVarReminderType, QString::fromLatin1(reminder));
    if (rng.Below(6) != 0)
        vars.SetInt64(kOrgVarReminderCount, rng.Below(4) == 0 ? -30 : rng.Below(3000));
    if (const char* units = rng.Pick(kUnits))
        vars.SetString(kOrgVarReminderUnits, QString::fromLatin1(units));
    // One in eight gets a double postponement between 100 quarter hours before and 99 after kBase;
    // another one in eight gets one stored as a string.
    switch (rng.Below(8)) {
    case 0:
        vars.SetDouble(kOrgVarReminderAt, kBase.GetDouble() + (rng.Below(200) - 100) / 96.0);
        break;
    case 1:
        vars.SetString(kOrgVarReminderAt, QStringLiteral("45000"));
        break;
    default:
        break;
    }
    if (rng.Below(6) == 0)
        task.SetReminderDismissal(1, COrgDateTime(kBase.GetDouble() + rng.Below(3) + 0.5));
    return task;
}

// Four questions are asked on each day. The last one passes a date rather than a
// COrgOccurrenceDay, so that overload must agree as well.
void ExpectSameOccurrences(const COrgItem& task, qint64 firstDay, int dayCount, const QString& what) {
    ASSERT_EQ(OrgIsRepeating(task), RefIsRepeating(task)) << what.toStdString();
    for (int i = 0; i < dayCount; ++i) {
        // The days are asked about at 13:05.
        const COrgDateTime date = OrgDayAt(firstDay + i, 13, 5);
        const COrgOccurrenceDay day(date);
        ASSERT_EQ(OrgOccursOnDate(task, day), RefOccursOnDate(task, day))
            << what.toStdString() << " day " << i;
        ASSERT_EQ(OrgOccursOnDay(task, day, true), RefOccursOnDay(task, day, true)) << what.toStdString();
        ASSERT_EQ(OrgOccursOnDay(task, day, false), RefOccursOnDay(task, day, false)) << what.toStdString();
        ASSERT_EQ(OrgOccursOnDay(task, date, true), RefOccursOnDay(task, day, true)) << what.toStdString();
    }
}

// The result of OrgDayNumber is not checked, since kBase is a valid date.
qint64 BaseDay() {
    qint64 day = 0;
    OrgDayNumber(kBase, day);
    return day;
}

// The appearances of a task over a range, worked out day by day with the reference rule: a task
// that does not repeat and spans several dates on each of them, any other task where it occurs.
std::vector<std::pair<int, QString>> RefAppearances(const COrgItem& task, qint64 first, int count) {
    std::vector<std::pair<int, QString>> result;
    COrgDateFields s;
    qint64 startDay = 0;
    qint64 endDay = 0;
    // An unreadable start or end leaves multiDay false, and the task then falls through to the
    // occurrence path.
    const bool multiDay = !RefIsRepeating(task) && task.GetTaskStart().GetFields(s) &&
                          OrgDayNumber(task.GetTaskStart(), startDay) &&
                          OrgDayNumber(task.GetTaskEnd(), endDay) && endDay != startDay;
    for (int i = 0; i < count; ++i) {
        const qint64 day = first + i;
        const COrgOccurrenceDay occurrenceDay(OrgDayAt(day));
        // Each date from the start date to the end date appears, with the start's clock time on
        // that date.
        if (multiDay) {
            if (day >= startDay && day <= endDay)
                result.push_back({i, Ymdhms(OrgDayAt(day, s.hour, s.minute, s.second))});
            continue;
        }
        if (!RefOccursOnDay(task, occurrenceDay, true))
            continue;
        COrgDateTime start;
        COrgDateTime end;
        // Start and end are recomputed for the occurrence, so the entry also checks the length
        // that is kept.
        OrgGetOccurrenceTimes(task, OrgDayAt(day), true, start, end);
        result.push_back({i, Ymdhms(start) + QLatin1Char('/') + Ymdhms(end)});
    }
    return result;
}

// Multi-day entries are formatted by their start alone and the others as start/end, which matches
// RefAppearances.
std::vector<std::pair<int, QString>> Appearances(const COrgItem& task, qint64 first, int count) {
    std::vector<std::pair<int, QString>> result;
    // dayIndex counts from the first day of the range, like i in the reference.
    OrgForEachTaskAppearance(task, COrgCalendarRange(first, count), [&](const SOrgTaskAppearance& a) {
        result.push_back(
            {a.dayIndex, a.multiDay ? Ymdhms(a.start) : Ymdhms(a.start) + QLatin1Char('/') + Ymdhms(a.end)});
    });
    return result;
}

} // namespace

TEST(TaskFacts, OccurrencesEqualTheRuleReadFromTheVariables) {
    // A fixed seed makes every run generate the same tasks.
    COrgTestSequence rng(18);
    for (int i = 0; i < 600; ++i) {
        const COrgItem task = MakeTask(rng, i);
        // Twice: decoded, then kept.
        ExpectSameOccurrences(task, BaseDay() - 280, 420, QStringLiteral("task %1").arg(i));
        ExpectSameOccurrences(task, BaseDay() - 280, 420, QStringLiteral("task %1 again").arg(i));
        // ASSERT inside the helper only returns from the helper; this stops the loop after the
        // first fatal failure.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(TaskFacts, CalendarAppearancesEqualTheDayByDayRule) {
    COrgTestSequence rng(1818);
    for (int i = 0; i < 400; ++i) {
        const COrgItem task = MakeTask(rng, i);
        // The range starts 20 to 119 days before kBase and is 1 to 42 days long.
        const qint64 first = BaseDay() - 20 - rng.Below(100);
        const int count = 1 + rng.Below(42);
        ASSERT_EQ(Appearances(task, first, count), RefAppearances(task, first, count)) << "task " << i;
    }
}

// 1500 generated tasks are checked at five moments, from 0.3 days before kBase to 2.51 days after.
// The expected list is built with the reference rule and sorted by org_priority, with true as the
// order flag.
TEST(TaskFacts, DueSetAndOrderEqualTheRuleReadFromTheVariables) {
    COrgTestSequence rng(4518);
    COrgDocument doc;
    for (int i = 0; i < 1500; ++i)
        doc.AddItem(MakeTask(rng, i));
    for (const double offset : {-0.3, 0.0, 0.37, 1.2, 2.51}) {
        const COrgDateTime now(kBase.GetDouble() + offset);
        std::vector<COrgItem*> expected;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            if (RefIsDue(doc.GetItemAt(i), now))
                expected.push_back(&doc.GetItemAt(i));
        }
        OrgSortItems(expected, QStringLiteral("org_priority"), true);
        std::vector<COrgItem*> due;
        OrgCollectDueReminders(now, due, &doc);
        // At least 11 tasks must be due at each moment, so the comparison is not made on
        // near-empty lists.
        EXPECT_GT(due.size(), 10u);
        EXPECT_EQ(due, expected) << "offset " << offset;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            ASSERT_EQ(OrgIsReminderDue(doc.GetItemAt(i), now), RefIsDue(doc.GetItemAt(i), now)) << i;
    }
}

// Every way a task's repetition, reminder or start can change is seen by the next question.
TEST(TaskFacts, AChangedTaskIsSeenAtOnce) {
    // Wednesday 12 June at 09:00. The task is daily from Monday at 09:30 with a 15-minute lead, so
    // before any change it occurs on both days and is due.
    const COrgDateTime now = At(2024, 6, 12, 9, 0);
    const COrgOccurrenceDay wednesday(now);
    const COrgOccurrenceDay thursday(At(2024, 6, 13));
    struct {
        const char* name;
        std::function<void(COrgItem&)> change;
    } cases[] = {
        {"type set", [](COrgItem& t) { t.Vars().SetString(kOrgVarRepeatType, QStringLiteral("weekly")); }},
        {"count set", [](COrgItem& t) { t.Vars().SetInt64(kOrgVarRepeatCount, 5); }},
        {"turned off", [](COrgItem& t) { t.Vars().SetInt64(kOrgVarRepeatActive, 0); }},
        {"removed", [](COrgItem& t) { t.Vars().Remove(kOrgVarRepeatActive); }},
        {"all removed", [](COrgItem& t) { t.Vars().RemoveAll(); }},
        {"written through Find", [](COrgItem& t) { t.Vars().Find(kOrgVarRepeatCount)->SetInt64(4); }},
        {"written through GetAt",
         [](COrgItem& t) {
             // This writes through a reference taken from GetAt rather than through a setter on
             // the set.
             t.Vars().GetAt(t.Vars().FindIndex(kOrgVarRepeatType)).SetString(QStringLiteral("none"));
         }},
        {"start moved", [](COrgItem& t) { t.SetTaskStart(At(2024, 6, 11, 8, 0)); }},
        {"start made invalid",
         [](COrgItem& t) {
             t.SetTaskStart(COrgDateTime(t.GetTaskStart().GetDouble(), COrgDateTime::Invalid));
         }},
        {"reminder off",
         [](COrgItem& t) { t.Vars().SetString(kOrgVarReminderType, QStringLiteral("NONE")); }},
        {"lead in days",
         [](COrgItem& t) { t.Vars().SetString(kOrgVarReminderUnits, QStringLiteral("days")); }},
        {"sets assigned",
         [](COrgItem& t) {
             COrgVarSet other;
             other.SetInt64(kOrgVarRepeatActive, 1);
             other.SetString(kOrgVarRepeatType, QStringLiteral("monthly"));
             other.SetInt64(kOrgVarRepeatMonthDay, 13);
             t.Vars() = other;
         }},
        {"item assigned",
         [](COrgItem& t) {
             COrgItem other = t;
             other.Vars().SetInt64(kOrgVarRepeatCount, 7);
             // The copy's facts are decoded before assignment, so the assignment must bring the
             // copy's state across.
             OrgTaskFacts(other); // decoded on the copy first
             t = other;
         }},
        {"read from a file",
         [](COrgItem& t) {
             COrgItem other = t;
             other.Vars().SetString(kOrgVarRepeatType, QStringLiteral("year(s)"));
             COrgArchive out;
             other.Vars().Serialize(out);
             const QByteArray bytes = out.Data();
             // The existing set is overwritten by deserializing bytes into it, not by assignment.
             COrgArchive in(bytes);
             t.Vars().Serialize(in);
         }},
    };
    for (const auto& c : cases) {
        // Daily from Monday 10 June 2024 at 9:30, reminded 15 minutes before.
        COrgItem task = Task(QStringLiteral("daily"), At(2024, 6, 10, 9, 30));
        Repeat(task, kOrgRepeatDays, 1);
        Remind(task, kOrgReminderPopup, 15, QStringLiteral("minutes"));
        // Decoding before the change means that a cached answer left stale by the change would
        // show up.
        OrgTaskFacts(task);
        ASSERT_TRUE(OrgOccursOnDate(task, wednesday));
        c.change(task);
        for (const COrgOccurrenceDay* day : {&wednesday, &thursday}) {
            EXPECT_EQ(OrgIsRepeating(task), RefIsRepeating(task)) << c.name;
            EXPECT_EQ(OrgOccursOnDate(task, *day), RefOccursOnDate(task, *day)) << c.name;
            EXPECT_EQ(OrgOccursOnDay(task, *day, true), RefOccursOnDay(task, *day, true)) << c.name;
        }
        // The moments are now, 09:20 on 10 June (after its 09:15 reminder) and one minute past
        // midnight on Thursday.
        for (const COrgDateTime& at : {now, At(2024, 6, 10, 9, 20), At(2024, 6, 13, 0, 1)})
            EXPECT_EQ(OrgIsReminderDue(task, at), RefIsDue(task, at)) << c.name;
    }
}
