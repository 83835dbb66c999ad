#pragma once
// Databases for the benchmarks: realistic content in any number of items, generated once per size
// and process and kept as files, plain and in the password container, plus an open copy for
// benchmarks that work on a loaded database.

#include <QString>

class COrgDocument;

// The password of the encrypted benchmark files.
QString OrgBenchPassword();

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
