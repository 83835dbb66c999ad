// Contacts through CSV at 10,000 and 100,000 contacts: the whole import as the dialog runs it
// (reading the file, the guesses, the grid, one contact per record), the record parser alone, and
// the export text of the imported contacts. The file is laid out as an address-book program
// writes it: a header line, commas, quoted fields with commas and line breaks inside, UTF-8.
#include "bench/bench_data.h"
#include "exchange/csv_export.h"
#include "exchange/csv_format.h"
#include "exchange/csv_import.h"
#include "platform/console_desktop.h"
#include "store/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Twelve fields. kAssigned lists one variable per field in the same order, and the import
// benchmarks assign by column index into it, so the two lists must change together.
const char* const kHeader = "First Name,Middle Name,Last Name,Company,E-mail Address,Home Phone,Mobile Phone,"
                            "Home Street,Home City,Home Postal Code,Business Phone,Notes";
// The grid column of each header field and the contact variable it is assigned to.
const char* const kAssigned[] = {"First name",
                                 "Middle name",
                                 "Last name",
                                 "Company",
                                 "[Personal] E-mails",
                                 "[Personal] Phone",
                                 "[Personal] Mobile phone",
                                 "[Personal] Street address",
                                 "[Personal] City",
                                 "[Personal] ZIP",
                                 "[Business] Phone",
                                 "Note text"};

// Index i % 10 picks the first name and (i / 10) % 8 the last, so a name pair repeats every 80
// contacts; the accented entries make the file more than ASCII.
const char* const kFirst[] = {"Ada",   "Bo",    "Cyrus", "Dalia", "Élodie",
                              "Frans", "Greta", "Hiro",  "Ines",  "Jürgen"};
const char* const kLast[] = {"Quill",    "Reyes", "Okonkwo", "Lindqvist",
                             "Marchand", "Varga", "Ngata",   "Weißmann"};
const char* const kCity[] = {"Ashby", "Fenwick", "Port Elwin", "Marrow Hill", "Öresby"};

QString CsvText(int contacts) {
    QString text = QString::fromLatin1(kHeader) + QLatin1String("\r\n");
    // Roughly 190 characters per record, so the text seldom reallocates while it grows.
    text.reserve(contacts * 190);
    for (int i = 0; i < contacts; ++i) {
        const QString first = QString::fromUtf8(kFirst[i % 10]);
        const QString last = QString::fromUtf8(kLast[(i / 10) % 8]);
        const QString number = QString::number(i);
        // Every third record has a middle initial, every fourth a quoted company with a comma
        // inside, every fifth a quoted street with a line break inside, every seventh a note with
        // doubled quotes; record 0 has all four. The mobile number ends in the last two digits of
        // i and the postal code is up to five: record 7 gives +1 555 017 and postal code 7.
        text +=
            first + QLatin1Char(',') + (i % 3 == 0 ? QStringLiteral("J.") : QString()) + QLatin1Char(',') +
            last + QLatin1Char(',') +
            (i % 4 == 0 ? QStringLiteral("\"Quill, Reyes & Partners\"") : QStringLiteral("Copper Kettle")) +
            QLatin1Char(',') + first.toLower() + QLatin1Char('.') + number + QStringLiteral("@example.com,") +
            QStringLiteral("555-") + number + QStringLiteral(",+1 555 01") + number.right(2) +
            QLatin1Char(',') +
            (i % 5 == 0 ? QStringLiteral("\"") + number + QStringLiteral(" Orchard Close\r\nFlat 2\"")
                        : number + QStringLiteral(" Mill Lane")) +
            QLatin1Char(',') + QString::fromUtf8(kCity[i % 5]) + QLatin1Char(',') + number.right(5) +
            QStringLiteral(",555-0100,") +
            (i % 7 == 0 ? QStringLiteral("\"Met at the \"\"Spring fair\"\"\"") : QString()) +
            QLatin1String("\r\n");
    }
    return text;
}

QString CsvFile(int contacts) {
    // Made once per size and reused while the cache folder holds a non-empty file of that name.
    const QString path = OrgBenchScratchFile(QStringLiteral("bench_contacts_%1.csv").arg(contacts));
    if (QFileInfo(path).size() > 0)
        return path;
    QFile file(path);
    // A failure is only reported; the path is still returned, and the import's own checks then
    // stop the benchmark.
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvText(contacts).toUtf8()) < 0)
        std::fprintf(stderr, "bench_csv: cannot write %s\n", qPrintable(path));
    return path;
}

