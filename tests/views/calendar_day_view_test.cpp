/*
 * Exercises the calendar day view together with the free layout, drag, resize, drop, tooltip and
 * color rules it relies on. Most tests go through the fixture: items are built with COrgTestItem
 * helpers and added to a COrgDocument. Refresh then hands the document to the view and returns the
 * boxes it laid out, and their rects, columns and guids are checked against figures derived from
 * the slot height, column pitch and insets. Other tests call the free functions directly with
 * tables of cases. Some install a fake main window or desktop to observe undo entries, refreshes
 * and beeps.
 */
#include "base/date_math.h"
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/undo_log.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"
#include "views/calendar_day_view.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds a date-time from calendar fields; hour and minute default to midnight, so a whole-day
// date needs only three numbers.
COrgDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(year, month, day, hour, minute);
}

// Computed date-times are compared to the second, as they are shown.
QDateTime Q(const COrgDateTime& date) {
    return date.ToQDateTime();
}

// Makes a task in one backslash-separated folder running from start to end; the default folder
// lies under the root folder the fixture shows.
COrgTestItem Task(const QString& title, const COrgDateTime& start, const COrgDateTime& end,
                  const QString& folder = QStringLiteral("\\Work")) {
    return COrgTestItem(OrgItemTask, title).In({folder}).From(start).To(end);
}

// Turns repetition on and sets its type through item variables; a weekday list is set only when
// one is given, so daily series carry none.
COrgTestItem Repeating(COrgTestItem task, const QString& type, const QString& weekdays = QString()) {
    task.Var(kOrgVarRepeatActive, 1).Var(kOrgVarRepeatType, type);
    if (!weekdays.isEmpty())
        task.Var(kOrgVarRepeatWeekdays, weekdays);
    return task;
}

// Monday 15 January 2024 is the first column in these tests.
const COrgDateTime kMonday = At(2024, 1, 15);

// A view whose single day column has a layout width of 300 pixels: client 381 wide, less the
// scroll bar (20) and the hour labels (60), is a pitch of 301.
class CalendarDayViewTest : public ::testing::Test {
protected:
    // Monday the 15th as first day and the root folder apply to every test; tests that need
    // several columns set the day count and client size again afterwards.
    void SetUp() override {
        view.SetClientRect({0, 0, 381, 500});
        view.SetFirstDay(kMonday);
        view.SetFolder(QStringLiteral("\\"));
    }

    // Returns the guid of the stored copy, which later checks compare with box guids.
    QString Add(const COrgItem& item) { return doc.AddItem(item).GetGuid(); }

    // Lays out the document's items for the view's current settings; tests read the boxes from
    // this returned copy or from view.Boxes().
    std::vector<SOrgCalendarBox> Refresh() {
        view.Refresh(&doc);
        return view.Boxes();
    }

    COrgDocument doc;
    COrgCalendarDayView view;
};

// A box from 61 to 208 is 147 wide.
int Width(const SOrgRect& r) {
    return r.right - r.left;
}

} // namespace

// At 800 x 600 the content starts below an 18-pixel caption row and stops before the 20-pixel
// scroll bar. Twenty-four hourly slots of 18 pixels give the day height, and (780 - 60) / 7
// truncates 102.86 to a pitch of 102. Columns count from 1, so column 3 starts two pitches after
// the labels, ends one pixel before the third pitch, and shows the 17th.
TEST_F(CalendarDayViewTest, GeometryFollowsSlotsAndColumns) {
    view.SetDaysShown(7);
    view.SetClientRect({0, 0, 800, 600});
    EXPECT_EQ(view.ContentRect(), (SOrgRect{0, 18, 780, 600}));
    EXPECT_EQ(view.DayHeight(), 24 * 18);
    EXPECT_EQ(view.ColumnPitch(), (780 - 60) / 7);
    EXPECT_EQ(view.ColumnLeft(1), 60);
    EXPECT_EQ(view.ColumnLeft(3), 60 + 2 * 102);
    EXPECT_EQ(view.ColumnRight(3), 60 + 3 * 102 - 1);
    EXPECT_EQ(Q(view.ColumnDate(3)), Q(At(2024, 1, 17)));

    view.SetMinutesPerSlot(70); // 20 whole slots a day
    EXPECT_EQ(view.DayHeight(), 20 * 18);
    view.SetZoomLevel(3);
    EXPECT_EQ(view.SlotHeight(), 26);
    // Slot 2 of 70 minutes begins 140 minutes after midnight, hence 02:20.
    EXPECT_EQ(view.HourLabel(2), QStringLiteral("02:20"));
}

// 1440 minutes, the very end of the day, maps to the bottom edge at DayHeight; one minute more is
// refused, returns false and leaves a trace line.
TEST_F(CalendarDayViewTest, TimeAfterMidnightIsRefusedWithATrace) {
    QStringList trace;
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    int y = -1;
    EXPECT_TRUE(view.TimeY(1440, y));
    EXPECT_EQ(y, view.DayHeight());
    EXPECT_FALSE(view.TimeY(1441, y));
    OrgSetTraceListener({});
    EXPECT_TRUE(trace.contains(kOrgDayViewBadTimeTrace));
}

