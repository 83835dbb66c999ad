/*
 * Tests the month view, a grid of day cells in week rows below an 18-pixel caption row. On Refresh
 * it gathers a folder's tasks from a document into boxes for each cell, orders them by time of
 * day, shows as many as fit and counts the rest. Other tests cover mapping points to cells and
 * boxes, changing the row count by wheel, caption double click and menu, and what a double click
 * on a cell does. A separate function builds, for each month a calendar control shows, a bitmask
 * of the days that have tasks. The fixture sets the size, the date and the root folder before each
 * test.
 */
#include "base/trace.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "support/item_builder.h"
#include "views/month_bold_days.h"
#include "views/month_view.h"

#include <gtest/gtest.h>

namespace {

// Hour and minute default to zero, so a bare date means midnight.
COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

QDate DateOf(const COrgDateTime& date) {
    return date.ToQDateTime().date();
}

// The default folder is \Work, and the fixture shows the root folder, so these tasks appear in the
// view because the folder's subfolders count too.
COrgTestItem Task(const QString& title, const COrgDateTime& start, const COrgDateTime& end,
                  const QString& folder = QStringLiteral("\\Work")) {
    return COrgTestItem(OrgItemTask, title).In({folder}).From(start).To(end);
}

// Weekdays are given as comma-terminated abbreviations, such as "mon,thu,".
COrgTestItem Weekly(COrgTestItem task, const QString& weekdays) {
    return task.Var(kOrgVarRepeatActive, 1)
        .Var(kOrgVarRepeatType, "weekly")
        .Var(kOrgVarRepeatWeekdays, weekdays);
}

// Days of the month whose bit is set.
std::vector<int> BoldDays(quint32 mask) {
    // Bit day - 1 stands for the day, so the mask 0b101 gives days 1 and 3.
    std::vector<int> days;
    for (int day = 1; day <= 31; ++day) {
        if (mask & (1u << (day - 1)))
            days.push_back(day);
    }
    return days;
}

class MonthViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cells of 100 x 64 pixels with room for three box lines, at 6 rows.
        view.SetClientRect({0, 0, 700, 18 + 6 * 64});
        // January 2024 begins on a Monday, so the grid starts on the 1st itself.
        view.SetDate(At(2024, 1, 17));
        view.SetFolder(QStringLiteral("\\"));
    }

    QString Add(const COrgItem& item) { return doc.AddItem(item).GetGuid(); }

    // The cell of a date, or -1.
    int CellOf(const QDate& date) const {
        for (int cell = 0; cell < view.CellCount(); ++cell) {
            if (DateOf(view.CellDate(cell)) == date)
                return cell;
        }
        return -1;
    }

    // A cell's boxes lie one after another from firstBox, and only shownBoxes of them have a box
    // at all.
    QStringList TitlesIn(int cell) const {
        QStringList titles;
        const SOrgMonthCell& info = view.Cells()[static_cast<size_t>(cell)];
        for (int i = 0; i < info.shownBoxes; ++i)
            titles << view.Boxes()[static_cast<size_t>(info.firstBox + i)].title;
        return titles;
    }

    COrgDocument doc;
    COrgMonthView view;
};

} // namespace

TEST_F(MonthViewTest, GridStartsWithTheWeekOfTheFirst) {
    EXPECT_EQ(DateOf(view.FirstDisplayedDay()), QDate(2024, 1, 1)); // a Monday
    view.SetDate(At(2024, 2, 10));
    // 1 February 2024 is a Thursday, so with Monday first the grid opens on 29 January. Cell 0 is
    // outside the month and cell 3 is the 1st. With Sunday as the first weekday the start moves
    // back to 28 January.
    EXPECT_EQ(DateOf(view.FirstDisplayedDay()), QDate(2024, 1, 29));
    EXPECT_FALSE(view.CellInMonth(0));
    EXPECT_TRUE(view.CellInMonth(3));
    view.SetFirstWeekday(0);
    EXPECT_EQ(DateOf(view.FirstDisplayedDay()), QDate(2024, 1, 28));
    EXPECT_EQ(view.WeekdayCaption(0), QStringLiteral("Sun"));
}

