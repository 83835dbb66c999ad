// The Schedule tab's calendar as users meet it, on the offscreen platform: the panel with its day,
// week, month and dual modes over a fixture week, the mouse and keys on the grids, and the main
// window around it (double clicks, the month calendar's bold days, the export).
#include "app/command_ids.h"
#include "app/ui/organizer_dlg.h"
#include "base/date_math.h"
#include "editors/ui/item_edit_dlg.h"
#include "exchange/html_export.h"
#include "exchange/html_page.h"
#include "exchange/ui/html_export_dialog.h"
#include "platform/fake_desktop.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/undo_log.h"
#include "support/item_builder.h"
#include "support/test_support.h"
#include "support/widget_find.h"
#include "ui/modal_dialogs.h"
#include "views/ui/calendar_day_view_ctrl.h"
#include "views/ui/calendar_month_view_ctrl.h"
#include "views/ui/calendar_panel_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDragEnterEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

COrgDateTime At(int month, int day, int hour = 0, int minute = 0) {
    return COrgDateTime::FromFields(2024, month, day, hour, minute);
}

QDateTime Q(const COrgDateTime& date) {
    return date.ToQDateTime();
}

QDate DateOf(const COrgDateTime& date) {
    return date.ToQDateTime().date();
}

// The week of Monday 15 January 2024, seen on Wednesday 17 at 10:00: two overlapping meetings on
// Monday, a daily stand-up from Monday on, a twice-weekly gym from earlier in the month, a
// migration from Monday night to Wednesday morning, and tasks outside the week.
class CalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgSetNowForTests([] { return QDateTime(QDate(2024, 1, 17), QTime(10, 0)); });
        doc = OrgTestFreshCurrentDoc(m_dir.path());
        review = Add(COrgTestItem(OrgItemTask, "Review").From(At(1, 15, 10)).To(At(1, 15, 11)));
        call = Add(COrgTestItem(OrgItemTask, "Call").From(At(1, 15, 10, 30)).To(At(1, 15, 11, 30)));
        standup = Add(COrgTestItem(OrgItemTask, "Standup")
                          .From(At(1, 15, 9))
                          .To(At(1, 15, 9, 15))
                          .Var(kOrgVarRepeatActive, 1)
                          .Var(kOrgVarRepeatType, "day(s)"));
        gym = Add(COrgTestItem(OrgItemTask, "Gym")
                      .From(At(1, 2, 18))
                      .To(At(1, 2, 19))
                      .Var(kOrgVarRepeatActive, 1)
                      .Var(kOrgVarRepeatType, "weekly")
                      .Var(kOrgVarRepeatWeekdays, "tue,thu,"));
        migration = Add(COrgTestItem(OrgItemTask, "Migration").From(At(1, 15, 22)).To(At(1, 17, 2)));
        lunch = Add(COrgTestItem(OrgItemTask, "Lunch").From(At(1, 17, 12)).To(At(1, 17, 13)));
        Add(COrgTestItem(OrgItemTask, "Dentist").In({"\\Home"}).From(At(1, 19, 12, 30)).To(At(1, 19, 13)));
        Add(COrgTestItem(OrgItemTask, "Old").From(At(1, 5, 9)).To(At(1, 5, 10)));
        Add(COrgTestItem(OrgItemToDo, "Not a task"));
    }
    void TearDown() override {
        OrgSetNowForTests({});
        doc->Clear();
    }

    QString Add(const COrgItem& item) { return doc->AddItem(item).GetGuid(); }
    const COrgItem& Item(const QString& guid) { return *doc->FindItemByGuid(guid); }

    // A panel of its own over the whole folder tree, shown at a size where every hour of the
    // day grid fits, on Monday 15 January.
    std::unique_ptr<COrgCalendarDlg> OpenPanel() {
        auto panel = std::make_unique<COrgCalendarDlg>(new COrgItemListView(OrgItemTask));
        panel->resize(1100, 18 * 26 + 60);
        panel->show();
        panel->Refresh(QStringLiteral("\\"), {});
        panel->GoToDate(At(1, 15));
        return panel;
    }

    COrgDocument* doc = nullptr;
    QString review, call, standup, gym, migration, lunch;
    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};

