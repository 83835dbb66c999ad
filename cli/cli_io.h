#pragma once
// What every command of divaveviv-cli shares: printing, loading a database as the program opens
// one, and the guard that keeps the tool from writing under a running program.

#include <QString>
#include <cstdio>

class COrgDateTime;

class COrgDocument;
struct COrgCliOptions;

void OrgCliPrintLine(std::FILE* out, const QString& text);
// A date as YYYY-MM-DDThh:mm:ss; empty for a date with no fields (invalid or null).
QString OrgCliIsoDateTime(const COrgDateTime& time);

// Writes the bytes as they stand and flushes them. False when the stream refused them.
bool OrgCliWriteBytes(std::FILE* out, const QByteArray& bytes);
// Writes text as UTF-8 as it stands (no line end added). False when the stream refused it.
bool OrgCliWriteText(std::FILE* out, const QString& text);
// The program's own texts end their lines with CR LF; a terminal wants LF.
QString OrgCliTerminalText(const QString& text);

// The database a command works on. It lives until the process ends and is never freed: the
// system takes a large database's memory back at once, where freeing it item by item would take
// a third of the time of a command that only reads it.
COrgDocument& OrgCliDocument();

// Loads a database the way the program opens one. Whatever the loader said goes to standard
// error; on failure the reason follows, once. Each call takes one password (one line of
// standard input with --password-stdin).
bool OrgCliLoadDatabase(COrgDocument& doc, const QString& path, const COrgCliOptions& options);

// A command that changes a database first takes the database for itself: it refuses (with the
// reason on standard error) while the desktop program has it open, and otherwise sets the open
// mark for the time it works, so the program does not open it half-written. The mark is removed
// again when the guard goes.
class COrgCliWriteGuard {
public:
    // What the command writes: a database that must exist (it is loaded and saved back), or any
    // file it creates or replaces (a database among them, when one is there).
    enum ETarget { ExistingDatabase, AnyFile };
    explicit COrgCliWriteGuard(const QString& databasePath, ETarget target = ExistingDatabase);
    ~COrgCliWriteGuard();
    COrgCliWriteGuard(const COrgCliWriteGuard&) = delete;
    COrgCliWriteGuard& operator=(const COrgCliWriteGuard&) = delete;

    bool Acquired() const { return m_acquired; }
    // Loads the database once it is taken; false (the reason printed) when either fails.
    bool Load(COrgDocument& doc, const COrgCliOptions& options) const;
    const QString& MainFile() const { return m_mainFile; }

private:
    QString m_mainFile;
    bool m_acquired = false;
    bool m_marked = false;
};

// Saves a loaded database over its own main file, keeping its password. Failure reasons go to
// standard error.
bool OrgCliSaveDatabase(COrgDocument& doc);
