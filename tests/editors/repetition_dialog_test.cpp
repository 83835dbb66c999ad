// The "Task repeating: options" dialog's model: what it loads from a task and what it writes.
#include "editors/repetition_dialog_model.h"
#include "platform/fake_desktop.h"
#include "schedule/repetition.h"
#include "schedule/schedule_fixtures.h"

#include <gtest/gtest.h>

class RepetitionDialog : public ::testing::Test {
protected:
    COrgFakeDesktop m_ui;
    // m_guard is declared after m_ui, so it is built after the fake desktop and destroyed before
    // it; while it lives, the dialog's messages land in m_ui.Messages().
    COrgDesktopGuard m_guard{&m_ui};
    COrgItem m_task = Task(QStringLiteral("t"), At(2024, 1, 1, 9));
    COrgRepetitionDialogModel m_model;
};

TEST_F(RepetitionDialog, LoadsEachKindOfRule) {
    using EMode = COrgRepetitionDialogModel::EMode;
    // Load refuses a null task and reports false.
    EXPECT_FALSE(m_model.Load(nullptr));

    // A type of "NONE" still loads as an interval of day(s). The stored count 4 comes back as the
    // text "4", and only the interval controls are enabled.
    m_task.Vars().SetString(kOrgVarRepeatType, "NONE");
    m_task.Vars().SetInt64(kOrgVarRepeatCount, 4);
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_EQ(m_model.mode, EMode::Interval);
    EXPECT_EQ(m_model.unit, "day(s)");
    EXPECT_EQ(m_model.countText, "4");
    EXPECT_TRUE(m_model.IntervalControlsEnabled());
    EXPECT_FALSE(m_model.WeekdaysEnabled());

    // "Week(s)" loads as the unit "week(s)", so the unit match ignores case.
    m_task.Vars().SetString(kOrgVarRepeatType, "Week(s)");
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_EQ(m_model.mode, EMode::Interval);
    EXPECT_EQ(m_model.unit, "week(s)");

    // Weekly mode reads the day list Monday first, so "tue,sat," sets indexes 1 and 5, and the
    // trailing comma adds no day. The interval controls fall back to day(s) and "1" even though
    // count 4 is still stored.
    m_task.Vars().SetString(kOrgVarRepeatType, "weekly");
    m_task.Vars().SetString(kOrgVarRepeatWeekdays, "tue,sat,");
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_EQ(m_model.mode, EMode::Weekly);
    EXPECT_EQ(m_model.weekdays, (std::array<bool, 7>{false, true, false, false, false, true, false}));
    EXPECT_EQ(m_model.unit, "day(s)");
    EXPECT_EQ(m_model.countText, "1");

    // Monthly mode enables the day-of-month field, which shows "1" here.
    m_task.Vars().SetString(kOrgVarRepeatType, "monthly");
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_EQ(m_model.mode, EMode::Monthly);
    EXPECT_EQ(m_model.monthDayText, "1");
    EXPECT_TRUE(m_model.MonthDayEnabled());

    // Only the interval units are matched without regard to case in the dialog.
    m_task.Vars().SetString(kOrgVarRepeatType, "Weekly");
    // Load resets the whole model: the Tuesday and Saturday of the previous load do not survive
    // when "Weekly" maps to no mode.
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_EQ(m_model.mode, EMode::None);
    EXPECT_EQ(m_model.weekdays, (std::array<bool, 7>{}));
}

