// The calendar and agenda builds over 10,000 and 100,000 tasks, a third of them repeating: the
// month grid (six weeks), the week grid, the month calendar's bold days (three months) and the
// seven-day agenda. What a user waits for after every change of date, folder or data.
#include "bench/bench_data.h"
#include "store/document.h"
#include "views/agenda_document.h"
#include "views/calendar_day_view.h"
#include "views/month_bold_days.h"
#include "views/month_view.h"

#include <benchmark/benchmark.h>

namespace {

COrgDocument& Tasks(int count) {
    return OrgBenchCalendarTasks(count);
}

const COrgDateTime kShown = COrgDateTime::FromFields(2024, 6, 12);

void BM_MonthGrid(benchmark::State& state) {
    COrgDocument& doc = Tasks(int(state.range(0)));
    COrgMonthView view;
    view.SetClientRect({0, 0, 1400, 900});
    view.SetDate(kShown);
    view.SetFolder(QStringLiteral("\\"));
    int tasks = 0;
    for (auto _ : state) {
        view.Refresh(&doc);
        tasks = 0;
        for (const SOrgMonthCell& cell : view.Cells())
            tasks += cell.taskCount;
        benchmark::DoNotOptimize(view.Boxes().data());
    }
    state.counters["cell_tasks"] = tasks;
    state.counters["boxes"] = double(view.Boxes().size());
}

void BM_WeekGrid(benchmark::State& state) {
    COrgDocument& doc = Tasks(int(state.range(0)));
    COrgCalendarDayView view;
    view.SetClientRect({0, 0, 1400, 900});
    view.SetFirstDay(kShown);
    view.SetDaysShown(7);
    view.SetFolder(QStringLiteral("\\"));
    for (auto _ : state) {
        view.Refresh(&doc);
        benchmark::DoNotOptimize(view.Boxes().data());
    }
    state.counters["boxes"] = double(view.Boxes().size());
}

void BM_BoldDays(benchmark::State& state) {
    COrgDocument& doc = Tasks(int(state.range(0)));
    // Folders hold a fifth of the tasks each; one folder shows fewer bold days than all.
    const QString folder = QStringLiteral("\\Folder 2");
    for (auto _ : state) {
        const auto masks = OrgUpdateMonthCalendarCtrlDaysState(
            COrgDateTime::FromFields(2024, 5, 27), COrgDateTime::FromFields(2024, 8, 4), folder, &doc);
        benchmark::DoNotOptimize(masks.data());
    }
}

void BM_Agenda(benchmark::State& state) {
    COrgDocument& doc = Tasks(int(state.range(0)));
    SOrgAgendaRequest request;
    request.firstDay = kShown;
    request.folder = QStringLiteral("\\");
    request.now = kShown;
    size_t runs = 0;
    for (auto _ : state) {
        const COrgAgendaDocument page = OrgBuildAgenda(request, &doc);
        runs = page.Runs().size();
        benchmark::DoNotOptimize(page.Html().size());
    }
    state.counters["runs"] = double(runs);
}

// A million tasks take gigabytes: that size runs only when DIVAVEVIV_BENCH_MILLION is set (and then
// under the shared lock of the benchmark machine).
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000);
    if (!qEnvironmentVariableIsEmpty("DIVAVEVIV_BENCH_MILLION"))
        b->Arg(1000000);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_MonthGrid)->Apply(Sizes);
BENCHMARK(BM_WeekGrid)->Apply(Sizes);
BENCHMARK(BM_BoldDays)->Apply(Sizes);
BENCHMARK(BM_Agenda)->Apply(Sizes);
