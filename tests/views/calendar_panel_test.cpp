/*
 * Exercises the calendar panel, which switches between day, week, month, dual and list modes and
 * keeps its day and month views on one current date. Before each panel is built the clock is fixed
 * at Wednesday 31 January 2024 10:00, and TearDown releases it. Every panel shows the root folder,
 * and its document holds one task on 1 February. PressButton is the entry point for modes and
 * navigation and returns a hint, while the fake desktop collects the messages shown for refused
 * actions.
 */
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "views/calendar_panel.h"

#include <gtest/gtest.h>

namespace {

COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

// Keeps only the calendar date, so the checks ignore the time.
QDate DateOf(const COrgDateTime& date) {
    return date.ToQDateTime().date();
}

// Today is Wednesday 31 January 2024 for every panel made here.
class CalendarPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrgSetNowForTests([] { return QDateTime(QDate(2024, 1, 31), QTime(10, 0)); });
        panel = std::make_unique<COrgCalendarPanel>();
        panel->SetFolder(QStringLiteral("\\"));
        doc.AddItem(COrgTestItem(OrgItemTask, "review").From(At(2024, 2, 1, 9)).To(At(2024, 2, 1, 10)));
    }
    void TearDown() override { OrgSetNowForTests({}); }

    // Captions of the buttons drawn pressed, in button order; a single caption means exactly one
    // mode is active.
    QStringList PressedButtons() const {
        QStringList pressed;
        for (const auto& button : panel->Buttons()) {
            if (button.pressed)
                pressed << button.caption;
        }
        return pressed;
    }

    COrgDocument doc;
    std::unique_ptr<COrgCalendarPanel> panel;
    COrgFakeDesktop ui;
    COrgDesktopGuard guard{&ui};
};

} // namespace

// The default is a one-day view on today.
TEST_F(CalendarPanelTest, StartsWithOneDayOnToday) {
    EXPECT_EQ(panel->Mode(), OrgCalendarModeDay);
    EXPECT_EQ(PressedButtons(), QStringList({"One day"}));
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 1, 31));
    EXPECT_EQ(panel->DayView().DaysShown(), 1);
}

// Week mode shows 7 days from the current date, so the 1 February task sits in column 2. The
// arrows still step by one day: previous makes 30 January the first day and moves the task to
// column 3, and two nexts reach 1 February.
TEST_F(CalendarPanelTest, WeekShowsSevenDaysFromTheCurrentDateAndStepsByOneDay) {
    panel->PressButton(OrgCalendarButtonDay, &doc);
    const SOrgCalendarHint hint = panel->PressButton(OrgCalendarButtonWeek, &doc);
    EXPECT_EQ(hint.text, QStringLiteral("7 days are shown. Note, that you can change this number by using "
                                        "Ctrl+mouse wheel"));
    EXPECT_EQ(panel->DayView().DaysShown(), 7);
    EXPECT_EQ(DateOf(panel->DayView().FirstDay()), QDate(2024, 1, 31));
    ASSERT_EQ(panel->DayView().Boxes().size(), 1u);
    EXPECT_EQ(panel->DayView().Boxes()[0].column, 2);

    panel->PressButton(OrgCalendarButtonPrevious, &doc);
    EXPECT_EQ(panel->DayView().DaysShown(), 7);
    EXPECT_EQ(DateOf(panel->DayView().FirstDay()), QDate(2024, 1, 30));
    EXPECT_EQ(panel->DayView().Boxes()[0].column, 3);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 2, 1));
    EXPECT_EQ(PressedButtons(), QStringList({"Week"}));
}

// From 31 January, next month falls back to 29 February, the last day of leap-year February, and
// the grid begins on Monday 29 January. The 29 is then kept: March gives the 29th, and three steps
// back give 29 December 2023.
TEST_F(CalendarPanelTest, MonthStepsKeepTheDayWhereTheMonthHasIt) {
    panel->PressButton(OrgCalendarButtonMonth, &doc);
    EXPECT_EQ(panel->Mode(), OrgCalendarModeMonth);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 2, 29));
    EXPECT_EQ(DateOf(panel->MonthView().Date()), QDate(2024, 2, 29));
    EXPECT_EQ(DateOf(panel->MonthView().FirstDisplayedDay()), QDate(2024, 1, 29));
    panel->PressButton(OrgCalendarButtonNext, &doc);
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 3, 29));
    for (int i = 0; i < 3; ++i)
        panel->PressButton(OrgCalendarButtonPrevious, &doc);
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2023, 12, 29));
}

