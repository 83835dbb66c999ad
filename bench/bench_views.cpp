// The calendar and agenda builds over 10,000 and 100,000 tasks, a third of them repeating: the
// month grid (six weeks), the week grid, the month calendar's bold days (three months) and the
// seven-day agenda. What a user waits for after every change of date, folder or data.
#include "bench/bench_data.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "views/agenda_document.h"
#include "views/calendar_day_view.h"
#include "views/month_bold_days.h"
#include "views/month_view.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

const char* const kWeekdays[] = {"mon,", "tue,", "wed,", "thu,", "fri,", "sat,", "sun,"};

// Tasks over three years around the shown month (June 2024), in five folders. Every third task
// repeats: by days (every 1 to 7), by weekdays, monthly, every few weeks or yearly.
std::unique_ptr<COrgDocument> MakeTasks(int count) {
    auto doc = std::make_unique<COrgDocument>();
    CRandom random(0xCA1E0000ULL + quint64(count));
    const qint64 first = OrgDaysFromCivil(2023, 1, 1);
    for (int i = 0; i < count; ++i) {
        COrgItem task(COrgForReading{});
        task.SetType(OrgItemTask);
        task.SetGuid(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')));
        task.SetTitle(QStringLiteral("Task %1").arg(i));
        task.SetFolders({QStringLiteral("\\Folder %1").arg(random.Below(5))});
        task.SetPriority(random.Below(5) * 25);
        const double start = double(first + random.Below(3 * 365)) + random.Below(96) / 96.0;
        task.SetTaskStart(COrgDateTime(start));
        // Mostly within the day; one in twenty spans several days.
        const double length = random.Below(20) == 0 ? 1.0 + random.Below(3) : (1 + random.Below(8)) / 24.0;
        task.SetTaskEnd(COrgDateTime(start + length));
        if (i % 3 == 0) {
            COrgVarSet& vars = task.Vars();
            vars.SetInt64(kOrgVarRepeatActive, 1);
            switch (random.Below(5)) {
            case 0:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatDays);
                vars.SetInt64(kOrgVarRepeatCount, 1 + random.Below(7));
                break;
            case 1: {
                vars.SetString(kOrgVarRepeatType, kOrgRepeatWeekly);
                QString days;
                for (const char* day : kWeekdays) {
                    if (random.Below(3) == 0)
                        days += QLatin1String(day);
                }
                vars.SetString(kOrgVarRepeatWeekdays, days);
                break;
            }
            case 2:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatMonthly);
                vars.SetInt64(kOrgVarRepeatMonthDay, 1 + random.Below(31));
                break;
            case 3:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatWeeks);
                vars.SetInt64(kOrgVarRepeatCount, 1 + random.Below(4));
                break;
            default:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatYears);
                break;
            }
        }
        doc->AddItem(task);
    }
    return doc;
}

COrgDocument& Tasks(int count) {
    static std::map<int, std::unique_ptr<COrgDocument>> documents;
    auto& doc = documents[count];
    if (!doc)
        doc = MakeTasks(count);
    return *doc;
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

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_MonthGrid)->Apply(Sizes);
BENCHMARK(BM_WeekGrid)->Apply(Sizes);
BENCHMARK(BM_BoldDays)->Apply(Sizes);
BENCHMARK(BM_Agenda)->Apply(Sizes);