// A 10 x 10 client leaves no room for the hour labels and scroll bar, and an empty folder selects
// nothing. Both are reported through the trace, and the refresh yields no boxes although a task
// falls on Monday.
TEST_F(CalendarDayViewTest, TooSmallWindowAndMissingFolderAreTraced) {
    QStringList trace;
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    view.SetClientRect({0, 0, 10, 10});
    Add(Task("a", At(2024, 1, 15, 9), At(2024, 1, 15, 10)));
    view.SetFolder(QString());
    EXPECT_TRUE(Refresh().empty());
    OrgSetTraceListener({});
    EXPECT_TRUE(trace.contains(kOrgDayViewBadSizeTrace));
    EXPECT_TRUE(trace.contains(kOrgDayViewNoFolderTrace));
}

// The two tasks overlap between 9:30 and 10:00, so each gets 300 / 2 - 3 = 147 pixels; the first
// starts one pixel inside the column, at 61.
TEST_F(CalendarDayViewTest, TwoOverlappingTasksShareTheColumn) {
    Add(Task("first", At(2024, 1, 15, 9), At(2024, 1, 15, 10)));
    Add(Task("second", At(2024, 1, 15, 9, 30), At(2024, 1, 15, 11)));
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rect.left, 61);
    EXPECT_EQ(Width(boxes[0].rect), 147);
    // The second starts 147 + 4 pixels to the right; its right edge is where 147 pixels end.
    EXPECT_EQ(boxes[1].rect.left, 61 + 147 + 4);
    EXPECT_EQ(boxes[1].rect.right, 61 + 147 + 147);
}

// A share comes from how many boxes a box overlaps, not from free room. C would fit in B's half,
// but A overlaps C and comes before it in the document, so C is shifted by one half. A overlaps
// two boxes, so it gets 300 / 3 - 3 = 97 and moves one share right of B.
TEST_F(CalendarDayViewTest, LayoutCountsOverlapsItDoesNotPack) {
    // A overlaps B and C; B and C do not overlap each other.
    Add(Task("B", At(2024, 1, 15, 9), At(2024, 1, 15, 10)));
    Add(Task("A", At(2024, 1, 15, 9), At(2024, 1, 15, 12)));
    Add(Task("C", At(2024, 1, 15, 11), At(2024, 1, 15, 12)));
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].rect.left, 61); // B: half, no shift
    EXPECT_EQ(Width(boxes[0].rect), 147);
    EXPECT_EQ(boxes[1].rect.left, 61 + 97 + 4); // A: a third, after B
    EXPECT_EQ(boxes[1].rect.right, 61 + 97 + 97);
    EXPECT_EQ(boxes[2].rect.left, 61 + 147 + 4); // C: half, shifted by one half
    EXPECT_EQ(boxes[2].rect.right, 61 + 147 + 147);
}

// The fixed seed 7 keeps the 50 rounds reproducible; each round lays out up to 60 boxes in a
// random width from 0 to 399 and demands the same rects as the quadratic reference.
TEST(CalendarLayoutTest, MatchesThePairwiseRuleOnRandomColumns) {
    // The layout counts overlaps from sorted edges; these pairwise counts are what it must agree with.
    const auto pairwise = [](std::vector<SOrgCalendarBox> boxes, int width) {
        // Boxes overlap when either one's bottom lies within the other's top and bottom inclusive,
        // so a box ending exactly where another starts counts as overlapping.
        const auto overlap = [](const SOrgRect& a, const SOrgRect& b) {
            return (b.bottom >= a.top && b.bottom <= a.bottom) || (a.bottom >= b.top && a.bottom <= b.bottom);
        };
        // Overlaps are judged on this untouched copy, so boxes placed earlier in the loop cannot
        // change the counts of later ones.
        const std::vector<SOrgCalendarBox> original = boxes;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int count = 0;
            int before = 0;
            for (size_t j = 0; j < boxes.size(); ++j) {
                if (j != i && overlap(original[i].rect, original[j].rect)) {
                    ++count;
                    // before counts the overlapping boxes that precede i in the vector, which
                    // decides how far i is shifted.
                    before += j < i;
                }
            }
            OrgCalendarPlaceBox(boxes[i].rect, count, before, width);
        }
        return boxes;
    };
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int count = 1 + int(random() % 60);
        // Widths include 0 and values too small to share, so these placements are compared as
        // well.
        const int width = int(random() % 400);
        std::vector<SOrgCalendarBox> boxes(static_cast<size_t>(count));
        for (auto& box : boxes) {
            // Coarse positions so that touching and equal edges are common.
            const int top = int(random() % 30) * 10;
            box.rect = {61, top, 61 + width, top + 10 * (1 + int(random() % 8))};
        }
        std::vector<SOrgCalendarBox> laidOut = boxes;
        // Lays out the whole range, index 0 to the end, as a single column.
        OrgCalendarLayoutColumn(laidOut, 0, laidOut.size(), width);
        const auto expected = pairwise(boxes, width);
        for (size_t i = 0; i < boxes.size(); ++i)
            ASSERT_EQ(laidOut[i].rect, expected[i].rect) << "round " << round << " box " << i;
    }
}

