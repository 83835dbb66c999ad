/*
 * Tests which calendar days a repeating task occurs on. A table of cases is scanned day by day
 * through OrgOccursOnDate and through a COrgRepetitionRule read once from the task. The scan
 * checks that the two agree, that the time within a day never changes the answer, and that the
 * total and the sample days match. Further tests cover how weekday text is matched, OrgOccursOnDay
 * for plain tasks, occurrence start and end times, the summary text, and date arithmetic around
 * day zero and the source of the current time.
 */
#include "base/date_math.h"
#include "platform/fake_desktop.h"
#include "schedule/repetition.h"
#include "schedule/schedule_fixtures.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct SRepeatCase {
    const char* name;
    // A builder rather than a stored item, so each run gets a newly made task.
    std::function<COrgItem()> task;
    QDate from, to;        // the days scanned
    int occurrences;       // how many of them occur
    QList<QDate> occur;    // some that must
    QList<QDate> notOccur; // some that must not
};

// The count defaults to 1. Weekly and monthly rows use this too, but their rule does not read the
// count.
COrgItem Repeating(const COrgDateTime& start, const QString& type, qint64 count = 1) {
    COrgItem task = Task(QStringLiteral("t"), start);
    Repeat(task, type, count);
    return task;
}

// The weekday text is stored as given, without checks, so tests can feed any spelling.
COrgItem Weekly(const COrgDateTime& start, const QString& type, const QString& days) {
    COrgItem task = Repeating(start, type);
    task.Vars().SetString(kOrgVarRepeatWeekdays, days);
    return task;
}

// A moment on a QDate at the given clock time, used to ask about one day at different hours.
COrgDateTime DayAt(const QDate& day, int h, int m, int s) {
    return At(day.year(), day.month(), day.day(), h, m, s);
}