// The titles of each day a view shows boxes for, by date, each day's sorted.
std::map<QDate, QStringList> TitlesByDay(const std::vector<SOrgCalendarBox>& boxes) {
    std::map<QDate, QStringList> days;
    for (const SOrgCalendarBox& box : boxes)
        days[DateOf(box.start)] << box.title;
    for (auto& [day, titles] : days)
        titles.sort();
    return days;
}

// The box of a task on a day, -1 when there is none.
int BoxOf(const std::vector<SOrgCalendarBox>& boxes, const QString& guid, const QDate& day) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].guid == guid && DateOf(boxes[i].start) == day)
            return static_cast<int>(i);
    }
    return -1;
}

// A drag of this data ending at a point of a view.
bool Drop(QWidget* view, const QMimeData& data, const QPoint& at) {
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    return drop.isAccepted();
}

QColor PixelAt(QWidget* widget, const QPoint& at) {
    return widget->grab().toImage().pixelColor(at);
}

void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST_F(CalendarViewTest, EachModeShowsTheBoxesOfTheFixtureWeek) {
    auto panel = OpenPanel();
    using D = QDate;
    const std::map<D, QStringList> week = {
        {D(2024, 1, 15), {"Call", "Migration", "Review", "Standup"}},
        {D(2024, 1, 16), {"Gym", "Migration", "Standup"}},
        {D(2024, 1, 17), {"Lunch", "Migration", "Standup"}},
        {D(2024, 1, 18), {"Gym", "Standup"}},
        {D(2024, 1, 19), {"Dentist", "Standup"}},
        {D(2024, 1, 20), {"Standup"}},
        {D(2024, 1, 21), {"Standup"}},
    };

    panel->PressButton(OrgCalendarButtonWeek);
    const COrgCalendarDayView& grid = panel->DayView()->View();
    EXPECT_EQ(grid.DaysShown(), 7);
    EXPECT_EQ(TitlesByDay(grid.Boxes()), week);
    EXPECT_EQ(panel->ShownDays()->size(), 7u);

    // Review and Call overlap: side by side inside Monday's column, neither over the other.
    const SOrgRect a = grid.Boxes()[BoxOf(grid.Boxes(), review, D(2024, 1, 15))].rect;
    const SOrgRect b = grid.Boxes()[BoxOf(grid.Boxes(), call, D(2024, 1, 15))].rect;
    EXPECT_LE(a.right, b.left);
    EXPECT_GE(a.left, grid.ColumnLeft(1));
    EXPECT_LE(b.right, grid.ColumnRight(1));
    // The night's migration is a one-slot box at 22:00 on each of its three days.
    int y = 0;
    ASSERT_TRUE(grid.TimeY(22 * 60, y));
    for (int day = 15; day <= 17; ++day) {
        const int box = BoxOf(grid.Boxes(), migration, D(2024, 1, day));
        ASSERT_GE(box, 0) << day;
        EXPECT_TRUE(grid.Boxes()[box].multiDay);
        EXPECT_EQ(grid.Boxes()[box].rect.top, y + 1);
        EXPECT_EQ(grid.Boxes()[box].rect.bottom - grid.Boxes()[box].rect.top, grid.SlotHeight() - 2);
    }

    panel->PressButton(OrgCalendarButtonDay);
    EXPECT_EQ(TitlesByDay(grid.Boxes()),
              (std::map<D, QStringList>{{D(2024, 1, 15), week.at(D(2024, 1, 15))}}));

    // The month grid: January from Monday 1 on, six weeks, the stand-up every day from the 15th.
    panel->PressButton(OrgCalendarButtonMonth);
    EXPECT_FALSE(panel->DayView()->isVisible());
    const COrgMonthView& month = panel->MonthView()->View();
    EXPECT_EQ(DateOf(month.FirstDisplayedDay()), D(2024, 1, 1));
    EXPECT_EQ(panel->ShownDays()->size(), 42u);
    const auto cellTitles = [&month](const D& day) {
        const int cell = static_cast<int>(month.FirstDisplayedDay().ToQDateTime().date().daysTo(day));
        const SOrgMonthCell& info = month.Cells()[static_cast<size_t>(cell)];
        QStringList titles;
        for (int i = 0; i < info.shownBoxes; ++i)
            titles << month.Boxes()[static_cast<size_t>(info.firstBox + i)].title;
        return titles;
    };
    EXPECT_EQ(cellTitles(D(2024, 1, 5)), QStringList({"Old"}));
    EXPECT_EQ(cellTitles(D(2024, 1, 14)), QStringList());
    // In the order of their times that day, the migration under way since the night before.
    EXPECT_EQ(cellTitles(D(2024, 1, 16)), QStringList({"Migration", "Standup", "Gym"}));
    EXPECT_EQ(cellTitles(D(2024, 2, 11)), QStringList({"Standup"}));

    // Both: the month in the left 65 %, the current day beside it.
    panel->PressButton(OrgCalendarButtonBoth);
    EXPECT_TRUE(panel->MonthView()->isVisible());
    EXPECT_TRUE(panel->DayView()->isVisible());
    EXPECT_EQ(panel->MonthView()->width(), panel->findChild<QWidget*>("calendarBody")->width() * 65 / 100);
    EXPECT_EQ(grid.DaysShown(), 1);
    EXPECT_EQ(TitlesByDay(grid.Boxes()).size(), 1u);
    EXPECT_EQ(TitlesByDay(grid.Boxes()).begin()->second, week.at(D(2024, 1, 15)));

    // The list: the tasks of the folder, and no grid.
    panel->PressButton(OrgCalendarButtonList);
    EXPECT_FALSE(panel->ShowsGrid());
    EXPECT_FALSE(panel->ShownDays());
    EXPECT_TRUE(panel->List()->isVisible());
    EXPECT_EQ(panel->List()->RowCountShown(), 8);
}

