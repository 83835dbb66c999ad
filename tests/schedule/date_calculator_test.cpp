// The date calculator's arithmetic: month ends, leap days, negative periods and spans.
#include "schedule/date_calculator.h"

#include <gtest/gtest.h>

namespace {
// Builds a time to the minute with seconds left at zero, which keeps the expected values exact.
COrgDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return COrgDateTime::FromFields(y, m, d, h, min);
}

// When the target month is shorter, the day is clamped to its last day. For example, 31 January
// plus one month gives 28 February in 2026 but 29 February in leap year 2028, and 29 February 2028
// plus a year gives 28 February 2029. Going back 13 months from January 2026 lands in December
// 2024, and 3 weeks after 12 December is 2 January.
TEST(DateCalculatorTest, PeriodsMoveDatesAndKeepTheDayWhereTheMonthHasIt) {
    struct CCase {
        COrgDateTime from;
        qint64 count;
        EOrgPeriodUnit unit;
        COrgDateTime expected;
    };
    const CCase cases[] = {
        {At(2026, 1, 31, 9, 15), 1, EOrgPeriodUnit::Months, At(2026, 2, 28, 9, 15)},
        {At(2028, 1, 31), 1, EOrgPeriodUnit::Months, At(2028, 2, 29)},
        {At(2028, 2, 29), 1, EOrgPeriodUnit::Years, At(2029, 2, 28)},
        {At(2026, 3, 31), -1, EOrgPeriodUnit::Months, At(2026, 2, 28)},
        {At(2026, 1, 15), -13, EOrgPeriodUnit::Months, At(2024, 12, 15)},
        {At(2026, 12, 12), 3, EOrgPeriodUnit::Weeks, At(2027, 1, 2)},
        {At(2026, 12, 31, 23, 30), 45, EOrgPeriodUnit::Minutes, At(2027, 1, 1, 0, 15)},
        {At(2026, 12, 12, 10), -34, EOrgPeriodUnit::Hours, At(2026, 12, 11, 0)},
        {At(1899, 12, 31), -2, EOrgPeriodUnit::Days, At(1899, 12, 29)},
    };
    for (const CCase& c : cases) {
        // The time of day is kept through month steps, as the 09:15 case shows, and minute or hour
        // steps carry across midnight and year ends.
        const COrgDateTime moved = OrgAddPeriod(c.from, c.count, c.unit);
        EXPECT_EQ(moved.ToQDateTime(), c.expected.ToQDateTime())
            << c.from.ToQDateTime().toString().toStdString() << " + " << c.count;
    }
    // An invalid start gives an invalid result, and so does a step of 100000 years, which goes
    // past the range of representable dates.
    EXPECT_FALSE(OrgAddPeriod(COrgDateTime(0.0, COrgDateTime::Invalid), 1, EOrgPeriodUnit::Days).IsValid());
    EXPECT_FALSE(OrgAddPeriod(At(2026, 1, 1), 100000, EOrgPeriodUnit::Years).IsValid());
}

// From 1 January 08:00 to 15 February 10:30 is 31 + 14 = 45 whole days, split as 6 weeks and 3
// days, plus 2 h 30 min. A negative span prints as "-1 day" with no week split, and an equal pair
// prints "0 days".
TEST(DateCalculatorTest, SpansAreToldInDaysWeeksAndHours) {
    EXPECT_EQ(OrgPeriodBetweenText(At(2026, 1, 1, 8, 0), At(2026, 2, 15, 10, 30)),
              QStringLiteral("45 days (6 weeks and 3 days), 2 hours 30 minutes"));
    EXPECT_EQ(OrgPeriodBetweenText(At(2026, 2, 15), At(2026, 2, 14)), QStringLiteral("-1 day"));
    EXPECT_EQ(OrgPeriodBetweenText(At(2026, 2, 15), At(2026, 2, 15)), QStringLiteral("0 days"));
    // A span of exactly 7 days still shows the week split and zero minutes, and a count of one
    // takes the singular form.
    EXPECT_EQ(OrgPeriodBetweenText(At(2026, 2, 1), At(2026, 2, 8, 1)),
              QStringLiteral("7 days (1 week and 0 days), 1 hour 0 minutes"));
    // An invalid end point yields empty text rather than a span.
    EXPECT_TRUE(OrgPeriodBetweenText(COrgDateTime(0.0, COrgDateTime::Invalid), At(2026, 1, 1)).isEmpty());
}
} // namespace