TEST_F(RepetitionDialog, RefusedCountKeepsTheNewType) {
    // The task is loaded as weekly, then switched by hand to every 0 weeks.
    m_task.Vars().SetString(kOrgVarRepeatType, "weekly");
    ASSERT_TRUE(m_model.Load(&m_task));
    m_model.mode = COrgRepetitionDialogModel::EMode::Interval;
    m_model.unit = "week(s)";
    m_model.countText = "0";
    // Accept refuses the zero count with one message. The type "week(s)" is already written by
    // then, while no count is stored.
    EXPECT_FALSE(m_model.Accept());
    EXPECT_EQ(m_ui.Messages(), QStringList{"Every 0 week(s)\r\nI can't do that."});
    EXPECT_EQ(m_task.Vars().GetString(kOrgVarRepeatType), "week(s)");
    EXPECT_EQ(m_task.Vars().Find(kOrgVarRepeatCount), nullptr);

    // A negative count is accepted and stored as its 32-bit unsigned wrap: 4294967296 − 5 =
    // 4294967291.
    m_model.countText = "-5";
    EXPECT_TRUE(m_model.Accept());
    EXPECT_EQ(m_task.Vars().GetInt64(kOrgVarRepeatCount), 4294967291LL);
    // Read back as -5, which repeats like 5.
    m_task.Vars().SetInt64(kOrgVarRepeatActive, 1);
    // From a Monday start, every 5 weeks hits the day 35 days later but not the one 7 days later.
    EXPECT_TRUE(OrgOccursOnDate(m_task, At(2024, 2, 5)));
    EXPECT_FALSE(OrgOccursOnDate(m_task, At(2024, 1, 8)));
}

TEST_F(RepetitionDialog, WritesWeekdaysInWeekOrder) {
    ASSERT_TRUE(m_model.Load(&m_task));
    m_model.mode = COrgRepetitionDialogModel::EMode::Weekly;
    // Array indexes run Monday to Sunday, so indexes 0, 4 and 6 write "mon,fri,sun", each name
    // followed by a comma.
    m_model.weekdays = {true, false, false, false, true, false, true};
    EXPECT_TRUE(m_model.Accept());
    EXPECT_EQ(m_task.Vars().GetString(kOrgVarRepeatType), "weekly");
    EXPECT_EQ(m_task.Vars().GetString(kOrgVarRepeatWeekdays), "mon,fri,sun,");

    // With no day ticked, Accept still succeeds, writes an empty list and shows no message.
    m_model.weekdays.fill(false);
    EXPECT_TRUE(m_model.Accept());
    EXPECT_EQ(m_task.Vars().GetString(kOrgVarRepeatWeekdays), "");
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_F(RepetitionDialog, MonthDayMustBeInRange) {
    ASSERT_TRUE(m_model.Load(&m_task));
    m_model.mode = COrgRepetitionDialogModel::EMode::Monthly;
    // The month day must be a whole number from 1 to 31. Zero, 32, a negative and a non-number
    // each add one message, four in all.
    for (const char* refused : {"0", "32", "-1", "x"}) {
        m_model.monthDayText = refused;
        EXPECT_FALSE(m_model.Accept()) << refused;
    }
    EXPECT_EQ(m_ui.Messages().size(), 4);
    EXPECT_EQ(m_ui.Messages().first(), "Error in \"day of month\"");
    // As with the count, the type "monthly" is written before the day is refused, and no month day
    // is stored.
    EXPECT_EQ(m_task.Vars().GetString(kOrgVarRepeatType), "monthly");
    EXPECT_EQ(m_task.Vars().Find(kOrgVarRepeatMonthDay), nullptr);

    m_model.monthDayText = "31";
    EXPECT_TRUE(m_model.Accept());
    EXPECT_EQ(m_task.Vars().GetInt64(kOrgVarRepeatMonthDay), 31);
}

TEST_F(RepetitionDialog, NoChoiceWritesNothing) {
    // "Weekly" loads as no mode, and Accept in that mode leaves every variable equal to the copy
    // taken before Load.
    m_task.Vars().SetString(kOrgVarRepeatType, "Weekly");
    const COrgVarSet before = m_task.Vars();
    ASSERT_TRUE(m_model.Load(&m_task));
    EXPECT_TRUE(m_model.Accept());
    EXPECT_EQ(m_task.Vars(), before);
}
