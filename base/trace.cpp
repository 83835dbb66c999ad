/*
 * Writes trace lines under one state guarded by a mutex. Each call finds or makes the record for
 * its thread name, moves last run's file aside on that thread's first written line, then builds a
 * numbered, time-stamped, indented line. That line goes to the listener, the line hook, the
 * optional standard-error mirror and, while file output is on, the thread's log file. The three
 * atomic switches are read before the lock is taken, so an off or filtered call takes no lock.
 * Scopes raise a thread's depth before their Entering line and lower it after their Leaving line,
 * which is how nested lines get their indent.
 */
#include "base/trace.h"

#include "base/date_text.h"
#include "base/paths.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {
// Kept per thread name, not per OS thread: two threads traced under the same name share one
// record, one depth and one file.
struct SThreadRecord {
    QString name;
    // Number of spaces put before each message; raised by COrgTraceScope on entry and lowered
    // after its Leaving line.
    int depth = 0;
    bool rotated = false; // this run's first line has moved the older file aside
};

struct STraceState {
    std::mutex lock;
    std::vector<SThreadRecord> threads;
    // One sequence shared by all threads, so the numbers across the per-thread files show the
    // order in which lines were written.
    quint64 counter = 0;
    // Found on the first line that can be written and kept for the run, so that lines traced
    // while the application object is going away still reach the same file.
    QString logFolder;
    QString executableName;
    std::function<void(const QString&)> listener;
    std::function<void(const QString&)> hook;
};

// Never destroyed: objects torn down at process exit may still trace.
STraceState& State() {
    static STraceState* state = new STraceState;
    return *state;
}

// Read without the lock at the start of each call; a switch flipped by another thread takes effect
// from the next call.
std::atomic<bool> g_off{false};
std::atomic<bool> g_toFile{false};
std::atomic<bool> g_verbose{false};
// Set while this thread is inside the trace; a listener or hook that traces again is not
// written, which would otherwise never end.
thread_local bool t_inTrace = false;

// Declared after the lock_guard in each caller, so the flag is set while the lock is held and
// cleared before it is released. The listener and hook run under the lock and std::mutex is not
// recursive, so a trace from them must be turned away by t_inTrace before it tries to lock again.
struct SReentryGuard {
    SReentryGuard() { t_inTrace = true; }
    ~SReentryGuard() { t_inTrace = false; }
};

QString ThreadName(const QString& thread) {
    return thread.isEmpty() ? kOrgMainThreadName : thread;
}

SThreadRecord& FindOrCreate(STraceState& s, const QString& thread) {
    const QString name = ThreadName(thread);
    for (SThreadRecord& record : s.threads)
        if (record.name == name)
            return record;
    s.threads.push_back(SThreadRecord{name});
    return s.threads.back();
}

// Success is kept in logFolder; failure is not, so every later line tries again until a folder can
// be had. Example: an executable path ending in bin\org.exe gives the name org.exe; with no
// separator at all, cut is -1 and the whole path is the name.
bool ResolveLocation(STraceState& s) {
    if (!s.logFolder.isEmpty())
        return true;
    const QString executable = OrgExecutablePath();
    const qsizetype cut =
        std::max(executable.lastIndexOf(QLatin1Char('/')), executable.lastIndexOf(QLatin1Char('\\')));
    const QString name = executable.mid(cut + 1);
    if (name.isEmpty())
        return false;
    const QString folder = OrgGetLogFolder();
    if (folder.isEmpty())
        return false;
    s.logFolder = folder;
    s.executableName = name;
    return true;
}

// Slashes in the thread name become underscores so that the name cannot reach into a subfolder:
// thread net/io of org.exe writes org.exe.net_io.log, and its older file is
// org.exe.net_io.prev.log.
QString LogFilePath(const STraceState& s, const QString& thread, bool previous) {
    QString safeName = thread;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString suffix = previous ? QStringLiteral(".prev.log") : QStringLiteral(".log");
    return OrgPathJoin(s.logFolder, s.executableName + QLatin1Char('.') + safeName + suffix);
}

// Runs once per record per run, on the first line written while file output is on and the folder
// is known; until then rotated stays false, and no line of that thread goes to a file. The old
// .prev.log is removed first because QFile::rename does not replace an existing file.
void Rotate(STraceState& s, SThreadRecord& record) {
    if (record.rotated || !g_toFile.load() || !ResolveLocation(s))
        return;
    const QString current = LogFilePath(s, record.name, false);
    if (QFile::exists(current)) {
        const QString previous = LogFilePath(s, record.name, true);
        QFile::remove(previous);
        QFile::rename(current, previous);
    }
    record.rotated = true;
}

// Opens and closes the file for every line, so nothing stays open between lines. A line that still
// cannot be opened after the folder is made again is dropped without notice.
void AppendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The folder may have been removed while the program runs.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file.write(bytes);
}