TEST_F(CalendarViewTest, TodayIsMarkedAndBoxesArePaintedWhereTheyAre) {
    auto panel = OpenPanel();
    panel->PressButton(OrgCalendarButtonWeek);
    COrgCalendarDayViewStaticCtrl* view = panel->DayView();
    // Wednesday's caption stands out; Tuesday's does not.
    const QColor today = PixelAt(view, QPoint(view->CellRect(3, 0).left() + 3, 3));
    const QColor tuesday = PixelAt(view, QPoint(view->CellRect(2, 0).left() + 3, 3));
    EXPECT_EQ(today, QColor(226, 110, 20));
    EXPECT_NE(tuesday, today);

    // Lunch is drawn in the body colour of a task, where its box is.
    const int box = BoxOf(view->View().Boxes(), lunch, QDate(2024, 1, 17));
    ASSERT_GE(box, 0);
    const QRect rect = view->BoxRect(box);
    ASSERT_TRUE(view->rect().contains(rect));
    const SOrgCalendarBoxColors colors = OrgCalendarBoxColors(kOrgCalendarTaskColor, 0, 0);
    EXPECT_EQ(PixelAt(view, QPoint(rect.left() + 3, rect.bottom() - 3)), OrgCalendarColor(colors.body));
}

TEST_F(CalendarViewTest, ADropMovesATaskByTheRightAmountAndUndoRestoresIt) {
    auto panel = OpenPanel();
    panel->PressButton(OrgCalendarButtonWeek);
    COrgCalendarDayViewStaticCtrl* view = panel->DayView();

    // Monday's review goes to Thursday at 14:00 and keeps its hour.
    std::unique_ptr<QMimeData> data(
        view->CreateDragData(BoxOf(view->View().Boxes(), review, QDate(2024, 1, 15))));
    ASSERT_TRUE(data);
    const int undo = OrgUndoLog().GetCount();
    ASSERT_TRUE(Drop(view, *data, view->CellRect(4, 14).center()));
    EXPECT_EQ(Q(Item(review).GetTaskStart()), Q(At(1, 18, 14)));
    EXPECT_EQ(Q(Item(review).GetTaskEnd()), Q(At(1, 18, 15)));
    view->OnTimer();
    EXPECT_GE(BoxOf(view->View().Boxes(), review, QDate(2024, 1, 18)), 0);
    EXPECT_EQ(BoxOf(view->View().Boxes(), review, QDate(2024, 1, 15)), -1);

    ASSERT_EQ(OrgUndoLog().GetCount(), undo + 1);
    ASSERT_TRUE(OrgUndoLog().Undo(undo));
    EXPECT_EQ(Q(Item(review).GetTaskStart()), Q(At(1, 15, 10)));
    EXPECT_EQ(Q(Item(review).GetTaskEnd()), Q(At(1, 15, 11)));

    // Wednesday's stand-up dragged to 10:00 the same day: the series moves by an hour and keeps
    // its Monday and Tuesday.
    panel->Refresh();
    data.reset(view->CreateDragData(BoxOf(view->View().Boxes(), standup, QDate(2024, 1, 17))));
    ASSERT_TRUE(Drop(view, *data, view->CellRect(3, 10).center()));
    EXPECT_EQ(Q(Item(standup).GetTaskStart()), Q(At(1, 15, 10)));
    view->OnTimer();
    EXPECT_GE(BoxOf(view->View().Boxes(), standup, QDate(2024, 1, 15)), 0);

    // In the month grid only the day changes: lunch goes to the next Wednesday at noon.
    panel->PressButton(OrgCalendarButtonMonth);
    COrgCalendarMonthViewStaticCtrl* month = panel->MonthView();
    data.reset(month->CreateDragData(BoxOf(month->View().Boxes(), lunch, QDate(2024, 1, 17))));
    ASSERT_TRUE(data);
    const QRect target = month->CellRect(month->CellOf(At(1, 24)));
    ASSERT_TRUE(Drop(month, *data, target.center()));
    EXPECT_EQ(Q(Item(lunch).GetTaskStart()), Q(At(1, 24, 12)));
    EXPECT_EQ(Q(Item(lunch).GetTaskEnd()), Q(At(1, 24, 13)));

    // Text that is no item link is refused.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(Drop(month, text, target.center()));
}

