// The 45-second reminder check over a large database: every task is looked at, a third of them
// repeat, and the due ones are sorted by priority. Run with --benchmark_repetitions for medians;
// the complexity line gives the growth from 10,000 to 100,000 tasks.

#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {
const COrgDateTime kNow = COrgDateTime::FromFields(2024, 6, 10, 12, 0, 30);

// Tasks spread over a year around now, with the variables a real task carries. A third repeat
// (daily, every 2 weeks, weekly, monthly in turn); most finished ones in the past are done;
// every fifth has its reminder off.
std::unique_ptr<COrgDocument> MakeDocument(int count) {
    auto doc = std::make_unique<COrgDocument>();
    const double base = kNow.DatePart();
    for (int i = 0; i < count; ++i) {
        COrgItem task;
        task.SetGuid(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')));
        task.SetType(OrgItemTask);
        task.SetTitle(QStringLiteral("Task %1").arg(i));
        task.SetFolders({QStringLiteral("\\Work")});
        const double start = base + (i * 7919 % 365) - 182 + (i % 48) / 48.0;
        task.SetTaskStart(COrgDateTime(start));
        task.SetTaskEnd(COrgDateTime(start + 1.0 / 24));
        task.SetPriority(i * 37 % 101);
        if (start < base && i % 4 != 0)
            task.SetCompletion(100);
        COrgVarSet& vars = task.Vars();
        vars.SetString(QStringLiteral("org_relations"), QString());
        vars.SetString(kOrgVarReminderType, i % 5 == 0 ? QStringLiteral("none") : QStringLiteral("popup"));
        vars.SetInt64(kOrgVarReminderCount, 15);
        vars.SetString(kOrgVarReminderUnits, QStringLiteral("minutes"));
        vars.SetString(kOrgVarReminderSound, QString());
        if (i % 3 == 0) {
            static const char* const kTypes[] = {"day(s)", "week(s)", "weekly", "monthly"};
            task.SetCompletion(0);
            vars.SetInt64(kOrgVarRepeatActive, 1);
            vars.SetString(kOrgVarRepeatType, QString::fromLatin1(kTypes[(i / 3) % 4]));
            vars.SetInt64(kOrgVarRepeatCount, (i / 3) % 4 == 1 ? 2 : 1);
            vars.SetString(kOrgVarRepeatWeekdays, QStringLiteral("mon,thu,"));
            vars.SetInt64(kOrgVarRepeatMonthDay, 10);
        } else {
            vars.SetInt64(kOrgVarRepeatActive, 0);
        }
        doc->AddItem(task);
    }
    return doc;
}

COrgDocument& Document(int count) {
    static std::map<int, std::unique_ptr<COrgDocument>> documents;
    auto& doc = documents[count];
    if (!doc)
        doc = MakeDocument(count);
    return *doc;
}

void BM_DueReminderScan(benchmark::State& state) {
    COrgDocument& doc = Document(static_cast<int>(state.range(0)));
    std::vector<COrgItem*> due;
    for (auto _ : state) {
        OrgCollectDueReminders(kNow, due, &doc);
        benchmark::DoNotOptimize(due.data());
    }
    state.counters["due"] = static_cast<double>(due.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DueReminderScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);

// The occurrence rule alone, asked of every task for one day (the month view asks this 42 times).
void BM_OccurrenceDay(benchmark::State& state) {
    COrgDocument& doc = Document(static_cast<int>(state.range(0)));
    const COrgOccurrenceDay day(kNow);
    for (auto _ : state) {
        int occurring = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            occurring += OrgOccursOnDay(doc.GetItemAt(i), day, true) ? 1 : 0;
        benchmark::DoNotOptimize(occurring);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OccurrenceDay)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);
} // namespace
