// The 45-second reminder check over a large database: every task is looked at, a third of them
// repeat, and the due ones are sorted by priority; then the check as the main window runs it, with
// the registry of open windows, and the grouped window's refresh. All of it runs on the GUI thread,
// so each must stay well inside a frame (16 ms). Medians come from the repetitions; the complexity
// line gives the growth from 10,000 to 100,000 tasks.

#include "base/options.h"
#include "schedule/reminder_dispatch.h"
#include "schedule/reminder_window_model.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item.h"

#include <QTemporaryDir>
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

// A million tasks take gigabytes: that size runs only when DIVAVEVIV_BENCH_MILLION is set (and then
// under the shared lock of the benchmark machine).
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000);
    if (!qEnvironmentVariableIsEmpty("DIVAVEVIV_BENCH_MILLION"))
        b->Arg(1000000);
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
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);

// Windows that cost nothing to make, raise or close, so the check itself is what is timed.
class CIdleWindow : public COrgReminderWindow {
public:
    SOrgRect WindowRect() const override { return SOrgRect{1200, 5, 1600, 160}; }
    void CloseWindow() override { OrgUnregisterReminderWindow(this); }
    void MinimizeWindow() override {}
    void RaiseWindow() override {}
    void RefreshWindow(const COrgItem&) override {}
    void DropWindow() override { OrgUnregisterReminderWindow(this); }
};

class CIdleWindows : public COrgReminderWindows {
public:
    // More windows than the closing loop's 1000 requests: the rest leave the registry here.
    ~CIdleWindows() override {
        for (const auto& window : m_windows)
            OrgUnregisterReminderWindow(window.get());
    }
    COrgReminderWindow* CreateReminderWindow(const COrgItem&, const std::optional<SOrgRect>&) override {
        m_windows.push_back(std::make_unique<CIdleWindow>());
        return m_windows.back().get();
    }
    void EnsureGroupedWindow() override {}
    void ClearGroupedList() override {}
    void MinimizeGroupedWindow() override {}
    void RefreshGroupedWindow(const QStringList&, bool) override {}

private:
    std::vector<std::unique_ptr<CIdleWindow>> m_windows;
};

// The clock stopped at kNow and the options in a file of the benchmark's own (grouping off), for
// as long as a benchmark runs.
class CCheckSetting {
public:
    CCheckSetting() {
        OrgSetOptionsFileForTests(m_dir.filePath(QStringLiteral("org_options.ini")));
        OrgResetOptionsForTests();
        OrgResetReminderGroupingForTests();
        OrgSetNowForTests([] { return kNow.ToQDateTime(); });
    }
    ~CCheckSetting() {
        OrgSetNowForTests({});
        OrgResetReminderGroupingForTests();
        OrgResetOptionsForTests();
        OrgSetOptionsFileForTests(QString());
    }

private:
    QTemporaryDir m_dir;
};

// The 45-second check as the main window runs it, once its windows are open: the due scan, and
// for every due task a look in the window registry (and a raise). The first check, which opens
// the windows, is left out.
void BM_ReminderCheck(benchmark::State& state) {
    COrgDocument& doc = Document(static_cast<int>(state.range(0)));
    CCheckSetting setting;
    CIdleWindows windows;
    OrgCheckReminders(kOrgReminderTimer, &windows, &doc);
    for (auto _ : state)
        OrgCheckReminders(kOrgReminderTimer, &windows, &doc);
    state.counters["windows"] = static_cast<double>(OrgReminderWindowCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReminderCheck)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);

// The grouped window's 15-second refresh: the due scan and the comparison with the listed tasks.
void BM_GroupedRefresh(benchmark::State& state) {
    COrgDocument& doc = Document(static_cast<int>(state.range(0)));
    CCheckSetting setting;
    const QStringList listed = OrgRefreshGroupedReminders({}, &doc).due;
    for (auto _ : state)
        benchmark::DoNotOptimize(OrgRefreshGroupedReminders(listed, &doc));
    state.counters["due"] = static_cast<double>(listed.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupedRefresh)
    ->Apply(Sizes)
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
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);
} // namespace
