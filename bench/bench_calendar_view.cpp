// The Schedule tab's calendar windows over 10,000 and 100,000 tasks, a third of them repeating:
// the week grid and the month grid rebuilt from the store and painted, as after every change of
// date, folder or data. The windows are on an (offscreen) screen at a size of a maximised main
// window's calendar, the whole day in sight, so every box built is drawn too.
#include "bench/bench_data.h"
#include "store/document.h"
#include "views/calendar_panel.h"
#include "views/ui/calendar_day_view_ctrl.h"
#include "views/ui/calendar_month_view_ctrl.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const COrgDateTime kShown = COrgDateTime::FromFields(2024, 6, 10); // a Monday

template <typename TCtrl>
void Show(TCtrl& ctrl) {
    ctrl.resize(1300, 18 * 25 + 20);
    ctrl.show();
    QCoreApplication::processEvents();
}

void BM_WeekViewBuildAndPaint(benchmark::State& state) {
    COrgDocument& doc = OrgBenchCalendarTasks(int(state.range(0)));
    COrgCalendarDayView view;
    view.SetFirstDay(kShown);
    view.SetDaysShown(7);
    view.SetFolder(QStringLiteral("\\"));
    COrgCalendarDayViewStaticCtrl ctrl(view);
    Show(ctrl);
    for (auto _ : state) {
        view.Refresh(&doc);
        ctrl.Sync();
        ctrl.repaint();
    }
    state.counters["boxes"] = double(view.Boxes().size());
}

void BM_WeekViewPaint(benchmark::State& state) {
    COrgDocument& doc = OrgBenchCalendarTasks(int(state.range(0)));
    COrgCalendarDayView view;
    view.SetFirstDay(kShown);
    view.SetDaysShown(7);
    view.SetFolder(QStringLiteral("\\"));
    COrgCalendarDayViewStaticCtrl ctrl(view);
    Show(ctrl);
    view.Refresh(&doc);
    ctrl.Sync();
    for (auto _ : state)
        ctrl.repaint();
    state.counters["boxes"] = double(view.Boxes().size());
}

void BM_MonthViewBuildAndPaint(benchmark::State& state) {
    COrgDocument& doc = OrgBenchCalendarTasks(int(state.range(0)));
    COrgMonthView view;
    view.SetDate(kShown);
    view.SetFolder(QStringLiteral("\\"));
    COrgCalendarMonthViewStaticCtrl ctrl(view);
    Show(ctrl);
    for (auto _ : state) {
        view.Refresh(&doc);
        ctrl.repaint();
    }
    state.counters["boxes"] = double(view.Boxes().size());
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_WeekViewBuildAndPaint)->Apply(Sizes);
BENCHMARK(BM_WeekViewPaint)->Apply(Sizes);
BENCHMARK(BM_MonthViewBuildAndPaint)->Apply(Sizes);