// A five-minute task at 9:00 (9 x 18 = 162) would be only 1.5 pixels high, so it is drawn at the
// 20-pixel minimum.
TEST_F(CalendarDayViewTest, ShortAndLateTasksStayVisible) {
    Add(Task("five minutes", At(2024, 1, 15, 9), At(2024, 1, 15, 9, 5)));
    Add(Task("late", At(2024, 1, 15, 23, 55), At(2024, 1, 15, 23, 59)));
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 2u);
    // 20 pixels from the top edge of the box to the bottom edge, 1 pixel inset at each.
    EXPECT_EQ(boxes[0].rect.top, 162 + 1);
    EXPECT_EQ(boxes[0].rect.bottom, 162 + 20 - 1);
    // 23:55 lies at 430 of 432: lifted by 10.
    EXPECT_EQ(boxes[1].rect.top, 430 - 10 + 1);
    EXPECT_EQ(boxes[1].rect.bottom, 430 - 10 + 20 - 1);
}

// At 780 wide and 7 days the pitch is (760 - 60) / 7 = 100. A trip from Monday 22:00 to Wednesday
// 02:00 becomes one box per day in columns 1 to 3. Each box is marked multi-day, shows 22:00 on
// its own date, and is one 18-pixel slot tall at 22 x 18 = 396 instead of being stretched over its
// real hours.
TEST_F(CalendarDayViewTest, MultiDayTaskIsOneSlotOnEveryDayItSpans) {
    view.SetDaysShown(7);
    view.SetClientRect({0, 0, 780, 500});
    const QString guid = Add(Task("trip", At(2024, 1, 15, 22), At(2024, 1, 17, 2)));
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].guid, guid);
        EXPECT_EQ(boxes[i].column, i + 1);
        EXPECT_TRUE(boxes[i].multiDay);
        EXPECT_EQ(Q(boxes[i].start), Q(At(2024, 1, 15 + i, 22)));
        EXPECT_EQ(boxes[i].rect.top, 396 + 1);
        EXPECT_EQ(boxes[i].rect.bottom, 396 + 18 - 1);
    }
}

// The daily stand-up starts on Wednesday, so it appears only in columns 3 to 7 and never before
// its first date. The weekly Tuesday series stored on 1 January shows its occurrence of the 16th,
// 15 days later, with both ends moved by that shift.
TEST_F(CalendarDayViewTest, RepeatingTaskIsDrawnOnEveryOccurrence) {
    view.SetDaysShown(7);
    view.SetClientRect({0, 0, 780, 500});
    const QString daily =
        Add(Repeating(Task("stand-up", At(2024, 1, 17, 9), At(2024, 1, 17, 9, 15)), "day(s)"));
    // An occurrence that runs past midnight reaches the bottom of its day.
    const QString night =
        Add(Repeating(Task("night", At(2024, 1, 1, 22), At(2024, 1, 2, 2)), "weekly", "tue,"));
    const auto boxes = Refresh();
    std::vector<int> dailyColumns;
    for (const auto& box : boxes) {
        if (box.guid == daily) {
            dailyColumns.push_back(box.column);
            EXPECT_EQ(box.start.TimeOfDay(), At(2024, 1, 1, 9).TimeOfDay());
            EXPECT_FALSE(box.multiDay);
        } else {
            ASSERT_EQ(box.guid, night);
            EXPECT_EQ(box.column, 2);
            EXPECT_EQ(Q(box.start), Q(At(2024, 1, 16, 22)));
            EXPECT_EQ(Q(box.end), Q(At(2024, 1, 17, 2)));
            EXPECT_EQ(box.occurrenceShiftDays, 15);
            EXPECT_EQ(box.rect.bottom, view.DayHeight() - 1);
        }
    }
    EXPECT_EQ(dailyColumns, (std::vector<int>{3, 4, 5, 6, 7}));
}

// (280 - 60) / 100 gives a pitch of 2 pixels. Five identical tasks crowd the column of the 20th,
// and the daily series adds one box for each of the 100 days shown, 105 in all; every box still
// keeps the 4-pixel minimum width.
TEST_F(CalendarDayViewTest, NarrowColumnsKeepBoxesFourPixelsWide) {
    view.SetDaysShown(100);
    view.SetClientRect({0, 0, 300, 500}); // a pitch of 2 pixels
    for (int i = 0; i < 5; ++i)
        Add(Task("busy", At(2024, 1, 20, 9), At(2024, 1, 20, 12)));
    Add(Repeating(Task("daily", At(2024, 1, 1, 10), At(2024, 1, 1, 11)), "day(s)"));
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 100u + 5u);
    for (const auto& box : boxes)
        EXPECT_GE(Width(box.rect), 4);
}

