// The finding tools at 10,000 and 100,000 items: the quick search on one keystroke (a word found
// at once, and a word found nowhere, which walks every pass to its end and reads every note within
// the budget), the same as the user types a text a letter at a time, the live filter's refill
// predicate over every item, its keyword list build, and a search-tool search on "any part". Note
// bodies are rendered once before timing, as a running program has them cached after its first
// search; the word index the tools share is built by the first search and kept, and
// BM_QuickSearchFirstKeystroke measures that first search alone.
//
// With DIVAVEVIV_BENCH_MILLION set, every benchmark also runs at 1,000,000 items (several
// gigabytes; on a shared machine run it under the benchmark lock):
//     DIVAVEVIV_BENCH_MILLION=1 flock /work/bench.lock build-bench/bench/bench_finding
#include "bench/bench_data.h"
#include "finding/live_filter.h"
#include "finding/quick_search.h"
#include "finding/search_index.h"
#include "finding/search_tool.h"
#include "store/document.h"

#include <benchmark/benchmark.h>

#include <mutex>

namespace {

int Items(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

COrgDocument& WarmDocument(int items) {
    static int warmed = 0;
    if (warmed != items) {
        // One open database at a time: the largest takes gigabytes, and so does its index.
        for (const int other : {10000, 100000, 1000000}) {
            if (other != items)
                OrgBenchReleaseDocument(other);
        }
        COrgSearchIndex::ReleaseAll();
    }
    COrgDocument& doc = OrgBenchDocument(items);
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

// The user types the text a letter at a time; the time is per keystroke. index false: every item
// is read, as before the word index.
void Typing(benchmark::State& state, const QString& text, bool index) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgQuickSearch search;
    search.SetScope(FirstFolder(doc), OrgItemTask);
    search.SetUseIndex(index);
    for (auto _ : state) {
        for (qsizetype n = 1; n <= text.size(); ++n)
            search.Search(text.left(n), &doc);
    }
    state.counters["ms_per_key"] =
        benchmark::Counter(double(text.size()) / 1000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_QuickSearchTypingNoMatch(benchmark::State& state) {
    Typing(state, QStringLiteral("zebra crossing"), true);
}

void BM_QuickSearchTypingNoMatchUnindexed(benchmark::State& state) {
    Typing(state, QStringLiteral("zebra crossing"), false);
}

void BM_QuickSearchTypingWords(benchmark::State& state) {
    Typing(state, QStringLiteral("piano lesson monday"), true);
}

// The first search after the database opened, which builds the index.
void BM_QuickSearchFirstKeystroke(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgQuickSearch search;
    search.SetScope(FirstFolder(doc), OrgItemTask);
    for (auto _ : state) {
        COrgSearchIndex::ReleaseAll();
        search.Search(QStringLiteral("zebra"), &doc);
    }
    std::lock_guard<std::recursive_mutex> lock(doc.Lock());
    state.counters["index_MB"] = double(COrgSearchIndex::For(doc)->MemoryBytes()) / 1e6;
}

void BM_LiveFilterRefill(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgLiveFilter filter(false, &doc);
    filter.SetTextFilterActive(true);
    filter.SetText(QStringLiteral("re"));
    filter.SetKeywordFilterActive(true);
    filter.SetScope(QStringLiteral("\\"), OrgItemToDo, true);
    filter.SetSelectedRows({0, 1, 2});
    // The filter keeps its answers until the settings or the items change: this is every refill
    // after the first (a change of folder or tab costs one unkept refill, as each refill did
    // before).
    int passed = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
    for (auto _ : state) {
        passed = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = passed;
}

// The first refill after the folder or the tab changed: nothing kept.
void BM_LiveFilterRefillNewScope(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgLiveFilter filter(false, &doc);
    filter.SetTextFilterActive(true);
    filter.SetText(QStringLiteral("re"));
    filter.SetKeywordFilterActive(true);
    int passed = 0;
    int round = 0;
    for (auto _ : state) {
        // Two folders in turn, so that each refill starts afresh.
        filter.SetScope(round++ % 2 ? QStringLiteral("\\") : FirstFolder(doc), OrgItemToDo, true);
        filter.SetSelectedRows({0, 1, 2});
        passed = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
}

// The user types a title filter a letter at a time (and clears it again); each keystroke refills
// the list, asking about every item. The time is per keystroke.
void BM_LiveFilterTyping(benchmark::State& state) {
    COrgDocument& doc = WarmDocument(Items(state));
    COrgLiveFilter filter(false, &doc);
    filter.SetTextFilterActive(true);
    filter.SetScope(QStringLiteral("\\"), OrgItemToDo, true);
    const QString text = QStringLiteral("report");
    // Starts from the unfiltered list the user saw before typing.
    int passed = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
    for (auto _ : state) {
        for (qsizetype n = 0; n <= text.size(); ++n) {
            filter.SetText(text.left(n));
            passed = 0;
            for (int i = 0; i < doc.GetItemCount(); ++i)
                passed += filter.ItemPasses(doc.GetItemAt(i), true) ? 1 : 0;
            benchmark::DoNotOptimize(passed);
        }
    }
    state.counters["passed"] = passed;
    state.counters["ms_per_key"] =
        benchmark::Counter(double(text.size() + 1) / 1000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    std::vector<int> sizes = {10000, 100000};
    if (qEnvironmentVariableIsSet("DIVAVEVIV_BENCH_MILLION"))
        sizes.push_back(1000000);
    for (const int items : sizes) {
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
    Register("BM_QuickSearchTypingNoMatch", BM_QuickSearchTypingNoMatch);
    Register("BM_QuickSearchTypingNoMatchUnindexed", BM_QuickSearchTypingNoMatchUnindexed);
    Register("BM_QuickSearchTypingWords", BM_QuickSearchTypingWords);
    Register("BM_QuickSearchFirstKeystroke", BM_QuickSearchFirstKeystroke);
    Register("BM_LiveFilterRefill", BM_LiveFilterRefill);
    Register("BM_LiveFilterRefillNewScope", BM_LiveFilterRefillNewScope);
    Register("BM_LiveFilterTyping", BM_LiveFilterTyping);
    Register("BM_LiveFilterKeywordList", BM_LiveFilterKeywordList);
    Register("BM_SearchToolAnyPart", BM_SearchToolAnyPart);
    return true;
}();

} // namespace
