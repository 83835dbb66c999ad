/*
 * Tests COrgDateTime as a count of days from 1899-12-30, where the fraction is the time of day. It
 * checks the conversion in both directions between values and calendar fields, rounding to the
 * second, which values and statuses give no fields or count as empty, splitting a value into date
 * and time, and Now under an injected clock or a changed time zone.
 */
#include "base/date_time.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(DateTime, KnownPairs) {
    struct Case {
        double value;
        int y, mo, d, h, mi, s, dow;
    };
    // Day of week counts from Sunday as 0, for example 1.0 is Sunday 1899-12-31. The accepted
    // range runs from year 100 (-657434) to 9999-12-31, so year 1 gives no fields.
    const Case cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0, 6},     {1.0, 1899, 12, 31, 0, 0, 0, 0},
        {2.5, 1900, 1, 1, 12, 0, 0, 1},      {-1.25, 1899, 12, 29, 6, 0, 0, 5},
        {-1.0, 1899, 12, 29, 0, 0, 0, 5},    {-0.5, 1899, 12, 30, 12, 0, 0, 6},
        {-693594.0, 1, 1, 1, 0, 0, 0, 0}, // out of the OLE range: no fields (checked below)
        {36526.0, 2000, 1, 1, 0, 0, 0, 6},   {39507.0, 2008, 2, 29, 0, 0, 0, 5},
        {45658.75, 2025, 1, 1, 18, 0, 0, 3}, {2958465.0, 9999, 12, 31, 0, 0, 0, 5},
        {-657434.0, 100, 1, 1, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        COrgDateFields f;
        const bool ok = COrgDateTime(c.value).GetFields(f);
        // Rows with a year below 100 are the ones expected to give no fields.
        if (c.y < 100) {
            EXPECT_FALSE(ok) << c.value;
            continue;
        }
        ASSERT_TRUE(ok) << c.value;
        EXPECT_EQ(f.year, c.y) << c.value;
        EXPECT_EQ(f.month, c.mo) << c.value;
        EXPECT_EQ(f.day, c.d) << c.value;
        EXPECT_EQ(f.hour, c.h) << c.value;
        EXPECT_EQ(f.minute, c.mi) << c.value;
        EXPECT_EQ(f.second, c.s) << c.value;
        EXPECT_EQ(f.dayOfWeek, c.dow) << c.value;
        // And back from the fields to the same value (-0.5 and 0.5 share their fields).
        if (c.value > -1.0 && c.value < 0.0)
            continue;
        EXPECT_DOUBLE_EQ(COrgDateTime::FromFields(c.y, c.mo, c.d, c.h, c.mi, c.s).GetDouble(), c.value);
    }
}

TEST(DateTime, RoundingToTheSecondCarriesIntoTheNextDay) {
    COrgDateFields f;
    // A tenth of a second before day 1 rounds up to 1899-12-31 at 00:00.
    ASSERT_TRUE(COrgDateTime(1.0 - 0.1 / 86400.0).GetFields(f));
    EXPECT_EQ(f.day, 31);
    EXPECT_EQ(f.hour, 0);
    // The date part -1 is 1899-12-29 and the fraction is 23:59:59.9, which rounds up to midnight
    // of 1899-12-30.
    ASSERT_TRUE(COrgDateTime(-1.0 - (86399.9 / 86400.0)).GetFields(f));
    EXPECT_EQ(f.day, 30); // 1899-12-29 23:59:59.9 rounds to the next calendar day
    EXPECT_EQ(f.month, 12);
}

TEST(DateTime, InvalidFieldsAndStatus) {
    // April has 30 days, 2023 is not a leap year while 2024 is, and hour 24 is out of range.
    EXPECT_FALSE(COrgDateTime::FromFields(2024, 4, 31).IsValid());
    EXPECT_FALSE(COrgDateTime::FromFields(2023, 2, 29).IsValid());
    EXPECT_TRUE(COrgDateTime::FromFields(2024, 2, 29).IsValid());
    EXPECT_FALSE(COrgDateTime::FromFields(2024, 1, 1, 24).IsValid());
    COrgDateFields f;
    // A Null status, NaN and a huge value all give no fields.
    EXPECT_FALSE(COrgDateTime(5.0, COrgDateTime::Null).GetFields(f));
    EXPECT_FALSE(COrgDateTime(std::numeric_limits<double>::quiet_NaN()).GetFields(f));
    EXPECT_FALSE(COrgDateTime(1e300).GetFields(f));
}

TEST(DateTime, Year1899IsEmpty) {
    EXPECT_TRUE(COrgDateTime(0.0).IsEmptyDate());
    // -3.5 falls on 1899-12-26, which is still in 1899. An Invalid status makes even 40000 empty.
    EXPECT_TRUE(COrgDateTime(-3.5).IsEmptyDate());
    EXPECT_FALSE(COrgDateTime(2.0).IsEmptyDate());
    EXPECT_TRUE(COrgDateTime(40000.0, COrgDateTime::Invalid).IsEmptyDate());
}

TEST(DateTime, DateAndTimeParts) {
    const COrgDateTime t = COrgDateTime::FromFields(2024, 3, 10, 22, 30);
    EXPECT_DOUBLE_EQ(t.DatePart(), COrgDateTime::FromFields(2024, 3, 10).GetDouble());
    EXPECT_NEAR(t.TimeOfDay(), 22.5 / 24.0, 1e-9);
    const COrgDateTime before(-1.25);
    // For -1.25 the date part is -1.0 and the time of day is 0.25, or 06:00, counted forward from
    // midnight.
    EXPECT_DOUBLE_EQ(before.DatePart(), -1.0);
    EXPECT_NEAR(before.TimeOfDay(), 0.25, 1e-9);
}

TEST(DateTime, NowFollowsTheInjectedClock) {
    OrgSetNowForTests([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 15, 30)); });
    const COrgDateTime now = COrgDateTime::Now();
    // The clock is cleared at once so that the next Now call, and later tests, use the real clock.
    OrgSetNowForTests({});
    EXPECT_EQ(now.ToQDateTime(), QDateTime(QDate(2026, 12, 12), QTime(9, 15, 30)));
    EXPECT_TRUE(COrgDateTime::Now().IsValid());
}

TEST(DateTime, NowIsTheLocalTimeOfTheZoneInForce) {
    // A zone three quarters of an hour off the full hours, set while the program runs: the clock
    // must show it from the next second on, as the system's local time does.
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // In a POSIX TZ string the sign is reversed, so "XYZ-5:45" means 5 hours 45 minutes ahead of
    // UTC.
    qputenv("TZ", "XYZ-5:45");
    // The wait lets a new second begin after the zone changes, which is when the local clock must
    // show it.
    QThread::msleep(1100);
    const double before = COrgDateTime::FromQDateTime(QDateTime::currentDateTime()).GetDouble();
    const double now = COrgDateTime::Now().GetDouble();
    const double after = COrgDateTime::FromQDateTime(QDateTime::currentDateTime()).GetDouble();
    const double utc = COrgDateTime::FromQDateTime(QDateTime::currentDateTimeUtc()).GetDouble();
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    // The wait after restoring gives later code a new second under the restored zone.
    QThread::msleep(1100);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // 5 × 60 + 45 = 345 minutes ahead of UTC, allowing 0.1 minute for the time between the two
    // readings.
    EXPECT_NEAR((now - utc) * 24 * 60, 5 * 60 + 45, 0.1);
}