TEST(CalendarLayoutTest, CrowdedColumnsKeepTheirBoxesInsideAndFourPixelsWide) {
    // Enough overlapping boxes make the share of each (width / n - 3) negative or tiny; stepping
    // by it would push the later boxes left over the hour labels and the days before.
    struct SCase {
        int width;
        int count;
    };
    // The cases run from a plain two-box split to counts where width / n - 3 is 4 (300 / 40), 0
    // (300 / 80), 1 (120 / 30), -1 (99 / 40 and 60 / 25) or -3 (300 / 500).
    const SCase cases[] = {{300, 2}, {300, 40}, {300, 80}, {300, 500}, {120, 30}, {99, 40}, {60, 25}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.count << " boxes");
        const int left = 61;
        std::vector<SOrgCalendarBox> boxes(static_cast<size_t>(c.count));
        for (auto& box : boxes)
            box.rect = {left, 100, left + c.width, 140};
        OrgCalendarLayoutColumn(boxes, 0, boxes.size(), c.width);
        int previousLeft = left;
        for (const auto& box : boxes) {
            EXPECT_GE(box.rect.left, previousLeft); // later boxes never further left
            EXPECT_LE(box.rect.right, left + c.width + 4);
            EXPECT_GE(Width(box.rect), 4);
            previousLeft = box.rect.left;
        }
    }
}

// Folder \Work also takes its subfolder \Work\Sub and leaves out \Home. The filter then drops the
// task titled hidden, and the note is left out for not being a task although it lies in \Work,
// which leaves one box.
TEST_F(CalendarDayViewTest, FolderAndFilterChooseTheTasks) {
    Add(Task("work", At(2024, 1, 15, 9), At(2024, 1, 15, 10), "\\Work\\Sub"));
    Add(Task("home", At(2024, 1, 15, 9), At(2024, 1, 15, 10), "\\Home"));
    Add(Task("hidden", At(2024, 1, 15, 9), At(2024, 1, 15, 10), "\\Work"));
    Add(Task("a note", At(2024, 1, 15, 9), At(2024, 1, 15, 10)).Type(OrgItemNote));
    view.SetFolder(QStringLiteral("\\Work"));
    view.SetFilter([](const COrgItem& item) { return item.GetTitle() != QLatin1String("hidden"); });
    const auto boxes = Refresh();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("work"));
}

// The two 100-pixel columns start at x 60 and x 160, and the grid lies below the 18-pixel
// captions. A point 2 pixels into slot 3 of column 2 is Tuesday 03:00.
TEST_F(CalendarDayViewTest, PointsMapToCellsAndBoxes) {
    view.SetDaysShown(2);
    view.SetClientRect({0, 0, 280, 300}); // pitch (260 - 60) / 2 = 100, content from y 18
    Add(Task("meeting", At(2024, 1, 16, 10), At(2024, 1, 16, 11)));
    Refresh();

    EXPECT_EQ(view.Locate(30, 5).area, EOrgDayViewArea::DayCaptions);
    EXPECT_EQ(view.Locate(30, 100).area, EOrgDayViewArea::HourLabels);
    EXPECT_EQ(view.Locate(270, 100).area, EOrgDayViewArea::Outside); // the scroll bar
    COrgDateTime cell;
    ASSERT_TRUE(view.CellDateTimeAt(170, 18 + 3 * 18 + 2, cell));
    EXPECT_EQ(Q(cell), Q(At(2024, 1, 16, 3)));

    // Scrolled down by 8 slots: the same point is 8 hours later.
    view.SetScrollY(8 * 18);
    EXPECT_EQ(view.ScrollY(), 8 * 18);
    ASSERT_TRUE(view.CellDateTimeAt(170, 18 + 2 * 18 + 2, cell));
    EXPECT_EQ(Q(cell), Q(At(2024, 1, 16, 10)));
    // The box of 10:00 to 11:00 in column 2: grid x 161..258, y 181..197.
    const int inside = 18 + 181 - 8 * 18 + 5;
    EXPECT_EQ(view.BoxAt(200, inside), 0);
    // x 100 lies in column 1, which holds no box.
    EXPECT_EQ(view.BoxAt(100, inside), -1);
    EXPECT_FALSE(view.IsOnResizeCornerAt(200, inside));
    // The resize corner sits at the box's bottom right: on the bottom row x 255 qualifies and x
    // 250 does not.
    EXPECT_TRUE(view.IsOnResizeCornerAt(255, 18 + 196 - 8 * 18));
    EXPECT_FALSE(view.IsOnResizeCornerAt(250, 18 + 196 - 8 * 18));

    SOrgCalendarAction open = view.DoubleClick(200, inside);
    EXPECT_EQ(open.kind, SOrgCalendarAction::OpenTask);
    EXPECT_EQ(open.guid, view.Boxes()[0].guid);
    // A double click on free space in column 1 proposes a new task at Monday 10:00, the cell under
    // the point; over the hour labels it does nothing.
    SOrgCalendarAction create = view.DoubleClick(100, inside);
    EXPECT_EQ(create.kind, SOrgCalendarAction::CreateTask);
    EXPECT_EQ(Q(create.start), Q(At(2024, 1, 15, 10)));
    EXPECT_EQ(view.DoubleClick(30, inside).kind, SOrgCalendarAction::None);

    // The context menu depends on the area under the point: a box, a free cell, the captions (day
    // count) or the hour labels (slot length).
    EXPECT_EQ(view.ContextMenuAt(200, inside), EOrgCalendarMenu::Box);
    EXPECT_EQ(view.ContextMenuAt(100, inside), EOrgCalendarMenu::FreeCell);
    EXPECT_EQ(view.ContextMenuAt(100, 5), EOrgCalendarMenu::DayCount);
    EXPECT_EQ(view.ContextMenuAt(30, 100), EOrgCalendarMenu::SlotLength);
}

