// The finding tools at 10,000 and 100,000 items: the quick search on one keystroke (a word found
// at once, and a word found nowhere, which walks every pass to its end and reads every note within
// the budget), the live filter's refill predicate over every item, its keyword list build, and a
// search-tool search on "any part". Note bodies are rendered once before timing, as a running
// program has them cached after its first search.
#include "bench/bench_data.h"
#include "finding/live_filter.h"
#include "finding/quick_search.h"
#include "finding/search_tool.h"
#include "store/document.h"

#include <benchmark/benchmark.h>

namespace {

int Items(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

COrgDocument& WarmDocument(int items) {
    COrgDocument& doc = OrgBenchDocument(items);
    static int warmed = 0;
    if (warmed != items) {
        for (int i = 0; i < doc.GetItemCount(); ++i)
            benchmark::DoNotOptimize(doc.GetItemAt(i).GetPlainText());
        warmed = items;
    }
    return doc;
}

// A top-level folder of the generated tree, the scope the main window would give.
QString FirstFolder(COrgDocument& doc) {
    return doc.Tree().GetPath(doc.Tree().GetRoot()->GetChild(0));
}

void QuickSearch(benchmark::State& state, const QString& typed) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgQuickSearch search;
    search.SetScope(FirstFolder(doc), OrgItemTask);
    size_t found = 0;
    for (auto _ : state) {
        search.Search(typed, &doc);
        found = search.Results().size();
    }
    state.counters["results"] = double(found);
}

void BM_QuickSearchCommonWord(benchmark::State& state) {
    QuickSearch(state, QStringLiteral("budget"));
}

void BM_QuickSearchNoMatch(benchmark::State& state) {
    QuickSearch(state, QStringLiteral("zebra crossing"));
}

void BM_LiveFilterRefill(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgLiveFilter filter(false, &doc);
    filter.SetTextFilterActive(true);
    filter.SetText(QStringLiteral("re"));
    filter.SetKeywordFilterActive(true);
    filter.SetScope(QStringLiteral("\\"), OrgItemToDo, true);
    filter.SetSelectedRows({0, 1, 2});
    int passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = passed;
}

void BM_LiveFilterKeywordList(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgLiveFilter filter(false, &doc);
    filter.SetKeywordFilterActive(true);
    filter.SetScope(QStringLiteral("\\"), 0, true);
    for (auto _ : state)
        filter.RebuildKeywordList();
    state.counters["keywords"] = double(filter.KeywordTable().size());
}

void BM_SearchToolAnyPart(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgSearchTool tool(&doc);
    tool.Open(QStringLiteral("\\"), 0);
    tool.SetCriterion(0, kOrgFieldAnyPart, QStringLiteral("dentist"));
    int found = 0;
    for (auto _ : state)
        found = tool.Find();
    state.counters["found"] = found;
}

// Medians of several repetitions, so that the growth from 10,000 to 100,000 items reads directly.
void Register(const char* name, void (*function)(benchmark::State&)) {
    for (const int items : {10000, 100000}) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
}

[[maybe_unused]] const bool g_registered = [] {
    Register("BM_QuickSearchCommonWord", BM_QuickSearchCommonWord);
    Register("BM_QuickSearchNoMatch", BM_QuickSearchNoMatch);
    Register("BM_LiveFilterRefill", BM_LiveFilterRefill);
    Register("BM_LiveFilterKeywordList", BM_LiveFilterKeywordList);
    Register("BM_SearchToolAnyPart", BM_SearchToolAnyPart);
    return true;
}();

} // namespace
