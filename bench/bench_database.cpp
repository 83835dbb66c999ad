// The database file at 10,000, 100,000 and 1,000,000 items: opening (plain and with a password),
// saving, both again without the disk, and the password container's encryption and decryption
// of the saved file. Wall-clock times: saving includes the flush to disk that makes it safe.
#include "bench/bench_data.h"
#include "store/document.h"
#include "store/file_crypt.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

int Items(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// Throughput in the report (bytes per second) and the file size beside it, for comparison with
// copying or enciphering the same file with other tools.
void ReportFile(benchmark::State& state, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["file_MB"] = double(size) / 1e6;
}

void LoadEach(benchmark::State& state, const QString& path,
              const std::optional<QString>& password = std::nullopt) {
    for (auto _ : state) {
        // Making and destroying the document is not part of opening it.
        state.PauseTiming();
        auto doc = std::make_unique<COrgDocument>();
        state.ResumeTiming();
        if (!doc->Load(path, password)) {
            state.SkipWithError("the database did not load");
            break;
        }
        benchmark::DoNotOptimize(doc->GetItemCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    ReportFile(state, path);
}

void BM_Load(benchmark::State& state) {
    LoadEach(state, OrgBenchDatabaseFile(Items(state)));
}

void BM_LoadEncrypted(benchmark::State& state) {
    LoadEach(state, OrgBenchEncryptedFile(Items(state)), OrgBenchPassword());
}

// One open database at a time: the largest takes gigabytes.
COrgDocument& OnlyOpenDocument(int items) {
    for (const int other : {10000, 100000, 1000000})
        if (other != items)
            OrgBenchReleaseDocument(other);
    return OrgBenchDocument(items);
}

void BM_Save(benchmark::State& state) {
    COrgDocument& doc = OnlyOpenDocument(Items(state));
    const QString out = OrgBenchScratchFile(QStringLiteral("save_out.organizer"));
    for (auto _ : state) {
        if (!doc.Save(out)) {
            state.SkipWithError("the database was not saved");
            break;
        }
    }
    ReportFile(state, out);
    QFile::remove(out);
}

// The two halves of load and save without the disk: the file image parsed into a document, and
// the document written into an image.
void BM_Parse(benchmark::State& state) {
    QFile file(OrgBenchDatabaseFile(Items(state)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the database cannot be read");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrgDocument>();
        state.ResumeTiming();
        if (!doc->FromBytes(bytes)) {
            state.SkipWithError("the database did not parse");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_Serialize(benchmark::State& state) {
    COrgDocument& doc = OnlyOpenDocument(Items(state));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = doc.ToBytes();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_Encrypt(benchmark::State& state) {
    const QString source = OrgBenchDatabaseFile(Items(state));
    const QString out = OrgBenchScratchFile(QStringLiteral("encrypt_out"));
    for (auto _ : state) {
        if (OrgEncryptFile(source, out, OrgBenchPassword()) != OrgCryptOk) {
            state.SkipWithError("encryption failed");
            break;
        }
    }
    ReportFile(state, source);
    QFile::remove(out);
}

void BM_Decrypt(benchmark::State& state) {
    const QString source = OrgBenchEncryptedFile(Items(state));
    const QString out = OrgBenchScratchFile(QStringLiteral("decrypt_out"));
    for (auto _ : state) {
        if (OrgDecryptFile(source, out, OrgBenchPassword()) != OrgCryptOk) {
            state.SkipWithError("decryption failed");
            break;
        }
    }
    ReportFile(state, source);
    QFile::remove(out);
}

// Only makes the files (plain and in the password container) that bench/compare.sh works on.
void BM_Files(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrgBenchDatabaseFile(Items(state)));
        benchmark::DoNotOptimize(OrgBenchEncryptedFile(Items(state)));
    }
}

// Medians of several repetitions; the large sizes run a fixed, small number of times.
void Register(const char* name, void (*function)(benchmark::State&)) {
    const auto base = [&](int items) {
        return benchmark::RegisterBenchmark(name, function)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ReportAggregatesOnly(true);
    };
    base(10000)->Repetitions(5);
    base(100000)->Iterations(3)->Repetitions(3);
    base(1000000)->Iterations(1)->Repetitions(3);
}

[[maybe_unused]] const bool g_registered = [] {
    for (const int items : {10000, 100000, 1000000})
        benchmark::RegisterBenchmark("BM_Files", BM_Files)->Arg(items)->Iterations(1);
    Register("BM_Load", BM_Load);
    Register("BM_LoadEncrypted", BM_LoadEncrypted);
    Register("BM_Save", BM_Save);
    Register("BM_Parse", BM_Parse);
    Register("BM_Serialize", BM_Serialize);
    Register("BM_Encrypt", BM_Encrypt);
    Register("BM_Decrypt", BM_Decrypt);
    return true;
}();

} // namespace