// Without Ctrl, one notch down (-1) scrolls by two 18-pixel slots; three notches up would pass the
// top, so the scroll stops at 0.
TEST_F(CalendarDayViewTest, WheelScrollsOrChangesSlotsAndDays) {
    view.SetClientRect({0, 0, 381, 200});
    view.Wheel(-1, false, 200, 100);
    EXPECT_EQ(view.ScrollY(), 36);
    view.Wheel(3, false, 200, 100);
    EXPECT_EQ(view.ScrollY(), 0); // never above the top

    // With Ctrl over the hour labels each notch changes the slot by 10 minutes (60 to 70), within
    // 10 to 120, and flags a refresh. Over the grid Ctrl changes the day count, within 1 to 100.
    Refresh();
    EXPECT_FALSE(view.NeedsRefresh());
    view.Wheel(1, true, 30, 100); // over the hour labels
    EXPECT_EQ(view.MinutesPerSlot(), 70);
    EXPECT_TRUE(view.NeedsRefresh());
    view.Wheel(10, true, 30, 100);
    EXPECT_EQ(view.MinutesPerSlot(), 120);
    view.Wheel(-20, true, 30, 100);
    EXPECT_EQ(view.MinutesPerSlot(), 10);

    view.Wheel(-1, true, 200, 100);
    EXPECT_EQ(view.DaysShown(), 1);
    view.Wheel(150, true, 200, 100);
    EXPECT_EQ(view.DaysShown(), 100);
    // The pending refresh runs on the first timer tick, which returns true; the second tick finds
    // nothing to do.
    EXPECT_TRUE(view.OnTimer(&doc));
    EXPECT_FALSE(view.OnTimer(&doc));
}

// The menus offer 1 to 12 days and five slot lengths. Choosing 15 minutes makes 1440 / 15 = 96
// rows, and choosing a day count returns a hint about the wheel.
TEST_F(CalendarDayViewTest, MenusSetDaysAndSlots) {
    const auto days = COrgCalendarDayView::DayCountMenu();
    ASSERT_EQ(days.size(), 12u);
    EXPECT_EQ(days[0].text, QStringLiteral("1 day"));
    EXPECT_EQ(days[11].text, QStringLiteral("12 days"));
    const auto lengths = COrgCalendarDayView::SlotLengthMenu();
    ASSERT_EQ(lengths.size(), 5u);
    EXPECT_EQ(lengths[1].text, QStringLiteral("15 minutes"));
    EXPECT_EQ(lengths[4].value, 120);

    EXPECT_EQ(view.ChooseDayCount(4, &doc), QStringLiteral("You can also use Ctrl+Mouse wheel"));
    EXPECT_EQ(view.DaysShown(), 4);
    view.ChooseSlotLength(15, &doc);
    EXPECT_EQ(view.MinutesPerSlot(), 15);
    EXPECT_EQ(view.RowCount(), 96);
}