// The function-local static builds the table once, however many times this is called.
const std::vector<SRepeatCase>& RepeatCases() {
    using D = QDate;
    // Worked counts. Every 3 days from 1 January 2024 gives day offsets 0, 3, …, 363 within 366
    // days, so 122. Every second year from 2020 gives 2020, 2022 and 2024, so 3. A start on 29
    // February occurs only in leap years, with no move to 28 February or 1 March. Negative counts
    // act by their size: -2 over 365 days gives the even offsets 0 to 364, so 183. Reading the low
    // 32 bits, 0xFFFFFFFD is -3 (122) and 0x100000002 is 2 (183).
    static const std::vector<SRepeatCase> cases = {
        {"every 3 days from a Monday",
         [] { return Repeating(At(2024, 1, 1, 9), "day(s)", 3); },
         D(2023, 12, 25),
         D(2024, 12, 31),
         122,
         {D(2024, 1, 1), D(2024, 1, 4), D(2024, 1, 7), D(2024, 12, 29)},
         {D(2023, 12, 29), D(2024, 1, 2), D(2024, 1, 3), D(2024, 12, 31)}},
        {"every second week",
         [] { return Repeating(At(2024, 1, 3, 14), "week(s)", 2); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         26,
         {D(2024, 1, 3), D(2024, 1, 17), D(2024, 12, 18)},
         {D(2024, 1, 10), D(2024, 1, 24)}},
        {"weekend weekly from a Wednesday",
         [] { return Weekly(At(2024, 1, 3, 8), "weekly", "sat,sun,"); },
         D(2023, 12, 30),
         D(2024, 12, 31),
         104,
         {D(2024, 1, 6), D(2024, 1, 7)},
         {D(2023, 12, 30), D(2023, 12, 31), D(2024, 1, 3), D(2024, 1, 5)}},
        {"monthly on the 31st",
         [] {
             // Day 31 exists only in January, March, May, July, August, October and December,
             // which gives 7; shorter months are skipped rather than moved to their last day.
             COrgItem task = Repeating(At(2024, 1, 1, 8), "monthly");
             task.Vars().SetInt64(kOrgVarRepeatMonthDay, 31);
             return task;
         },
         D(2024, 1, 1),
         D(2024, 12, 31),
         7,
         {D(2024, 1, 31), D(2024, 3, 31), D(2024, 12, 31)},
         {D(2024, 2, 29), D(2024, 3, 1), D(2024, 4, 30), D(2024, 6, 30)}},
        {"monthly without a day is the 1st",
         [] { return Repeating(At(2024, 1, 15, 8), "monthly"); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         11,
         {D(2024, 2, 1), D(2024, 12, 1)},
         {D(2024, 1, 1), D(2024, 1, 15)}},
        {"yearly from 29 February 2008",
         [] { return Repeating(At(2008, 2, 29, 10), "year(s)", 1); },
         D(2008, 2, 1),
         D(2012, 3, 31),
         2,
         {D(2008, 2, 29), D(2012, 2, 29)},
         {D(2009, 2, 28), D(2009, 3, 1), D(2011, 2, 28)}},
        {"every second year",
         [] { return Repeating(At(2020, 3, 15, 10), "year(s)", 2); },
         D(2020, 1, 1),
         D(2024, 12, 31),
         3,
         {D(2020, 3, 15), D(2022, 3, 15), D(2024, 3, 15)},
         {D(2021, 3, 15), D(2023, 3, 15)}},
        {"capital Weekly still repeats",
         [] { return Weekly(At(2024, 1, 1, 9), "Weekly", "mon,wed,fri,"); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         157,
         {D(2024, 1, 1), D(2024, 1, 3), D(2024, 1, 5)},
         {D(2024, 1, 2), D(2024, 1, 6)}},
        {"capital Day(s)",
         [] { return Repeating(At(2024, 1, 1, 9), "DAY(S)", 2); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         183,
         {D(2024, 1, 3)},
         {D(2024, 1, 2)}},
        {"count 0 days",
         [] { return Repeating(At(2024, 1, 1, 9), "day(s)", 0); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {D(2024, 1, 1)}},
        {"count 0 weeks",
         [] { return Repeating(At(2024, 1, 1, 9), "week(s)", 0); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {D(2024, 1, 1)}},
        {"count 0 years",
         [] { return Repeating(At(2024, 1, 1, 9), "year(s)", 0); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {D(2024, 1, 1)}},
        {"negative count is its size",
         [] { return Repeating(At(2024, 1, 1, 9), "day(s)", -2); },
         D(2023, 12, 1),
         D(2024, 12, 31),
         183,
         {D(2024, 1, 1), D(2024, 1, 3)},
         {D(2023, 12, 30), D(2024, 1, 2)}},
        // What the dialog stores for -3: the 32 bits without the sign.
        {"negative count as stored",
         [] { return Repeating(At(2024, 1, 1, 9), "day(s)", 0xFFFFFFFDLL); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         122,
         {D(2024, 1, 4)},
         {D(2024, 1, 2)}},
        {"only the low 32 bits of the count",
         [] { return Repeating(At(2024, 1, 1, 9), "day(s)", 0x100000002LL); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         183,
         {D(2024, 1, 3)},
         {D(2024, 1, 2)}},
        {"no type means daily",
         [] {
             // An active task with no type variable repeats daily: all 366 days of 2024 from its 1
             // January start, and none before it.
             COrgItem task = Task(QStringLiteral("t"), At(2024, 1, 1, 9));
             task.Vars().SetInt64(kOrgVarRepeatActive, 1);
             return task;
         },
         D(2023, 12, 1),
         D(2024, 12, 31),
         366,
         {D(2024, 1, 1), D(2024, 12, 31)},
         {D(2023, 12, 31)}},
        {"type none",
         [] { return Repeating(At(2024, 1, 1, 9), "NONE"); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {}},
        {"unknown type",
         [] { return Repeating(At(2024, 1, 1, 9), "fortnightly"); },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {}},
        {"active 2 is not repeating",
         [] {
             // Only an active value of exactly 1 makes a task repeat.
             COrgItem task = Repeating(At(2024, 1, 1, 9), "day(s)");
             task.Vars().SetInt64(kOrgVarRepeatActive, 2);
             return task;
         },
         D(2024, 1, 1),
         D(2024, 12, 31),
         0,
         {},
         {D(2024, 1, 1)}},
        // A start with a fraction of a second still occurs on its own day.
        {"start with milliseconds",
         [] {
             // The 400 ms start still counts as 1 January, so all 31 January days occur.
             COrgItem task = Task(QStringLiteral("t"), COrgDateTime::FromFields(2024, 1, 1, 9, 0, 0, 400));
             Repeat(task, "day(s)", 1);
             return task;
         },
         D(2024, 1, 1),
         D(2024, 1, 31),
         31,
         {D(2024, 1, 1)},
         {}},
    };
    return cases;
}
} // namespace

TEST(Repetition, OccurrencesOverAYear) {
    for (const SRepeatCase& c : RepeatCases()) {
        SCOPED_TRACE(c.name);
        const COrgItem task = c.task();
        // The rule read once answers as the variables do, day after day.
        const COrgRepetitionRule rule(task);
        // The rule read once and the function reading the variables must agree on whether the task
        // repeats at all.
        EXPECT_EQ(rule.IsRepeating(), OrgIsRepeating(task));
        int count = 0;
        QList<QDate> occurred;
        for (QDate day = c.from; day <= c.to; day = day.addDays(1)) {
            // The time of the day asked about never matters.
            const bool early = OrgOccursOnDate(task, DayAt(day, 0, 0, 0));
            const bool late = OrgOccursOnDate(task, DayAt(day, 23, 59, 59));
            // Midnight and 23:59:59 on the same date must give the same answer; the message names
            // the date that differs.
            ASSERT_EQ(early, late) << day.toString(Qt::ISODate).toStdString();
            // Asked at noon, the once-read rule must give the same answer as the variable-reading
            // function.
            ASSERT_EQ(rule.OccursOn(COrgOccurrenceDay(DayAt(day, 12, 0, 0))), early)
                << day.toString(Qt::ISODate).toStdString();
            if (early) {
                ++count;
                occurred << day;
            }
        }
        EXPECT_EQ(count, c.occurrences);
        for (const QDate& day : c.occur)
            EXPECT_TRUE(occurred.contains(day)) << day.toString(Qt::ISODate).toStdString();
        for (const QDate& day : c.notOccur)
            EXPECT_FALSE(occurred.contains(day)) << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(Repetition, WeekdaysAreFoundAnywhereInTheText) {
    // The names are searched for, not parsed: "monday" holds "mon".
    COrgItem task = Weekly(At(2024, 1, 1, 9), "weekly", "monday");
    EXPECT_TRUE(OrgOccursOnDate(task, At(2024, 1, 8)));
    EXPECT_FALSE(OrgOccursOnDate(task, At(2024, 1, 9)));
    // Empty weekday text matches no day, not even a Monday.
    task.Vars().SetString(kOrgVarRepeatWeekdays, QString());
    EXPECT_FALSE(OrgOccursOnDate(task, At(2024, 1, 8)));
}

// A plain task that runs from 6 to 9 May occurs only on its start date, including late on that
// day, and not on later days or its end date. OrgOccursOnDate is false for any task that does not
// repeat. A daily task counts in OrgOccursOnDay only when repetitions are included, and never
// before its start.
TEST(Repetition, OccursOnDayReportsOnlyTheStartDayOfAPlainTask) {
    const COrgItem plain = Task(QStringLiteral("trip"), At(2024, 5, 6, 9), At(2024, 5, 9, 17));
    EXPECT_TRUE(OrgOccursOnDay(plain, At(2024, 5, 6, 23, 0), true));
    EXPECT_FALSE(OrgOccursOnDay(plain, At(2024, 5, 7), true));
    EXPECT_FALSE(OrgOccursOnDay(plain, At(2024, 5, 9), true));
    EXPECT_FALSE(OrgOccursOnDate(plain, At(2024, 5, 6)));

    const COrgItem daily = Repeating(At(2024, 5, 6, 9), "day(s)");
    EXPECT_FALSE(OrgOccursOnDay(daily, At(2024, 5, 8), false));
    EXPECT_FALSE(OrgOccursOnDay(daily, At(2024, 5, 6), false));
    EXPECT_TRUE(OrgOccursOnDay(daily, At(2024, 5, 8), true));
    EXPECT_FALSE(OrgOccursOnDay(daily, At(2024, 5, 5), true));
}

// For a repeating task asked about an occurrence, the stored clock times are moved to the asked
// date and the length is kept. 22:00 to 02:00 becomes 10 March 22:00 to 11 March 02:00, and a
// 2-day-7.5-hour span from 30 December ends on 1 January 2025 at 17:00. The asked time of day
// (15:00) is ignored. Otherwise the stored times come back unchanged.
TEST(Repetition, OccurrenceTimesKeepTheDuration) {
    struct {
        const char* name;
        COrgDateTime start, end;
        bool repeating;
        bool forOccurrence;
        COrgDateTime day;
        const char* expectStart;
        const char* expectEnd;
    } cases[] = {
        {"overnight occurrence", At(2024, 1, 1, 22), At(2024, 1, 2, 2), true, true, At(2024, 3, 10, 15),
         "2024-03-10 22:00:00", "2024-03-11 02:00:00"},
        {"three-day occurrence", At(2024, 1, 1, 9, 30), At(2024, 1, 3, 17), true, true, At(2024, 12, 30),
         "2024-12-30 09:30:00", "2025-01-01 17:00:00"},
        {"stored times when not asked", At(2024, 1, 1, 22), At(2024, 1, 2, 2), true, false, At(2024, 3, 10),
         "2024-01-01 22:00:00", "2024-01-02 02:00:00"},
        {"stored times of a plain task", At(2024, 1, 1, 22), At(2024, 1, 2, 2), false, true, At(2024, 3, 10),
         "2024-01-01 22:00:00", "2024-01-02 02:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COrgItem task = Task(QStringLiteral("t"), c.start, c.end);
        if (c.repeating)
            Repeat(task, "day(s)");
        COrgDateTime start, end;
        OrgGetOccurrenceTimes(task, c.day, c.forOccurrence, start, end);
        EXPECT_EQ(Ymdhms(start), QString::fromLatin1(c.expectStart));
        EXPECT_EQ(Ymdhms(end), QString::fromLatin1(c.expectEnd));
    }
}

// Text appears only for the exact lower-case type names the editor writes; "Weekly", "Day(s)" and
// "None" give an empty summary even though the first two repeat. A missing type reads as days, a
// stored 0xFFFFFFFD prints as -3, and spaces and commas are trimmed from the ends of the weekday
// text.
TEST(Repetition, SummaryMatchesOnlyTheEditorsSpelling) {
    struct {
        const char* name;
        bool checked;
        const char* type; // null: no type variable
        qint64 count;
        const char* weekdays;
        qint64 monthDay;
        const char* expect;
    } cases[] = {
        {"unchecked", false, "day(s)", 2, "", 0, ""},
        {"weeks", true, "week(s)", 2, "", 0, "Repeating: active. Every 2 week(s)..."},
        {"stored negative count", true, "day(s)", 0xFFFFFFFDLL, "", 0,
         "Repeating: active. Every -3 day(s)..."},
        {"missing type is days", true, nullptr, 1, "", 0, "Repeating: active. Every 1 day(s)..."},
        {"weekly", true, "weekly", 1, "mon,wed,fri,", 0, "Repeating: active. Weekly (mon,wed,fri)."},
        {"weekly trimmed", true, "weekly", 1, " ,sat,sun, ", 0, "Repeating: active. Weekly (sat,sun)."},
        {"monthly", true, "monthly", 1, "", 15, "Repeating: active. Every 15 day of month."},
        {"capital Weekly", true, "Weekly", 1, "mon,", 0, ""},
        {"capital Day(s)", true, "Day(s)", 1, "", 0, ""},
        {"None", true, "None", 1, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COrgItem task = Task(QStringLiteral("t"), At(2024, 1, 1, 9));
        task.Vars().SetInt64(kOrgVarRepeatActive, 1);
        if (c.type)
            task.Vars().SetString(kOrgVarRepeatType, QString::fromLatin1(c.type));
        task.Vars().SetInt64(kOrgVarRepeatCount, c.count);
        task.Vars().SetString(kOrgVarRepeatWeekdays, QString::fromLatin1(c.weekdays));
        // A month day of 0 in the table means the variable is not written.
        if (c.monthDay)
            task.Vars().SetInt64(kOrgVarRepeatMonthDay, c.monthDay);
        EXPECT_EQ(OrgRepetitionSummary(task, c.checked), QString::fromLatin1(c.expect));
    }
}

TEST(DateMath, NegativeDatesCountTimeBackwards) {
    // 1899-12-30 00:00 less 15 minutes is 23:45 on the day before, written -1.989583...
    const COrgDateTime earlier = OrgAddMinutes(COrgDateTime(0.0), -15);
    EXPECT_EQ(Ymdhms(earlier), "1899-12-29 23:45:00");
    EXPECT_TRUE(OrgDateBefore(earlier, COrgDateTime(0.0)));
    // -1.25 is 06:00 on 29 December: the day -1 plus a quarter day counted forward, not 1.25 days
    // back. Adding 25 hours therefore gives 07:00 on 30 December.
    EXPECT_EQ(Ymdhms(OrgAddMinutes(COrgDateTime(-1.25), 24 * 60 + 60)), "1899-12-30 07:00:00");
    // 06:00 on 29 December is 18 hours before day zero, which gives -64800 seconds.
    EXPECT_EQ(OrgLinearSeconds(COrgDateTime(-1.25)), -18 * 3600);
    // A NaN date maps to the largest qint64, which places it after every real moment.
    EXPECT_EQ(OrgLinearSeconds(COrgDateTime(std::nan(""))), std::numeric_limits<qint64>::max());
}

// 09:44:59.900 becomes 09:44:59: the fraction is dropped, not rounded up to the next second.
TEST(DateMath, NowIsCutToTheSecond) {
    const QDateTime when(QDate(2024, 6, 10), QTime(9, 44, 59, 900));
    OrgSetNowForTests([when] { return when; });
    EXPECT_EQ(Ymdhms(OrgNowWholeSeconds()), "2024-06-10 09:44:59");
    // Clearing the override sends later tests back to the real clock.
    OrgSetNowForTests({});
}