// The database an import goes into: empty, as the program makes a new one.
QString EmptyDatabase() {
    // The file sits in a subfolder of its own inside the cache, which mkpath makes before the
    // save.
    const QString path = OrgBenchScratchFile(QStringLiteral("bench_empty_database/_main_data.organizer"));
    if (QFileInfo(path).size() > 0)
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (COrgDocument fresh; !fresh.Save(path))
        std::fprintf(stderr, "bench_csv: cannot write %s\n", qPrintable(path));
    return path;
}

int Contacts(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void ReportFile(benchmark::State& state, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    // Throughput is measured over the file's bytes, whatever each iteration does with them.
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["file_MB"] = double(size) / 1e6;
}

// Reading, guessing, parsing and creating the contacts, as OK in the dialog does it.
void BM_CsvImport(benchmark::State& state) {
    const QString path = CsvFile(Contacts(state));
    // Echo is off so that nothing is printed into the timings; the guard lives for the whole
    // function.
    COrgConsoleDesktop ui;
    ui.SetEcho(false);
    COrgDesktopGuard guard(&ui);
    for (auto _ : state) {
        // Making and destroying the document stay outside the timed part of each iteration.
        state.PauseTiming();
        auto doc = std::make_unique<COrgDocument>();
        state.ResumeTiming();
        COrgCsvImport import;
        // A record split at the line break inside a quoted street would raise the row count above
        // the number of contacts, so this also checks that the parser keeps such fields whole.
        if (!import.LoadFile(path) || !import.HasHeader() || import.RowCount() != Contacts(state)) {
            state.SkipWithError("the file was not read as expected");
            break;
        }
        // Indexes kAssigned, which has twelve entries matching the twelve header fields.
        for (int column = 0; column < import.ColumnCount(); ++column)
            import.AssignVariable(column, QString::fromUtf8(kAssigned[column]));
        // Import returns how many contacts it made; any shortfall stops the benchmark with an
        // error.
        if (import.Import(QStringLiteral("\\Imported"), doc.get()) != Contacts(state)) {
            state.SkipWithError("not every record was imported");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    ReportFile(state, path);
}

// Only makes the files that bench/compare.sh hands to the command-line tool and to abook.
void BM_CsvFile(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize keeps both calls; the first iteration makes the files and later calls find
        // them already there.
        benchmark::DoNotOptimize(CsvFile(Contacts(state)));
        benchmark::DoNotOptimize(EmptyDatabase());
    }
}

void BM_CsvParse(benchmark::State& state) {
    const QString text = CsvText(Contacts(state));
    for (auto _ : state) {
        // Parsing alone, from text already in memory: no file, no guesses, no contacts.
        const std::vector<QStringList> records = OrgCsvParseRecords(text, QLatin1Char(','));
        benchmark::DoNotOptimize(records.data());
    }
    // Twice the length because QString holds UTF-16, two bytes per code unit.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}

void BM_CsvExport(benchmark::State& state) {
    COrgConsoleDesktop ui;
    ui.SetEcho(false);
    COrgDesktopGuard guard(&ui);
    COrgDocument doc;
    COrgCsvImport import;
    import.LoadFile(CsvFile(Contacts(state)));
    for (int column = 0; column < import.ColumnCount(); ++column)
        import.AssignVariable(column, QString::fromUtf8(kAssigned[column]));
    import.Import(QStringLiteral("\\"), &doc);
    qsizetype size = 0;
    for (auto _ : state) {
        int count = 0;
        // size keeps the length of the last text, counted in UTF-16 code units.
        const QString text = OrgContactsCsvText(QStringLiteral("\\"), &doc, &count);
        size = text.size();
        if (count != Contacts(state)) {
            state.SkipWithError("not every contact was exported");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

// Medians of several repetitions.
void Register(const char* name, void (*function)(benchmark::State&)) {
    // One registration per size: wall-clock time in milliseconds, with only the aggregates of the
    // repetitions reported.
    const auto base = [&](int contacts) {
        return benchmark::RegisterBenchmark(name, function)
            ->Arg(contacts)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ReportAggregatesOnly(true);
    };
    base(10000)->Repetitions(5);
    // The larger size runs a fixed three iterations per repetition, so its five repetitions cost
    // fifteen imports in all rather than as many as the library would choose.
    base(100000)->Iterations(3)->Repetitions(5);
}

// Runs during static initialisation, so everything is registered before the benchmark main starts;
// the bool only carries the call.
[[maybe_unused]] const bool g_registered = [] {
    // One iteration per size, registered first so that, with no filter, the files exist before the
    // timed benchmarks begin.
    for (const int contacts : {10000, 100000})
        benchmark::RegisterBenchmark("BM_CsvFile", BM_CsvFile)->Arg(contacts)->Iterations(1);
    Register("BM_CsvImport", BM_CsvImport);
    Register("BM_CsvParse", BM_CsvParse);
    Register("BM_CsvExport", BM_CsvExport);
    return true;
}();

} // namespace