// Three columns of (380 - 60) / 3 = 106 pixels. The daily series c has a box in every column, so
// index looks a box up by guid and column.
TEST_F(CalendarDayViewTest, ClicksSelectBoxes) {
    view.SetDaysShown(3);
    view.SetClientRect({0, 0, 400, 500});
    const QString a = Add(Task("a", At(2024, 1, 15, 9), At(2024, 1, 15, 10)));
    const QString b = Add(Task("b", At(2024, 1, 16, 9), At(2024, 1, 16, 10)));
    const QString c = Add(Repeating(Task("c", At(2024, 1, 15, 13), At(2024, 1, 15, 14)), "day(s)"));
    Refresh();
    const auto index = [&](const QString& guid, int column) {
        for (size_t i = 0; i < view.Boxes().size(); ++i) {
            if (view.Boxes()[i].guid == guid && view.Boxes()[i].column == column)
                return int(i);
        }
        return -1;
    };
    // A plain click replaces the selection, so only b remains after the second click.
    view.Click(index(a, 1), false);
    view.Click(index(b, 2), false);
    EXPECT_EQ(view.SelectedGuids(), QStringList({b}));
    view.Click(index(c, 3), true);
    EXPECT_EQ(view.SelectedGuids(), QStringList({b, c}));
    EXPECT_FALSE(view.IsSelected(index(c, 1))); // the box is selected, not every occurrence
    view.Click(index(a, 1), true);              // adds a; c, which had the focus, stays
    EXPECT_EQ(view.SelectedGuids(), QStringList({a, b, c}));
    view.Click(index(a, 1), true); // toggles a off again
    EXPECT_EQ(view.SelectedGuids(), QStringList({b, c}));
    EXPECT_FALSE(view.IsSelected(index(a, 1)));
    // The selection survives a refresh.
    Refresh();
    EXPECT_TRUE(view.IsSelected(index(b, 2)));
    // Clicking no box (-1) without Ctrl clears the selection.
    view.Click(-1, false);
    EXPECT_TRUE(view.SelectedGuids().isEmpty());
}

// A move must exceed the distance (4 pixels does not drag, 5 does, on either axis) and must come
// before the double-click time runs out (500 ms after the press is too late). Both limits are held
// in bounds: with distance 1 a 3-pixel move still does not drag, and distance 50 accepts 11; a
// 9000 ms time acts as 3000, and a 10 ms time still allows 49.
TEST(CalendarRulesTest, PressBecomesDragBeyondDistanceWithinTime) {
    struct Case {
        int dx, dy;
        qint64 elapsed;
        int distance, doubleClick;
        bool drag;
    };
    const Case cases[] = {
        {5, 0, 100, 4, 500, true},   {4, 0, 100, 4, 500, false},   {0, -5, 100, 4, 500, true},
        {5, 0, 500, 4, 500, false},  {3, 0, 100, 1, 500, false},   {11, 0, 100, 50, 500, true},
        {5, 0, 2999, 4, 9000, true}, {5, 0, 3000, 4, 9000, false}, {5, 0, 49, 4, 10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgCalendarPressBecomesDrag(c.dx, c.dy, c.elapsed, c.distance, c.doubleClick), c.drag)
            << c.dx << "," << c.dy << " after " << c.elapsed;
}

// A target after the start moves the end, and a target before the start moves the start instead;
// date-only moves, as in the month grid, keep the time of day. The shift maps a target on an
// occurrence back to the stored task: Wednesday 11:30 with a shift of 2 sets Monday 11:30, and the
// 18th with a shift of 2 sets the 16th at 10:00.
TEST(CalendarRulesTest, ResizeMovesTheEndOrTheStart) {
    struct Case {
        const char* name;
        COrgDateTime to;
        bool dateOnly;
        qint64 shift;
        COrgDateTime start, end;
    };
    const COrgDateTime start = At(2024, 1, 15, 9);
    const COrgDateTime end = At(2024, 1, 15, 10);
    const Case cases[] = {
        {"end later", At(2024, 1, 15, 12), false, 0, start, At(2024, 1, 15, 12)},
        {"before the start", At(2024, 1, 15, 8), false, 0, At(2024, 1, 15, 8), end},
        {"onto the start", start, false, 0, start, start},
        {"month: end date", At(2024, 1, 18), true, 0, start, At(2024, 1, 18, 10)},
        {"month: start date", At(2024, 1, 12), true, 0, At(2024, 1, 12, 9), end},
        // The Wednesday occurrence of a task stored on Monday: its end goes to Monday 11:30.
        {"occurrence", At(2024, 1, 17, 11, 30), false, 2, start, At(2024, 1, 15, 11, 30)},
        {"month occurrence", At(2024, 1, 18), true, 2, start, At(2024, 1, 16, 10)},
    };
    for (const Case& c : cases) {
        COrgDateTime s = start;
        COrgDateTime e = end;
        OrgCalendarResizeTimes(s, e, c.to, c.dateOnly, c.shift);
        EXPECT_EQ(Q(s), Q(c.start)) << c.name;
        EXPECT_EQ(Q(e), Q(c.end)) << c.name;
    }
    COrgDateTime s = start;
    COrgDateTime e = end;
    // Resizing the end onto the value it already has reports no change.
    EXPECT_FALSE(OrgCalendarResizeTimes(s, e, end, false));
}

// A 22:00-to-02:00 task keeps its 4 hours when dropped at 9:30, and a date-only drop changes only
// the date and keeps 9:30. With a null end only the start moves, and the end stays null.
TEST(CalendarRulesTest, DropKeepsTheDuration) {
    COrgDateTime start = At(2024, 1, 15, 22);
    COrgDateTime end = At(2024, 1, 16, 2);
    OrgCalendarDropTimes(start, end, At(2024, 2, 1, 9, 30), false);
    EXPECT_EQ(Q(start), Q(At(2024, 2, 1, 9, 30)));
    EXPECT_EQ(Q(end), Q(At(2024, 2, 1, 13, 30)));
    OrgCalendarDropTimes(start, end, At(2024, 2, 10), true);
    EXPECT_EQ(Q(start), Q(At(2024, 2, 10, 9, 30)));
    EXPECT_EQ(Q(end), Q(At(2024, 2, 10, 13, 30)));

    COrgDateTime unset(0.0, COrgDateTime::Null);
    OrgCalendarDropTimes(start, unset, At(2024, 3, 1, 8), false);
    EXPECT_EQ(Q(start), Q(At(2024, 3, 1, 8)));
    EXPECT_EQ(unset.GetStatus(), COrgDateTime::Null);
}

// The text holds three links, one per CRLF-ended line. The task moves to the drop time and keeps
// its 90 minutes, the note stays, and the folder link, marked true, is ignored, so 1 is returned.
// The drop adds one undo entry and one recorded refresh; text with no links returns 0 and adds no
// undo entry.
TEST(CalendarRulesTest, DroppedTasksMoveOthersAreIgnored) {
    COrgDocument doc;
    COrgFakeMainWindow window;
    OrgSetMainWindow(&window);
    COrgChangeRecorder changes;
    const COrgItem& stored = doc.AddItem(Task("task", At(2024, 1, 15, 9), At(2024, 1, 15, 10, 30)));
    const QString task = stored.GetGuid();
    const QString note =
        doc.AddItem(Task("note", At(2024, 1, 15, 9), At(2024, 1, 15, 10)).Type(OrgItemNote)).GetGuid();
    const QString text =
        OrgMakeItemLink("db", task, false, "task") + "\r\n" + OrgMakeItemLink("db", note, false, "note") +
        "\r\n" + OrgMakeItemLink("db", "{00000000-0000-0000-0000-000000000001}", true, "folder") + "\r\n";
    const int undoBefore = OrgUndoLog().GetCount();

    EXPECT_EQ(OrgCalendarDropTasks(text, At(2024, 1, 20, 14), false, &doc), 1);
    EXPECT_EQ(Q(doc.FindItemByGuid(task)->GetTaskStart()), Q(At(2024, 1, 20, 14)));
    EXPECT_EQ(Q(doc.FindItemByGuid(task)->GetTaskEnd()), Q(At(2024, 1, 20, 15, 30)));
    EXPECT_EQ(Q(doc.FindItemByGuid(note)->GetTaskStart()), Q(At(2024, 1, 15, 9)));
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);
    EXPECT_EQ(changes.Refreshes(), 1);

    // Not item links: nothing happens.
    EXPECT_EQ(OrgCalendarDropTasks(QStringLiteral("hello"), At(2024, 1, 20, 14), false, &doc), 0);
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);
    // Clears the global main window so later tests do not reach this fake, which dies with the
    // test.
    OrgSetMainWindow(nullptr);
}