TEST_F(CalendarViewTest, DraggingTheGripOfALaterOccurrenceResizesTheSeries) {
    auto panel = OpenPanel();
    panel->PressButton(OrgCalendarButtonWeek);
    COrgCalendarDayViewStaticCtrl* view = panel->DayView();
    const int box = BoxOf(view->View().Boxes(), standup, QDate(2024, 1, 17));
    ASSERT_GE(box, 0);
    const QRect rect = view->BoxRect(box);
    const QPoint grip(rect.left() + rect.width() - 3, rect.top() + rect.height() - 3);
    const QPoint target = view->CellRect(3, 11).center(); // Wednesday, 11:00
    const int undo = OrgUndoLog().GetCount();

    QTest::mousePress(view, Qt::LeftButton, {}, grip);
    QTest::mouseMove(view, target);
    ASSERT_TRUE(view->View().IsResizing());
    view->OnTimer(); // the pointer is read as the button is held
    QTest::mouseRelease(view, Qt::LeftButton, {}, target);
    EXPECT_FALSE(view->View().IsResizing());
    // The stored times stay on Monday: the occurrence's end went to 11:00, and so did the series'.
    EXPECT_EQ(Q(Item(standup).GetTaskStart()), Q(At(1, 15, 9)));
    EXPECT_EQ(Q(Item(standup).GetTaskEnd()), Q(At(1, 15, 11)));
    EXPECT_EQ(OrgUndoLog().GetCount(), undo + 1);

    // Leaving the grid while resizing ends it with a beep and changes nothing more.
    const int refreshed = BoxOf(view->View().Boxes(), standup, QDate(2024, 1, 17));
    const QRect again = view->BoxRect(refreshed);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(again.right() - 2, again.bottom() - 2));
    QTest::mouseMove(view, QPoint(20, again.bottom() + 40)); // over the hour labels
    view->OnTimer();
    EXPECT_FALSE(view->View().IsResizing());
    EXPECT_EQ(m_ui.Beeps(), 1);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, again.bottom() + 40));
    EXPECT_EQ(Q(Item(standup).GetTaskEnd()), Q(At(1, 15, 11)));
    EXPECT_EQ(OrgUndoLog().GetCount(), undo + 1);
}

