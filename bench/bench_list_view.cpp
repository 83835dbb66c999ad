// The to-do list window over 10,000, 100,000 and 1,000,000 to-dos: the refill that follows every
// change, the same with the rows sorted by title, and the refill after one keystroke in the live
// filter.
// Each refill keeps a selection of a few rows and the scroll position, as the main window's do,
// and the list is on (an offscreen) screen, so the first paint of the new rows is measured too.
#include "bench_data.h"
#include "finding/live_filter.h"
#include "store/document.h"
#include "views/ui/item_list_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

const char* const kWords[] = {"buy",    "milk",    "call",   "report",  "write", "plan",    "meeting",
                              "review", "invoice", "garden", "car",     "book",  "tickets", "project",
                              "email",  "budget",  "clean",  "kitchen", "fix",   "bike",    "send",
                              "draft",  "order",   "paint",  "fence",   "read",  "letter",  "pay"};

// The current database, filled with count to-dos in 60 folders two levels deep: titles of three
// to six words, priorities, completions and deadlines (two in three have one).
void FillToDos(int count) {
    static int filled = -1;
    if (filled == count)
        return;
    COrgDocument* doc = OrgGetCurDoc();
    doc->Clear();
    // An open database has its main file; without one every look-up would trace a complaint.
    doc->SetMainFilePath(OrgBenchScratchFile(QStringLiteral("list_view.organizer")));
    CRandom random(0x70D0ULL + quint64(count));
    for (int i = 0; i < count; ++i) {
        COrgItem todo(COrgForReading{});
        todo.SetType(OrgItemToDo);
        todo.SetGuid(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')));
        QString title;
        for (int w = 3 + random.Below(4); w > 0; --w)
            title += QString::fromLatin1(kWords[random.Below(int(std::size(kWords)))]) + QLatin1Char(' ');
        title += QString::number(i);
        todo.SetTitle(title);
        todo.SetFolders({QStringLiteral("\\Area %1\\Project %2").arg(random.Below(6)).arg(random.Below(10))});
        todo.SetPriority(random.Below(11) * 10);
        todo.SetCompletion(random.Below(4) == 0 ? 100 : random.Below(10) * 10);
        if (random.Below(3) != 0) {
            todo.SetTaskEnd(COrgDateTime(45000.0 + random.Below(700) + random.Below(96) / 96.0));
            todo.SetFlag(0x400, true);
        }
        doc->AddItem(todo);
    }
    filled = count;
}

// A to-do list on the offscreen screen, filled once, with a few rows selected in the middle and
// the view scrolled there.
struct SShownList {
    explicit SShownList(int count) : list(OrgItemToDo) {
        FillToDos(count);
        list.resize(1200, 800);
        list.show();
        list.Refill(QStringLiteral("\\"));
        const int middle = list.RowCountShown() / 2;
        list.SelectGuids({list.GuidAt(middle), list.GuidAt(middle + 2), list.GuidAt(middle + 5)});
        list.verticalScrollBar()->setValue(middle - 5);
        QCoreApplication::processEvents();
    }
    void RefillAndPaint(const COrgItemFilter& filter = {}) {
        list.Refill(QStringLiteral("\\"), filter);
        list.viewport()->repaint();
    }
    COrgItemListView list;
};

void BM_ToDoListRefill(benchmark::State& state) {
    SShownList shown(int(state.range(0)));
    for (auto _ : state)
        shown.RefillAndPaint();
    benchmark::DoNotOptimize(shown.list.RowCountShown());
    state.counters["rows"] = shown.list.RowCountShown();
}
BENCHMARK(BM_ToDoListRefill)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The refill alone, without the paint that follows it: rows, model reset, selection and scroll.
void BM_ToDoListRefillWithoutPaint(benchmark::State& state) {
    SShownList shown(int(state.range(0)));
    for (auto _ : state)
        shown.list.Refill(QStringLiteral("\\"));
    state.counters["rows"] = shown.list.RowCountShown();
}
BENCHMARK(BM_ToDoListRefillWithoutPaint)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ToDoListRefillSortedByTitle(benchmark::State& state) {
    SShownList shown(int(state.range(0)));
    // A header click on the title column (column 2 of the default to-do columns).
    const int title = shown.list.TitleColumn();
    emit shown.list.horizontalHeader()->sectionClicked(title);
    if (shown.list.SortVariable().isEmpty()) {
        state.SkipWithError("the title column did not sort");
        return;
    }
    for (auto _ : state)
        shown.RefillAndPaint();
    state.counters["rows"] = shown.list.RowCountShown();
}
BENCHMARK(BM_ToDoListRefillSortedByTitle)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The refill that follows an edit: one to-do renamed between refills, the list sorted by title.
void BM_ToDoListRefillSortedAfterEdit(benchmark::State& state) {
    SShownList shown(int(state.range(0)));
    emit shown.list.horizontalHeader()->sectionClicked(shown.list.TitleColumn());
    COrgDocument* doc = OrgGetCurDoc();
    const int count = doc->GetItemCount();
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        COrgItem& item = doc->GetItemAt(edit * 7919 % count);
        item.SetTitle(QStringLiteral("edited %1 ").arg(edit) + item.GetTitle());
        ++edit;
        state.ResumeTiming();
        shown.RefillAndPaint();
    }
    state.counters["rows"] = shown.list.RowCountShown();
}
BENCHMARK(BM_ToDoListRefillSortedAfterEdit)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The user has typed "pa" into the live filter's text; the next letter makes "pai", and the
// list refills with the filter's predicate.
void BM_ToDoListFilterKeystroke(benchmark::State& state) {
    SShownList shown(int(state.range(0)));
    COrgLiveFilter filter;
    filter.SetScope(QStringLiteral("\\"), OrgItemToDo, true);
    filter.SetTextFilterActive(true);
    const auto passes = [&filter](const COrgItem& item) { return filter.ItemPasses(item, false); };
    filter.SetText(QStringLiteral("pa"));
    shown.RefillAndPaint(passes);
    bool longer = true;
    for (auto _ : state) {
        // Alternating keeps every iteration one keystroke away from the last refill.
        filter.SetText(longer ? QStringLiteral("pai") : QStringLiteral("pa"));
        longer = !longer;
        shown.RefillAndPaint(passes);
    }
    state.counters["rows"] = shown.list.RowCountShown();
}
BENCHMARK(BM_ToDoListFilterKeystroke)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