TEST(CalendarRulesTest, ADroppedLaterOccurrenceMovesItsSeriesByAsMuch) {
    COrgDocument doc;
    const QString daily =
        doc.AddItem(Repeating(Task("daily", At(2024, 1, 15, 9), At(2024, 1, 15, 10)), "day(s)")).GetGuid();
    const QString single = doc.AddItem(Task("single", At(2024, 1, 16, 8), At(2024, 1, 16, 9))).GetGuid();
    const auto links = [&](const QStringList& guids) {
        QString text;
        for (const QString& guid : guids)
            text += OrgMakeItemLink("db", guid, false, "t") + "\r\n";
        return text;
    };
    // Wednesday's occurrence (two days after the start) goes to Wednesday 11:00: the series now
    // starts at 11:00 on Monday still, and Monday and Tuesday keep their occurrences.
    SOrgCalendarDragOrigin origin{daily.toLower(), 2};
    SOrgCalendarDragOrigin parsed;
    ASSERT_TRUE(OrgParseCalendarDragOrigin(OrgCalendarDragOriginText(origin), parsed));
    EXPECT_EQ(OrgCalendarDropTasks(links({daily, single}), At(2024, 1, 17, 11), false, &doc, parsed), 2);
    // Wednesday's 09:00 occurrence landing at 11:00 is a 2-hour move, applied to the stored Monday
    // start and end.
    EXPECT_EQ(Q(doc.FindItemByGuid(daily)->GetTaskStart()), Q(At(2024, 1, 15, 11)));
    EXPECT_EQ(Q(doc.FindItemByGuid(daily)->GetTaskEnd()), Q(At(2024, 1, 15, 12)));
    // Another task dropped with it goes where the drop was.
    EXPECT_EQ(Q(doc.FindItemByGuid(single)->GetTaskStart()), Q(At(2024, 1, 17, 11)));

    // In the month grid only the date counts: Friday's occurrence dropped on Saturday.
    EXPECT_EQ(OrgCalendarDropTasks(links({daily}), At(2024, 1, 20), true, &doc, {daily, 4}), 1);
    // Friday is 4 days after Monday, so dropping it on Saturday moves the series by one day and
    // keeps 11:00.
    EXPECT_EQ(Q(doc.FindItemByGuid(daily)->GetTaskStart()), Q(At(2024, 1, 16, 11)));

    // The origin text needs a guid followed by exactly one integer; empty text, a missing number,
    // a non-number or an extra field is rejected.
    for (const char* text : {"", "{guid}", "{guid} x", "{guid} 1 2"})
        EXPECT_FALSE(OrgParseCalendarDragOrigin(QString::fromLatin1(text), parsed)) << text;
}