// The arrow tooltips describe day steps in the default mode and month steps in dual mode.
TEST_F(CalendarPanelTest, ArrowTooltipsFollowTheMode) {
    const auto tooltip = [&](int id) {
        for (const auto& button : panel->Buttons()) {
            if (button.id == id)
                return button.tooltip;
        }
        return QString();
    };
    EXPECT_EQ(tooltip(OrgCalendarButtonPrevious), QStringLiteral("Previous day"));
    EXPECT_EQ(tooltip(OrgCalendarButtonNext), QStringLiteral("Next day"));
    panel->PressButton(OrgCalendarButtonBoth, &doc);
    EXPECT_EQ(tooltip(OrgCalendarButtonPrevious), QStringLiteral("Previous month"));
    EXPECT_EQ(tooltip(OrgCalendarButtonNext), QStringLiteral("Next month"));
    EXPECT_EQ(tooltip(OrgCalendarButtonBoth), QStringLiteral("Dual mode (month and day)"));
    EXPECT_EQ(PressedButtons(), QStringList({"Both"}));
}

// In list mode, previous, next and today each show a message instead of acting, today returns an
// empty hint, and the date and mode stay unchanged.
TEST_F(CalendarPanelTest, ListModeRefusesNavigationWithMessages) {
    panel->PressButton(OrgCalendarButtonList, &doc);
    EXPECT_EQ(panel->Mode(), OrgCalendarModeList);
    panel->PressButton(OrgCalendarButtonPrevious, &doc);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    const SOrgCalendarHint hint = panel->PressButton(OrgCalendarButtonToday, &doc);
    EXPECT_TRUE(hint.IsEmpty());
    EXPECT_EQ(ui.Messages(),
              QStringList({"this function is unavailable in 'list mode'.\r\nPlease go to week or day view.",
                           "this function is inavailable in 'list mode'.\r\nPlease go to week or day view.",
                           "'Go to today' is impossible in 'list mode'.\r\nPlease go to week or day view."}));
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 1, 31));
    EXPECT_EQ(panel->Mode(), OrgCalendarModeList);
}

// After two month steps, today sets the panel, the month view and the day view back to 31 January
// and returns a hint flagged as being at today, with no messages.
TEST_F(CalendarPanelTest, TodayReturnsToTodayWithAHint) {
    panel->PressButton(OrgCalendarButtonMonth, &doc);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    panel->PressButton(OrgCalendarButtonNext, &doc);
    const SOrgCalendarHint hint = panel->PressButton(OrgCalendarButtonToday, &doc);
    EXPECT_EQ(hint.text, QStringLiteral("here it is"));
    EXPECT_TRUE(hint.atToday);
    EXPECT_EQ(DateOf(panel->CurrentDate()), QDate(2024, 1, 31));
    EXPECT_EQ(DateOf(panel->MonthView().Date()), QDate(2024, 1, 31));
    EXPECT_EQ(DateOf(panel->DayView().FirstDay()), QDate(2024, 1, 31));
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// Week gives the day view the whole area. Dual mode sets one day and splits the width: 65 % of 999
// is 649.35, truncated to 649 for the month view on the left, and the day view takes the rest.
// List mode shows only the list.
TEST_F(CalendarPanelTest, LayoutGivesEachModeItsViews) {
    const SOrgRect area{10, 40, 1010, 640};
    panel->PressButton(OrgCalendarButtonWeek, &doc);
    SOrgCalendarPanelLayout layout = panel->Layout(area);
    EXPECT_TRUE(layout.dayVisible);
    EXPECT_FALSE(layout.monthVisible || layout.listVisible);
    EXPECT_EQ(layout.day, area);

    panel->PressButton(OrgCalendarButtonBoth, &doc);
    EXPECT_EQ(panel->DayView().DaysShown(), 1);
    layout = panel->Layout({0, 40, 999, 640});
    EXPECT_TRUE(layout.dayVisible && layout.monthVisible);
    EXPECT_EQ(layout.month, (SOrgRect{0, 40, 649, 640})); // 65 % of 999, truncated
    EXPECT_EQ(layout.day, (SOrgRect{649, 40, 999, 640}));

    panel->PressButton(OrgCalendarButtonList, &doc);
    layout = panel->Layout(area);
    EXPECT_TRUE(layout.listVisible);
    EXPECT_FALSE(layout.dayVisible || layout.monthVisible);
}

// Today is 31 January and the one-day view shows only that day, so the 1 February task appears
// only once the current date moves to it. Clearing the folder empties the view and emits exactly
// one trace line.
TEST_F(CalendarPanelTest, RefreshWithoutFolderShowsNothing) {
    panel->Refresh(&doc);
    EXPECT_EQ(panel->DayView().Boxes().size(), 0u); // the task is tomorrow
    panel->SetCurrentDate(At(2024, 2, 1));
    panel->Refresh(&doc);
    EXPECT_EQ(panel->DayView().Boxes().size(), 1u);

    QStringList trace;
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    panel->SetFolder(QString());
    panel->Refresh(&doc);
    OrgSetTraceListener({});
    EXPECT_TRUE(panel->DayView().Boxes().empty());
    EXPECT_EQ(trace, QStringList({"err COrgCalendarDlg::Refresh () : cur dir is not set"}));
}