TEST_F(CalendarViewTest, ClicksSelectMenusAskAndTheTooltipTells) {
    auto panel = OpenPanel();
    panel->PressButton(OrgCalendarButtonWeek);
    COrgCalendarDayViewStaticCtrl* view = panel->DayView();
    QSignalSpy selections(panel.get(), &COrgCalendarDlg::SelectionChanged);
    const QRect reviewBox = view->BoxRect(BoxOf(view->View().Boxes(), review, QDate(2024, 1, 15)));
    const QRect callBox = view->BoxRect(BoxOf(view->View().Boxes(), call, QDate(2024, 1, 15)));
    QTest::mouseClick(view, Qt::LeftButton, {}, reviewBox.center());
    EXPECT_EQ(panel->SelectedGuids(), QStringList{review});
    EXPECT_EQ(panel->CurrentGuid(), review);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, callBox.center());
    EXPECT_EQ(panel->SelectedGuids(), (QStringList{review, call}));
    EXPECT_EQ(panel->CurrentGuid(), call);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->CellRect(6, 15).center()); // a free cell
    EXPECT_TRUE(panel->SelectedGuids().isEmpty());
    EXPECT_GE(selections.count(), 3);

    // The tooltip of a box.
    QHelpEvent help(QEvent::ToolTip, reviewBox.center(), view->mapToGlobal(reviewBox.center()));
    QApplication::sendEvent(view, &help);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("Review\nPriority: %1%\nCompleted: 0%").arg(Item(review).GetPriority()));

    // The day captions offer the number of days, with the wheel's hint after.
    m_ui.ChooseMenuEntry(QStringLiteral("3 days"));
    const QPoint captionsAt(view->CellRect(2, 0).center().x(), 5);
    QContextMenuEvent captions(QContextMenuEvent::Mouse, captionsAt, view->mapToGlobal(captionsAt));
    QApplication::sendEvent(view, &captions);
    EXPECT_EQ(view->View().DaysShown(), 3);
    EXPECT_EQ(view->LastHint(), QStringLiteral("You can also use Ctrl+Mouse wheel"));
    EXPECT_EQ(panel->ShownDays()->size(), 3u);

    // A free cell offers a new task there.
    QSignalSpy actions(panel.get(), &COrgCalendarDlg::ActionRequested);
    m_ui.ChooseMenuEntry(QStringLiteral("Create new task here\t(double click)"));
    const QPoint freeAt = view->CellRect(2, 16).center();
    QContextMenuEvent free(QContextMenuEvent::Mouse, freeAt, view->mapToGlobal(freeAt));
    QApplication::sendEvent(view, &free);
    ASSERT_EQ(actions.count(), 1);
    const auto action = actions.takeFirst().at(0).value<SOrgCalendarAction>();
    EXPECT_EQ(action.kind, SOrgCalendarAction::CreateTask);
    EXPECT_EQ(Q(action.start), Q(At(1, 16, 16)));

    // A box offers the lists' item menu, for the box's task.
    const QRect callNow = view->BoxRect(BoxOf(view->View().Boxes(), call, QDate(2024, 1, 15)));
    QSignalSpy commands(panel.get(), &COrgCalendarDlg::ItemCommandRequested);
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* entry : menu->actions()) {
            if (entry->data().toInt() == OrgCmdCopy)
                entry->trigger();
        }
        menu->close();
    });
    QContextMenuEvent onBox(QContextMenuEvent::Mouse, callNow.center(), view->mapToGlobal(callNow.center()));
    QApplication::sendEvent(view, &onBox);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), OrgCmdCopy);
    EXPECT_EQ(commands.at(0).at(1).toStringList(), QStringList{call});
}

