// Other programs' files at 100,000 entries: the import of an iCalendar file of events (a third of
// them repeating, some with alarms, in a named zone with its VTIMEZONE, as calendar servers write
// them) and of a vCard file of contacts (as phones and web address books write them), and the
// exports back. The files are kept in the cache folder (DIVAVEVIV_BENCH_CACHE) so that another
// program can be timed on the very same bytes; their paths are printed with the results.
#include "bench/bench_data.h"
#include "exchange/ical_items.h"
#include "exchange/vcard_contacts.h"
#include "store/document.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
const char* const kFirst[] = {"Ada",   "Bo",    "Cyrus", "Dalia", "Élodie",
                              "Frans", "Greta", "Hiro",  "Łucja", "Jürgen"};
const char* const kLast[] = {"Quill",    "Reyes", "Okonkwo",      "Lindqvist",
                             "Marchand", "Varga", "Παπαδόπουλος", "Соколов"};
const char* const kCity[] = {"Ashby", "Fenwick", "Port Elwin", "Łódź", "Öresby"};
const char* const kRules[] = {"RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR", "RRULE:FREQ=DAILY;INTERVAL=3",
                              "RRULE:FREQ=MONTHLY;BYMONTHDAY=15", "RRULE:FREQ=YEARLY",
                              "RRULE:FREQ=WEEKLY;INTERVAL=2"};

// Pads a number to at least two digits with a leading zero, for the date and time fields: Two(7)
// gives "07", Two(12) gives "12", and three digits stay as they are.
QByteArray Two(int n) {
    return QByteArray::number(n).rightJustified(2, '0');
}

// Builds an iCalendar text whose header carries one VTIMEZONE for the zone that every event names.
// Everything derives from the index, so the same count always gives the same bytes.
QByteArray IcalText(int events) {
    QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar Server//EN\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    // About 330 bytes per event are reserved up front, so the text seldom reallocates while it
    // grows to tens of megabytes.
    text.reserve(static_cast<qsizetype>(events) * 330);
    for (int i = 0; i < events; ++i) {
        // Event 100 falls on 2024 (2020 + 100 % 8), month 1 (1 + 12 % 12), day 2 (1 + 100 / 96) at
        // hour 11 (7 + 100 % 12), giving 20240102T110000 to 20240102T123000.
        const int year = 2020 + i % 8;
        const int month = 1 + (i / 8) % 12;
        // Days stop at 28, so every month has them, and hours run from 7 to 18, so the end hour
        // stays two digits.
        const int day = 1 + (i / 96) % 28;
        const int hour = 7 + i % 12;
        const QByteArray date = QByteArray::number(year) + Two(month) + Two(day);
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "@bench.example\r\n";
        text += "DTSTAMP:20250101T000000Z\r\n";
        text += "DTSTART;TZID=Europe/Berlin:" + date + "T" + Two(hour) + "0000\r\n";
        text += "DTEND;TZID=Europe/Berlin:" + date + "T" + Two(hour + 1) + "3000\r\n";
        text += "SUMMARY:Meeting " + QByteArray::number(i) + " with " + QByteArray(kFirst[i % 10]) + "\r\n";
        // Even events get a description whose comma, semicolon and line break are escaped as
        // iCalendar text requires, so the parser's unescaping is exercised.
        if (i % 2 == 0)
            text += "DESCRIPTION:Agenda: figures\\, plans\\; and the next steps.\\nRoom " +
                    QByteArray::number(i % 40) + "\r\n";
        // Every third event repeats; (i / 3) % 5 walks the five rules in turn.
        if (i % 3 == 0)
            text += QByteArray(kRules[(i / 3) % 5]) + "\r\n";
        // Every fourth event carries a display alarm fifteen minutes before its start.
        if (i % 4 == 0)
            text +=
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

// Builds a vCard 3.0 text of the given number of cards, also fixed by the index alone.
QByteArray VCardText(int contacts) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(contacts) * 330);
    for (int i = 0; i < contacts; ++i) {
        const QByteArray first = kFirst[i % 10];
        // Contact 123 is Dalia (kFirst[3]) Marchand (kLast[12 % 8]), with the work number 555-123
        // and the cell number +1 555 0123 from the last two digits.
        const QByteArray last = kLast[(i / 10) % 8];
        const QByteArray number = QByteArray::number(i);
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:contact-" + number + "@bench.example\r\n";
        text += "FN:" + first + " " + last + "\r\nN:" + last + ";" + first + ";;;\r\n";
        text += "EMAIL;TYPE=INTERNET;TYPE=HOME:" + first.toLower() + "." + number + "@example.com\r\n";
        text += "TEL;TYPE=CELL:+1 555 01" + number.right(2) + "\r\nTEL;TYPE=WORK:555-" + number + "\r\n";
        // The street number and the postal code also come from the index; the postal code takes
        // its last five digits.
        text += "ADR;TYPE=HOME:;;" + number + " Mill Lane;" + QByteArray(kCity[i % 5]) + ";;" +
                number.right(5) + ";Country\r\n";
        // Every fourth card names an organization with an escaped comma, and every seventh adds a
        // note and a birthday from 1980-05-01 to 1980-05-09.
        if (i % 4 == 0)
            text += "ORG:Quill\\, Reyes & Partners;Sales\r\n";
        if (i % 7 == 0)
            text += "NOTE:Met at the \"Spring fair\"\\, talk again in May.\r\nBDAY:1980-05-0" +
                    QByteArray::number(1 + i % 9) + "\r\n";
        text += "END:VCARD\r\n";
    }
    return text;
}