// Writes one line for a thread whose record exists; the caller holds the lock.
void WriteLocked(STraceState& s, SThreadRecord& record, const char* sourceFile, int line,
                 const QString& message) {
    // Comes before the text is built and delivered, so the first line of a run goes into a fresh
    // file rather than after the old run's lines.
    Rotate(s, record);

    const QString time = OrgFormatDateTimePattern(COrgDateTime::Now(), QStringLiteral("%d %b, %H:%M:%S"));
    // The counter advances for every line that is built, including lines that only reach the
    // listener, the hook or standard error.
    QString text = QString::number(s.counter++) + QLatin1Char(':');
    // Example: depth 2 puts two spaces after the number, as in "17:  message".
    text += QString(std::max(record.depth, 0), QLatin1Char(' '));
    text += message;
    text += QStringLiteral(" (") + time + QStringLiteral(", File:") +
            QString::fromUtf8(sourceFile ? sourceFile : "") + QStringLiteral(", Line:") +
            QString::number(line) + QStringLiteral(")\r\n");

    // The listener gets only the bare message; the hook gets the whole line, ending in CRLF.
    if (s.listener)
        s.listener(message);
    if (s.hook)
        s.hook(text);

    const QByteArray bytes = text.toUtf8();
    // The environment is checked on every line rather than once, so the mirror follows the
    // variable as it stands at each call.
    if (qEnvironmentVariableIsSet("DIVAVEVIV_TRACE_STDERR")) {
        QByteArray shown = bytes;
        shown.chop(2); // a terminal wants "\n" alone
        shown += '\n';
        std::fwrite(shown.constData(), 1, static_cast<size_t>(shown.size()), stderr);
    }
    // rotated is checked here because Rotate returns early when the location cannot be found;
    // writing anyway would append to the previous run's file.
    if (g_toFile.load() && ResolveLocation(s) && record.rotated)
        AppendToFile(LogFilePath(s, record.name, false), bytes);
}
} // namespace

// Three cases return before any locking: the off switch, a call made again from inside a listener
// or hook, and a verbose line while verbose is off.
void OrgTrace(const QString& thread, const char* sourceFile, int line, const QString& message, bool verbose) {
    if (g_off.load() || t_inTrace)
        return;
    if (verbose && !g_verbose.load())
        return;
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    SReentryGuard reentry;
    WriteLocked(s, FindOrCreate(s, thread), sourceFile, line, message);
}

void OrgTrace(const QString& text, COrgSourceLocation where) {
    OrgTrace(QString(), where.file, where.line, text, false);
}

void OrgDiag(const QString& text, COrgSourceLocation where) {
    OrgTrace(QString(), where.file, where.line, text, false);
}

COrgTraceScope::COrgTraceScope(const char* sourceFile, int line, const QString& function,
                               const QString& thread)
    : m_sourceFile(sourceFile), m_line(line), m_function(function), m_thread(ThreadName(thread)) {
    // The timer starts even for a scope that will write nothing, so the elapsed time includes this
    // constructor's own wait for the lock and its Entering line.
    m_timer.start();
    if (g_off.load() || t_inTrace)
        return;
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    SReentryGuard reentry;
    SThreadRecord& record = FindOrCreate(s, m_thread);
    // Depth goes up before the Entering line, so that line and every line of the thread until the
    // Leaving line carry one more space.
    ++record.depth;
    // Only a scope that wrote its Entering line lowers the depth later; one made while tracing was
    // off or inside a listener leaves depth alone at both ends.
    m_entered = true;
    WriteLocked(s, record, m_sourceFile, m_line, QStringLiteral("Entering: ") + m_function);
}

COrgTraceScope::~COrgTraceScope() {
    if (!m_entered || t_inTrace)
        return;
    // Read before the lock is taken, so waiting for the lock at exit is not counted.
    const qint64 elapsed = m_timer.elapsed();
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    SReentryGuard reentry;
    SThreadRecord& record = FindOrCreate(s, m_thread);
    // Tracing turned off since entry drops the Leaving line but still lowers the depth, so
    // indentation stays right once tracing comes back.
    if (!g_off.load())
        WriteLocked(s, record, m_sourceFile, m_line,
                    QStringLiteral("Leaving: ") + m_function + QStringLiteral(" [") +
                        QString::number(elapsed) + QStringLiteral(" ms]"));
    // The check keeps depth from going below zero when the record was made afresh, as after
    // OrgResetTraceForTests between entry and exit.
    if (record.depth > 0)
        --record.depth;
}

// Replaced under the lock, so it never changes while a line is being delivered.
void OrgSetTraceListener(std::function<void(const QString&)> listener) {
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    s.listener = std::move(listener);
}

void OrgSetTraceLineHook(std::function<void(const QString&)> hook) {
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    s.hook = std::move(hook);
}

void OrgSetTracingOff(bool off) {
    g_off.store(off);
}
bool OrgIsTracingOff() {
    return g_off.load();
}
void OrgSetTraceFileEnabled(bool on) {
    g_toFile.store(on);
}
bool OrgIsTraceFileEnabled() {
    return g_toFile.load();
}
void OrgSetTraceVerbose(bool on) {
    g_verbose.store(on);
}
bool OrgIsTraceVerbose() {
    return g_verbose.load();
}

// Resolving here also fixes the log folder for the rest of the run.
QString OrgGetTraceFilePath(const QString& thread) {
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    return ResolveLocation(s) ? LogFilePath(s, ThreadName(thread), false) : QString();
}

void OrgResetTraceForTests() {
    STraceState& s = State();
    std::lock_guard guard(s.lock);
    s.threads.clear();
    s.counter = 0;
    s.logFolder.clear();
    s.executableName.clear();
    s.listener = {};
    s.hook = {};
    g_off.store(false);
    g_toFile.store(false);
    g_verbose.store(false);
}