TEST_F(CalendarViewTest, KeysMoveBetweenDaysAndModes) {
    auto panel = OpenPanel();
    panel->resize(1100, 320); // the day needs scrolling
    Activate(*panel);
    panel->PressButton(OrgCalendarButtonWeek);
    QWidget* grid = panel->DayView();
    ASSERT_TRUE(grid->hasFocus());
    const auto current = [&] { return DateOf(panel->Panel().CurrentDate()); };

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(current(), QDate(2024, 1, 16));
    EXPECT_EQ(DateOf(panel->DayView()->View().FirstDay()), QDate(2024, 1, 16));
    QTest::keyClick(grid, Qt::Key_PageDown); // a week on
    EXPECT_EQ(current(), QDate(2024, 1, 23));
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(current(), QDate(2024, 1, 22));
    // Up and Down scroll the day grid.
    const int scroll = panel->DayView()->View().ScrollY();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(panel->DayView()->View().ScrollY(), scroll + panel->DayView()->View().SlotHeight());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(panel->DayView()->View().ScrollY(), scroll);
    EXPECT_EQ(current(), QDate(2024, 1, 22));

    // Ctrl+4: the month, where Up and Down go by weeks and Page keys by months.
    QTest::keyClick(grid, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(panel->Panel().Mode(), OrgCalendarModeMonth);
    grid = panel->MonthView();
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(current(), QDate(2024, 1, 15));
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(current(), QDate(2024, 2, 15));
    EXPECT_EQ(DateOf(panel->MonthView()->View().FirstDisplayedDay()), QDate(2024, 1, 29));
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(current(), QDate(2024, 1, 17));
    EXPECT_EQ(panel->LastHint(), QStringLiteral("here it is"));

    QTest::keyClick(grid, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(panel->Panel().Mode(), OrgCalendarModeDual);
    QTest::keyClick(panel->FocusView(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(panel->Panel().Mode(), OrgCalendarModeList);
    EXPECT_TRUE(panel->List()->hasFocus());
    // In the list the arrows are the list's, and "<" says it cannot.
    panel->PressButton(OrgCalendarButtonPrevious);
    EXPECT_EQ(m_ui.Messages(), QStringList{kOrgCalendarPreviousInListText});
    EXPECT_EQ(current(), QDate(2024, 1, 17));
    QTest::keyClick(panel->List(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(panel->Panel().Mode(), OrgCalendarModeDay);
    EXPECT_EQ(panel->DayView()->View().DaysShown(), 1);
}

TEST_F(CalendarViewTest, ButtonsSayWhatTheyDoInEachMode) {
    auto panel = OpenPanel();
    const auto tip = [&](int id) { return panel->Button(id)->toolTip(); };
    panel->PressButton(OrgCalendarButtonWeek);
    EXPECT_EQ(tip(OrgCalendarButtonPrevious), QStringLiteral("Previous day"));
    EXPECT_EQ(panel->LastHint(), kOrgCalendarWeekHint);
    EXPECT_TRUE(panel->Button(OrgCalendarButtonWeek)->isChecked());
    EXPECT_FALSE(panel->Button(OrgCalendarButtonDay)->isChecked());
    // A click on the pressed mode button keeps it pressed.
    QTest::mouseClick(panel->Button(OrgCalendarButtonWeek), Qt::LeftButton);
    EXPECT_TRUE(panel->Button(OrgCalendarButtonWeek)->isChecked());
    QTest::mouseClick(panel->Button(OrgCalendarButtonMonth), Qt::LeftButton);
    EXPECT_EQ(tip(OrgCalendarButtonPrevious), QStringLiteral("Previous month"));
    EXPECT_EQ(tip(OrgCalendarButtonNext), QStringLiteral("Next month"));
    EXPECT_EQ(panel->RangeLabel()->text(), QStringLiteral("January 2024"));
    QTest::mouseClick(panel->Button(OrgCalendarButtonNext), Qt::LeftButton);
    EXPECT_EQ(panel->RangeLabel()->text(), QStringLiteral("February 2024"));
    EXPECT_EQ(tip(OrgCalendarButtonList), QStringLiteral("List mode"));
    EXPECT_EQ(tip(OrgCalendarButtonBoth), QStringLiteral("Dual mode (month and day)"));
}

TEST_F(CalendarViewTest, AFullDayShowsHowManyMoreAndOpensTheDay) {
    for (int hour = 6; hour < 20; ++hour)
        Add(COrgTestItem(OrgItemTask, QStringLiteral("t%1").arg(hour))
                .From(At(1, 24, hour))
                .To(At(1, 24, hour, 30)));
    auto panel = OpenPanel();
    panel->PressButton(OrgCalendarButtonMonth);
    COrgCalendarMonthViewStaticCtrl* month = panel->MonthView();
    const int cell = month->CellOf(At(1, 24));
    const SOrgMonthCell& info = month->View().Cells()[static_cast<size_t>(cell)];
    ASSERT_LT(info.shownBoxes, info.taskCount);
    const QRect more = month->MoreRect(cell);
    ASSERT_FALSE(more.isEmpty());
    EXPECT_TRUE(month->MoreRect(month->CellOf(At(1, 17))).isEmpty());
    QTest::mouseClick(month, Qt::LeftButton, {}, more.center());
    EXPECT_EQ(panel->Panel().Mode(), OrgCalendarModeDay);
    EXPECT_EQ(DateOf(panel->DayView()->View().FirstDay()), QDate(2024, 1, 24));
    EXPECT_EQ(TitlesByDay(panel->DayView()->View().Boxes()).at(QDate(2024, 1, 24)).size(), 14 + 1);
}

// ---- in the main window ----

class CalendarMainWindowTest : public CalendarViewTest {
protected:
    void TearDown() override {
        CalendarViewTest::TearDown();
        doc->SetReadOnly(false);
    }
    // The Schedule tab in week mode from Monday 15 January.
    COrgCalendarDlg* ShowWeek(COrganizerDlg& window) {
        window.SwitchTab(1);
        COrgCalendarDlg* panel = window.Views().CalendarPanel();
        panel->GoToDate(At(1, 15));
        panel->PressButton(OrgCalendarButtonWeek);
        return panel;
    }
};

TEST_F(CalendarMainWindowTest, DoubleClicksMakeATaskAtTheSlotOrOpenOne) {
    COrganizerDlg window;
    window.resize(1400, 1000);
    window.show();
    COrgCalendarDlg* panel = ShowWeek(window);
    COrgCalendarDayViewStaticCtrl* view = panel->DayView();
    view->ScrollToTime(7 * 60);
    const int count = doc->GetItemCount();

    // Saturday 15:00 is free: the task editor opens on a new task starting there; OK adds it and
    // makes it the one selected.
    QDateTime editorStart;
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) {
        editorStart = Q(editor->Item().GetTaskStart());
        editor->TitleEdit()->setText(QStringLiteral("Dentist"));
        editor->accept();
    });
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->CellRect(6, 15).center());
    EXPECT_EQ(editorStart, Q(At(1, 20, 15)));
    ASSERT_EQ(doc->GetItemCount(), count + 1);
    const COrgItem& added = doc->GetItemAt(count);
    EXPECT_EQ(added.GetType(), OrgItemTask);
    EXPECT_EQ(added.GetTitle(), QStringLiteral("Dentist"));
    EXPECT_EQ(Q(added.GetTaskStart()), Q(At(1, 20, 15)));
    EXPECT_EQ(Q(added.GetTaskEnd()), Q(At(1, 20, 15, 15)));
    EXPECT_EQ(window.CurrentTab(), 1);
    EXPECT_EQ(window.CurrentItemGuid(), added.GetGuid());
    EXPECT_EQ(window.CurrentSelection(), QStringList{added.GetGuid()});
    window.OnTick();
    EXPECT_TRUE(window.StatusLabel()->text().startsWith(added.GetTitle() + QStringLiteral(" | Modified: ")))
        << window.StatusLabel()->text().toStdString();

    // A double click on a box opens its task in the editor; it becomes the item of the window.
    const int box = BoxOf(view->View().Boxes(), lunch, QDate(2024, 1, 17));
    ASSERT_GE(box, 0);
    QString opened;
    OrgTestOnNextModal<COrgItemEditDlg>([&](COrgItemEditDlg* editor) { opened = editor->Item().GetGuid(); });
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->BoxRect(box).center());
    EXPECT_EQ(opened, lunch);
    EXPECT_EQ(window.CurrentItemGuid(), lunch);
    EXPECT_EQ(doc->GetItemCount(), count + 1);

    // Del removes the selected task, as in a list.
    view->setFocus();
    m_ui.QueueAnswer(OrgIdOk);
    window.RunCommand(OrgCmdRemove);
    EXPECT_EQ(doc->FindItemByGuid(lunch), nullptr);
    EXPECT_EQ(BoxOf(view->View().Boxes(), lunch, QDate(2024, 1, 17)), -1);
    window.ExitProcedure();
}

TEST_F(CalendarMainWindowTest, TheMonthCalendarIsBoldOnEveryShownDayWithATask) {
    Add(COrgTestItem(OrgItemTask, "Next month").From(At(2, 2, 9)).To(At(2, 2, 10)));
    Add(COrgTestItem(OrgItemTask, "Too far").From(At(2, 6, 9)).To(At(2, 6, 10)));
    Add(COrgTestItem(OrgItemTask, "Last year")
            .From(COrgDateTime::FromFields(2023, 12, 27, 9))
            .To(COrgDateTime::FromFields(2023, 12, 27, 10)));
    COrganizerDlg window;
    window.show();
    QCalendarWidget* calendar = window.MonthCalendar();
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setCurrentPage(2024, 1);
    // What the control draws: the day number and the font of each of its cells.
    auto* grid = calendar->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    QStringList bold;
    for (int row = 1; row < grid->model()->rowCount(); ++row) {
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QModelIndex cell = grid->model()->index(row, column);
            if (cell.data(Qt::FontRole).value<QFont>().bold())
                bold << QStringLiteral("%1/%2").arg(row).arg(cell.data().toString());
        }
    }
    // Row 1 holds 25 to 31 December and row 6 the 29th of January to the 4th of February, both
    // bold where a task occurs: the 27th, and every day from the 15th on for the daily stand-up.
    // Beyond the 4th (the stand-up, and the task of the 6th) nothing is marked.
    EXPECT_TRUE(calendar->dateTextFormat(QDate(2024, 2, 2)).fontWeight() == QFont::Bold);
    EXPECT_TRUE(calendar->dateTextFormat(QDate(2023, 12, 27)).fontWeight() == QFont::Bold);
    EXPECT_FALSE(calendar->dateTextFormat(QDate(2024, 2, 6)).fontWeight() == QFont::Bold);
    EXPECT_FALSE(calendar->dateTextFormat(QDate(2024, 1, 14)).fontWeight() == QFont::Bold);
    EXPECT_TRUE(bold.contains("1/27")) << bold.join(' ').toStdString();
    for (int day = 1; day <= 4; ++day)
        EXPECT_TRUE(bold.contains(QStringLiteral("6/%1").arg(day))) << bold.join(' ').toStdString();
    EXPECT_FALSE(bold.contains("1/25")) << bold.join(' ').toStdString();
    window.ExitProcedure();
}

TEST_F(CalendarMainWindowTest, TheExportWritesTheDaysShownAsATable) {
    COrganizerDlg window;
    window.show();
    COrgCalendarDlg* panel = ShowWeek(window);
    const QString target = m_dir.filePath("week.html");
    bool handled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<COrgHtmlExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        handled = true;
        dialog->TargetEdit()->setText(target);
        Click(*dialog, "afterNothing");
        Click(*dialog, "generate");
    });
    QTest::mouseClick(panel->ExportButton(), Qt::LeftButton);
    ASSERT_TRUE(handled);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(kOrgHtmlCalendarTableStart));
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), 7);
    EXPECT_TRUE(page.contains(QStringLiteral("Mon, Jan, 15")));
    EXPECT_TRUE(page.contains(QStringLiteral("Sun, Jan, 21")));
    for (const char* title : {"Review", "Call", "Standup", "Gym", "Migration", "Lunch", "Dentist"})
        EXPECT_TRUE(page.contains(QLatin1String(title))) << title;
    EXPECT_FALSE(page.contains(QStringLiteral("Old")));
    window.ExitProcedure();
}
