// The desktop program's start on a large database, in its two halves and whole: opening the
// database as start-up does (with its open mark and checks), then the main window made, shown and
// painted for the first time on that database, and both together: the time from the program's
// own start-up work to its first frame. Qt's own start (the application object, fonts, plugins)
// comes before all of it and is not counted.
#include "app/ui/organizer_dlg.h"
#include "bench/bench_data.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "store/lifecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A home of its own, so that the options and marks the program writes land in a scratch folder,
// and the database copied into it once per size.
struct SStartHome {
    SStartHome() {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    QString Database(int items) {
        const QString folder = QDir(home.path()).filePath(QStringLiteral("db_%1").arg(items));
        const QString file = QDir(folder).filePath(QStringLiteral("_main_data.organizer"));
        if (!QFile::exists(file)) {
            QDir().mkpath(folder);
            QFile::copy(OrgBenchDatabaseFile(items), file);
        }
        return file;
    }
    QTemporaryDir home;
    COrgFakeDesktop ui;
    COrgDesktopGuard guard{&ui};
};

SStartHome& Home() {
    static SStartHome home;
    return home;
}

bool Open(benchmark::State& state) {
    const QString path = Home().Database(int(state.range(0)));
    if (!OrgOpenDatabase(path, false, OrgCurDocForLoading())) {
        state.SkipWithError("the database did not open");
        return false;
    }
    return true;
}

void Close() {
    OrgCloseDatabase(false);
}

// The window up to its first frame: made, shown, its pending events (the first layout and the
// expose) handled and painted.
void FirstFrame() {
    COrganizerDlg window;
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    benchmark::DoNotOptimize(window.isVisible());
    window.hide();
}

void BM_StartOpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        if (!Open(state))
            break;
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
}

void BM_StartFirstFrameOnOpenDatabase(benchmark::State& state) {
    if (!Open(state))
        return;
    for (auto _ : state)
        FirstFrame();
    Close();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!Open(state))
            break;
        FirstFrame();
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
}

void Register(const char* name, void (*function)(benchmark::State&)) {
    for (const int items : {10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(items >= 1000000 ? 1
                         : items > 10000  ? 3
                                          : 10)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
}

[[maybe_unused]] const bool g_registered = [] {
    Register("BM_StartOpenDatabase", BM_StartOpenDatabase);
    Register("BM_StartFirstFrameOnOpenDatabase", BM_StartFirstFrameOnOpenDatabase);
    Register("BM_StartToFirstFrame", BM_StartToFirstFrame);
    return true;
}();

} // namespace
