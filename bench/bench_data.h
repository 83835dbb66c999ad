#pragma once
// Databases for the benchmarks: realistic content in any number of items, generated once per size
// and process and kept as files, plain and in the password container, plus an open copy for
// benchmarks that work on a loaded database.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class COrgDocument;

// splitmix64: small, fast, and the same sequence everywhere, so every run builds the same data.
class CRandom {
public:
    explicit CRandom(quint64 seed) : m_state(seed) {}
    quint64 Next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return int(Next() % quint64(bound)); }
    double Unit() { return double(Next() >> 11) / double(1ULL << 53); }

private:
    quint64 m_state;
};

// The password of the encrypted benchmark files.
QString OrgBenchPassword();

// RTF as a rich-edit control writes it, of about `size` bytes: a header, paragraphs of common
// words, the odd accented letter and bold run. The item bodies of the databases are 1000 bytes.
QByteArray OrgBenchRtfBody(CRandom& random, int size);

// Fills an empty document with itemCount items: a tree of 344 folders three levels deep, and a
// mix of tasks, to-dos, notes and contacts with titles, keywords, dates, five to eleven variables,
// a rich-text body of about 1 KB and three folders on average. The same count gives the same
// database.
void OrgBenchFillDocument(COrgDocument& doc, int itemCount);

// Where the files are kept: the folder named by DIVAVEVIV_BENCH_CACHE when that is set (reused by
// later runs), else a temporary folder removed when the process ends.
QString OrgBenchCacheFolder();
// The main file of the database of itemCount items, written on first request.
QString OrgBenchDatabaseFile(int itemCount);
// The same file in the password container, written on first request.
QString OrgBenchEncryptedFile(int itemCount);
// A path in the cache folder for a benchmark's own output.
QString OrgBenchScratchFile(const QString& name);

// The database of itemCount items, loaded from its file on first request and kept open.
COrgDocument& OrgBenchDocument(int itemCount);
// Closes the open copy (the largest size needs several gigabytes).
void OrgBenchReleaseDocument(int itemCount);

// Tasks only, in memory: count tasks over three years around June 2024 in five folders, one in
// twenty spanning several days, every third repeating (by days, weekdays, months, weeks or
// years). The calendar benchmarks share them; made once per count and process.
COrgDocument& OrgBenchCalendarTasks(int count);