// Writes the bytes to the cache folder unless a file of exactly that size is already there, so
// runs that share DIVAVEVIV_BENCH_CACHE reuse it.
QString File(const QString& name, const QByteArray& bytes) {
    const QString path = OrgBenchScratchFile(name);
    if (QFileInfo(path).size() == bytes.size())
        return path;
    QFile file(path);
    // A failed write is only reported here; the path is still returned, and the import's count
    // check then stops the benchmark.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "bench_interop: cannot write %s\n", qPrintable(path));
    return path;
}

QString IcalFile(int events) {
    // The file is made once per process, from the count of the first call; every benchmark here
    // asks for 100,000.
    static QString path;
    if (path.isEmpty()) {
        path = File(QStringLiteral("bench_events_%1.ics").arg(events), IcalText(events));
        // The path is printed so that another program can be timed on the same file.
        std::fprintf(stderr, "bench_interop: events file %s\n", qPrintable(path));
    }
    return path;
}

QString VCardFile(int contacts) {
    static QString path;
    if (path.isEmpty()) {
        path = File(QStringLiteral("bench_contacts_%1.vcf").arg(contacts), VCardText(contacts));
        std::fprintf(stderr, "bench_interop: contacts file %s\n", qPrintable(path));
    }
    return path;
}

// The entry count given by Arg.
int Count(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// Throughput is the file size times the iterations, with the size beside it in megabytes.
void ReportFile(benchmark::State& state, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["file_MB"] = double(size) / 1e6;
}

// Reading the file, every event into a task of a fresh database, as the menu command does.
void BM_IcalImport(benchmark::State& state) {
    const QString path = IcalFile(Count(state));
    SOrgIcalImportOptions options;
    // A local zone other than the Europe/Berlin that the events name.
    options.localZone = QTimeZone("Europe/Warsaw");
    for (auto _ : state) {
        // Making and destroying the document stay outside the timing, as in the other load
        // benchmarks.
        state.PauseTiming();
        auto doc = std::make_unique<COrgDocument>();
        state.ResumeTiming();
        const std::optional<SOrgImportReport> report = OrgImportIcalFile(path, options, doc.get());
        // A missing report, or a count of added items other than the number of events, ends the
        // benchmark with an error.
        if (!report || report->added != Count(state)) {
            state.SkipWithError("not every event was imported");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    ReportFile(state, path);
}

void BM_IcalExport(benchmark::State& state) {
    SOrgIcalImportOptions options;
    options.localZone = QTimeZone("Europe/Warsaw");
    // The import runs once, untimed, to give the export its tasks.
    COrgDocument doc;
    OrgImportIcalFile(IcalFile(Count(state)), options, &doc);
    SOrgIcalExportOptions out;
    out.localZone = options.localZone;
    qsizetype size = 0;
    for (auto _ : state) {
        int count = 0;
        // Exports everything under the root folder; count receives how many tasks were written and
        // must equal the number of events.
        const QByteArray bytes = OrgItemsIcalBytes(QStringLiteral("\\"), out, &doc, &count);
        size = bytes.size();
        if (count != Count(state)) {
            state.SkipWithError("not every task was exported");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_VCardImport(benchmark::State& state) {
    const QString path = VCardFile(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrgDocument>();
        state.ResumeTiming();
        // Default options, passed as empty braces.
        const std::optional<SOrgImportReport> report = OrgImportVCardFile(path, {}, doc.get());
        if (!report || report->added != Count(state)) {
            state.SkipWithError("not every card was imported");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    ReportFile(state, path);
}

void BM_VCardExport(benchmark::State& state) {
    COrgDocument doc;
    // The untimed import that fills the document for the export.
    OrgImportVCardFile(VCardFile(Count(state)), {}, &doc);
    qsizetype size = 0;
    for (auto _ : state) {
        int count = 0;
        const QByteArray bytes =
            OrgContactsVCardBytes(QStringLiteral("\\"), QStringLiteral("3.0"), &doc, &count);
        size = bytes.size();
        if (count != Count(state)) {
            state.SkipWithError("not every contact was exported");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
} // namespace

// One pass over 100,000 entries takes seconds: five of them give the median.
#define ORG_INTEROP_BENCH(name)                                                                              \
    BENCHMARK(name)                                                                                          \
        ->Arg(100000)                                                                                        \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(1)                                                                                      \
        ->Repetitions(5)                                                                                     \
        ->UseRealTime()                                                                                      \
        ->ReportAggregatesOnly(true)
// Each benchmark runs at 100,000 entries, one pass per repetition, and reports only the aggregates
// of its five repetitions.
ORG_INTEROP_BENCH(BM_IcalImport);
ORG_INTEROP_BENCH(BM_IcalExport);
ORG_INTEROP_BENCH(BM_VCardImport);
ORG_INTEROP_BENCH(BM_VCardExport);