// Dragging the end of the Wednesday occurrence to 11:00 moves the stored end to Monday 11:00 and
// keeps the start, and the whole resize adds one undo entry.
TEST_F(CalendarDayViewTest, ResizingAnOccurrenceKeepsTheSeriesDuration) {
    view.SetDaysShown(7);
    view.SetClientRect({0, 0, 780, 500});
    COrgFakeDesktop ui;
    COrgDesktopGuard guard(&ui);
    const QString guid = Add(Repeating(Task("daily", At(2024, 1, 15, 9), At(2024, 1, 15, 10)), "day(s)"));
    Refresh();
    int wednesday = -1;
    for (size_t i = 0; i < view.Boxes().size(); ++i) {
        if (view.Boxes()[i].column == 3)
            wednesday = int(i);
    }
    ASSERT_GE(wednesday, 0);
    const int undoBefore = OrgUndoLog().GetCount();
    ASSERT_TRUE(view.BeginResize(wednesday, &doc));
    EXPECT_TRUE(view.ResizeTo(view.CellDateTime(3, 11), &doc));
    EXPECT_FALSE(view.ResizeTo(view.CellDateTime(3, 11), &doc)); // polled again: no new change
    view.EndResize();
    const COrgItem* task = doc.FindItemByGuid(guid);
    EXPECT_EQ(Q(task->GetTaskStart()), Q(At(2024, 1, 15, 9)));
    EXPECT_EQ(Q(task->GetTaskEnd()), Q(At(2024, 1, 15, 11)));
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);

    // A resize that changes nothing leaves no undo entry; leaving the grid beeps.
    ASSERT_TRUE(view.BeginResize(wednesday, &doc));
    view.ResizeLeftGrid();
    EXPECT_FALSE(view.IsResizing());
    EXPECT_EQ(ui.Beeps(), 1);
    EXPECT_EQ(OrgUndoLog().GetCount(), undoBefore + 1);
}

// A 70-character title is cut to 60 characters plus an ellipsis and tagged multi-day. A subscribed
// item adds a line, the RTF body becomes its plain text, and priority and completion follow as
// percentages, all joined by CRLF; with no body and no multi-day flag, only the title and the
// numbers remain.
TEST(CalendarTooltipTest, TextListsTitleNoteAndNumbers) {
    COrgItem task = Task(QString(70, QLatin1Char('x')), At(2024, 1, 15, 9), At(2024, 1, 17, 10))
                        .Priority(80)
                        .Completion(25)
                        .Body("{\\rtf1\\ansi \\par  Call Bob first\\par\\par}");
    task.SetSubscribed(true);
    EXPECT_EQ(OrgCalendarTooltipText(task, true), QString(60, QLatin1Char('x')) +
                                                      "... (multi day)\r\n[Subscription]\r\nCall Bob first"
                                                      "\r\nPriority: 80%\r\nCompleted: 25%");

    const COrgItem plain = Task("Lunch", At(2024, 1, 15, 12), At(2024, 1, 15, 13)).Priority(0);
    EXPECT_EQ(OrgCalendarTooltipText(plain, false), QStringLiteral("Lunch\r\nPriority: 0%\r\nCompleted: 0%"));
}

// Arguments of 66 and 0 give a black title. Arguments of 67 and 100 add 80 to the frame's red and
// 35 to the body's red, both capped at 255, leave green alone and grey the title. A base of 250
// with 100 and 0 reaches the 255 cap.
TEST(CalendarColorsTest, HighPriorityRaisesRedWithinRange) {
    const SOrgRgb base{200, 100, 100};
    const auto normal = OrgCalendarBoxColors(base, 66, 0);
    const auto high = OrgCalendarBoxColors(base, 67, 100);
    EXPECT_EQ(high.frame.red, std::min(255, normal.frame.red + 80));
    EXPECT_EQ(high.body.red, std::min(255, normal.body.red + 35));
    EXPECT_EQ(high.body.green, normal.body.green);
    EXPECT_EQ(normal.title, (SOrgRgb{0, 0, 0}));
    EXPECT_EQ(high.title, (SOrgRgb{120, 120, 120}));
    EXPECT_EQ(OrgCalendarBoxColors({250, 250, 250}, 100, 0).body.red, 255);
}