TEST_F(MonthViewTest, CellsAndPointsAgree) {
    // Cell 8 is row 1, column 1: x from 100 to 200 and y from 18 + 64 to 18 + 128. The point (150,
    // 88) lies inside it. The point at y 10 falls in the caption row, so no cell is found. The
    // cell's date is 1 January + 8 = 9 January.
    EXPECT_EQ(view.CellRect(8), (SOrgRect{100, 18 + 64, 200, 18 + 128}));
    EXPECT_EQ(view.CellAt(150, 18 + 70), 8);
    EXPECT_EQ(view.CellAt(150, 10), -1);
    EXPECT_TRUE(view.InCaptionRow(150, 10));
    EXPECT_EQ(view.BoxesPerCell(), 3);
    COrgDateTime date;
    ASSERT_TRUE(view.CellDateAt(150, 18 + 70, date));
    EXPECT_EQ(DateOf(date), QDate(2024, 1, 9));
}

TEST_F(MonthViewTest, BoxesOfADayAreSortedByTheirTimeThatDayAndCounted) {
    Add(Task("late", At(2024, 1, 17, 15), At(2024, 1, 17, 16)));
    Add(Task("noon", At(2024, 1, 17, 12), At(2024, 1, 17, 13)));
    // Its series began weeks before; on the day it is a 23:00 task, and the day's morning is not
    // pushed under "more" by it.
    Add(Weekly(Task("weekly", At(2023, 12, 6, 23), At(2023, 12, 6, 23, 30)), "wed,"));
    // At the same time of day, the earlier stored start comes first.
    Add(Task("early", At(2024, 1, 17, 8), At(2024, 1, 17, 9)));
    Add(Weekly(Task("weekly early", At(2023, 12, 6, 8), At(2023, 12, 6, 8, 30)), "wed,"));
    view.Refresh(&doc);
    const int cell = CellOf(QDate(2024, 1, 17));
    // Five tasks fall on 17 January: two at 8:00, then 12:00, 15:00 and the weekly one at 23:00.
    // Only three fit, yet taskCount counts all five. The weekly 8:00 task comes before the other
    // 8:00 task because its stored start is in December.
    EXPECT_EQ(TitlesIn(cell), QStringList({"weekly early", "early", "noon"}));
    EXPECT_EQ(view.Cells()[static_cast<size_t>(cell)].taskCount, 5);
    // A task running over several days is under way when the later ones begin.
    Add(Task("trip", At(2024, 1, 16, 18), At(2024, 1, 18, 12)));
    view.Refresh(&doc);
    EXPECT_EQ(TitlesIn(cell), QStringList({"trip", "weekly early", "early"}));
    EXPECT_EQ(TitlesIn(CellOf(QDate(2024, 1, 16))), QStringList({"trip"}));
    const SOrgCalendarBox& first = view.Boxes()[static_cast<size_t>(view.Cells()[cell].firstBox)];
    // 17 January is cell 16: row 2, column 2, spanning x 200 to 300 from y 18 + 128. The box is
    // inset 2 pixels on each side and begins 16 pixels below the cell's top.
    EXPECT_EQ(first.rect, (SOrgRect{202, 18 + 2 * 64 + 16, 298, 18 + 2 * 64 + 31}));
    // HitTest gives the index of the box under the point, the same index that firstBox uses.
    EXPECT_EQ(view.HitTest(250, 18 + 2 * 64 + 20), view.Cells()[cell].firstBox);
}

TEST_F(MonthViewTest, WeeklyTaskFillsEveryMatchingCellOfThreeMonths) {
    // Fourteen rows of 40 pixels leave room for one box per cell. The grid runs from 1 January for
    // 98 days.
    view.SetClientRect({0, 0, 700, 18 + 14 * 40});
    view.SetWeekRows(14);
    Add(Weekly(Task("gym", At(2024, 1, 10, 18), At(2024, 1, 10, 19)), "mon,thu,"));
    view.Refresh(&doc);
    ASSERT_EQ(view.BoxesPerCell(), 1);
    int boxes = 0;
    for (int cell = 0; cell < view.CellCount(); ++cell) {
        const QDate date = DateOf(view.CellDate(cell));
        // The series begins on Wednesday 10 January, so the Monday and Thursday cells before it
        // stay empty. That is 14 weeks × 2 days = 28, less 1, 4 and 8 January, which gives 25.
        const bool expected =
            date > QDate(2024, 1, 10) && (date.dayOfWeek() == Qt::Monday || date.dayOfWeek() == Qt::Thursday);
        EXPECT_EQ(view.Cells()[static_cast<size_t>(cell)].shownBoxes, expected ? 1 : 0)
            << qPrintable(date.toString());
        boxes += expected;
    }
    EXPECT_EQ(boxes, 2 * 14 - 3); // from Thursday 11 January on
}

TEST_F(MonthViewTest, MultiDayTaskShowsOnEachOfItsDays) {
    // The task runs from the 3rd to the 5th; the 2nd and the 6th are checked to stay empty.
    Add(Task("conference", At(2024, 1, 3, 9), At(2024, 1, 5, 17)));
    view.Refresh(&doc);
    for (int day = 2; day <= 6; ++day) {
        const int cell = CellOf(QDate(2024, 1, day));
        EXPECT_EQ(view.Cells()[static_cast<size_t>(cell)].shownBoxes, day >= 3 && day <= 5 ? 1 : 0) << day;
    }
}

TEST_F(MonthViewTest, CrowdedDaysKeepACountOfWhatDoesNotFit) {
    for (int hour = 8; hour < 14; ++hour)
        Add(Task(QStringLiteral("t%1").arg(hour), At(2024, 1, 9, hour), At(2024, 1, 9, hour, 30)));
    view.Refresh(&doc);
    const SOrgMonthCell& cell = view.Cells()[static_cast<size_t>(CellOf(QDate(2024, 1, 9)))];
    EXPECT_EQ(cell.shownBoxes, 3);
    EXPECT_EQ(cell.taskCount, 6);
    // Boxes exist only for the three shown tasks; the other three are only counted.
    EXPECT_EQ(view.Boxes().size(), 3u);
}

TEST_F(MonthViewTest, RowsChangeByWheelMenuAndCaptionDoubleClick) {
    // Wheel never goes below 6 rows or above 52. A step with the second argument false leaves the
    // row count as it is.
    view.Wheel(-1, true);
    EXPECT_EQ(view.WeekRows(), 6);
    view.Wheel(1, false);
    EXPECT_EQ(view.WeekRows(), 6);
    view.Wheel(3, true);
    EXPECT_EQ(view.WeekRows(), 9);
    view.Wheel(100, true);
    EXPECT_EQ(view.WeekRows(), 52);

    // A double click in the caption row gives no action. From 52 rows the first one sets 13 and
    // the next sets 6.
    EXPECT_EQ(view.DoubleClick(50, 5).kind, SOrgCalendarAction::None);
    EXPECT_EQ(view.WeekRows(), 13);
    view.DoubleClick(50, 5);
    EXPECT_EQ(view.WeekRows(), 6);

    const auto menu = COrgMonthView::WeekRowsMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].text, QStringLiteral("1 month (default)"));
    EXPECT_EQ(menu[2].value, 14);
    // Choosing a row count returns a hint text. Ten rows give 10 × 7 = 70 cells, and the cell list
    // is rebuilt to match.
    EXPECT_EQ(view.ChooseWeekRows(10, &doc), QStringLiteral("You can also use Ctrl+Mouse wheel"));
    EXPECT_EQ(view.WeekRows(), 10);
    EXPECT_EQ(view.CellCount(), 70);
    EXPECT_EQ(view.Cells().size(), 70u);
    EXPECT_EQ(view.ContextMenuAt(50, 5), EOrgCalendarMenu::WeekRows);
}

TEST_F(MonthViewTest, DoubleClickOpensOrCreates) {
    const QString guid = Add(Task("dentist", At(2024, 1, 9, 8), At(2024, 1, 9, 9)));
    view.Refresh(&doc);
    // The point 20 pixels below the top of cell 8 (9 January) lies in the dentist's box, so it
    // opens that task. The same height in cell 9 hits no box, so it creates a task starting on 10
    // January.
    const SOrgCalendarAction open = view.DoubleClick(150, 18 + 64 + 20);
    EXPECT_EQ(open.kind, SOrgCalendarAction::OpenTask);
    EXPECT_EQ(open.guid, guid);
    const SOrgCalendarAction create = view.DoubleClick(250, 18 + 64 + 20);
    EXPECT_EQ(create.kind, SOrgCalendarAction::CreateTask);
    EXPECT_EQ(DateOf(create.start), QDate(2024, 1, 10));
}

TEST_F(MonthViewTest, RefreshWithoutFolderShowsNothing) {
    Add(Task("x", At(2024, 1, 9, 8), At(2024, 1, 9, 9)));
    view.SetFolder(QString());
    QStringList trace;
    // The listener is cleared right after Refresh, so the single trace line that is expected comes
    // from that call alone.
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    view.Refresh(&doc);
    OrgSetTraceListener({});
    EXPECT_TRUE(view.Boxes().empty());
    EXPECT_EQ(trace.size(), 1);
}

// ---------------------------------------------------------------------------------------------

TEST(MonthBoldDaysTest, WeeklyTaskMakesItsDaysBoldInEveryShownMonth) {
    COrgDocument doc;
    doc.AddItem(Weekly(Task("gym", At(2024, 1, 10, 18), At(2024, 1, 10, 19)), "mon,thu,"));
    // The control shows December's last days, January to March, and April's first days.
    const auto masks = OrgUpdateMonthCalendarCtrlDaysState(At(2023, 12, 25), At(2024, 4, 7), "\\", &doc);
    ASSERT_EQ(masks.size(), 5u);
    // December has no bold days because the series only begins on 10 January.
    EXPECT_EQ(masks[0], (SOrgMonthDayMask{2023, 12, 0}));
    EXPECT_EQ(BoldDays(masks[1].mask), (std::vector<int>{11, 15, 18, 22, 25, 29}));
    EXPECT_EQ(BoldDays(masks[2].mask), (std::vector<int>{1, 5, 8, 12, 15, 19, 22, 26, 29}));
    EXPECT_EQ(BoldDays(masks[3].mask), (std::vector<int>{4, 7, 11, 14, 18, 21, 25, 28}));
    // April is counted in full, beyond the days shown.
    EXPECT_EQ(BoldDays(masks[4].mask), (std::vector<int>{1, 4, 8, 11, 15, 18, 22, 25, 29}));
    EXPECT_EQ(masks[4].year, 2024);
    EXPECT_EQ(masks[4].month, 4);
}

TEST(MonthBoldDaysTest, TasksThatDoNotRepeatMakeOnlyTheirStartDayBold) {
    COrgDocument doc;
    doc.AddItem(Task("trip", At(2024, 2, 3, 9), At(2024, 2, 5, 18)));
    // Inside a shown month but before the shown range: not counted.
    doc.AddItem(Task("early", At(2024, 1, 5, 9), At(2024, 1, 5, 10)));
    // A start at midnight after the last shown day still counts; a later one does not.
    doc.AddItem(Task("after", At(2024, 3, 11), At(2024, 3, 11, 1)));
    doc.AddItem(Task("beyond", At(2024, 3, 12, 9), At(2024, 3, 12, 10)));
    doc.AddItem(Task("elsewhere", At(2024, 2, 20, 9), At(2024, 2, 20, 10), "\\Home"));
    // The range from 29 January to 10 March gives masks for January to March. The \Home task lies
    // outside the \Work folder and is left out.
    const auto masks = OrgUpdateMonthCalendarCtrlDaysState(At(2024, 1, 29), At(2024, 3, 10), "\\Work", &doc);
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(masks[0].mask, 0u);
    EXPECT_EQ(BoldDays(masks[1].mask), (std::vector<int>{3}));
    EXPECT_EQ(BoldDays(masks[2].mask), (std::vector<int>{11}));
}

TEST(MonthBoldDaysTest, NoFolderOrInvertedRangeGivesNoMonths) {
    COrgDocument doc;
    doc.AddItem(Task("x", At(2024, 2, 3, 9), At(2024, 2, 3, 10)));
    // An end before the start gives no months, and so does an empty folder.
    EXPECT_TRUE(OrgUpdateMonthCalendarCtrlDaysState(At(2024, 2, 1), At(2024, 1, 1), "\\", &doc).empty());
    EXPECT_TRUE(OrgUpdateMonthCalendarCtrlDaysState(At(2024, 1, 1), At(2024, 2, 1), QString(), &doc).empty());
}
