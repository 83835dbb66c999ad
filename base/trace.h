#pragma once
// The trace log: a plain-text account of what the program does and what went wrong inside it,
// one UTF-8 file per thread name in the log folder, each line numbered and time-stamped. The
// previous run's file is kept once as "<executable>.<thread>.prev.log". Timing scopes bracket
// important handlers with "Entering:" and "Leaving:" lines and indent what happens inside.
//
// Set DIVAVEVIV_TRACE_STDERR to see every line on standard error as well.

#include <QElapsedTimer>
#include <QString>
#include <functional>

inline const QString kOrgMainThreadName = QStringLiteral("MainThread");

// The caller's source position, taken where the call is written (std::source_location is not
// available with every compiler we build with).
struct COrgSourceLocation {
    const char* file = "";
    int line = 0;
    static constexpr COrgSourceLocation Current(const char* file = __builtin_FILE(),
                                                int line = __builtin_LINE()) {
        return {file, line};
    }
};

// Writes one line. An empty thread name means "MainThread". A verbose line is written only while
// the verbose switch is on.
void OrgTrace(const QString& thread, const char* sourceFile, int line, const QString& message,
              bool verbose = false);

// The short form used all over the program: a main-thread line from the caller's source position.
void OrgTrace(const QString& text, COrgSourceLocation where = COrgSourceLocation::Current());

// The light diagnostic channel (folder changes, skipped links, refused renames): a normal line
// in the same trace, so the log tells the whole story.
void OrgDiag(const QString& text, COrgSourceLocation where = COrgSourceLocation::Current());

#define ORG_TRACE(message) OrgTrace(QString(), __FILE__, __LINE__, (message), false)
#define ORG_TRACE_VERBOSE(message) OrgTrace(QString(), __FILE__, __LINE__, (message), true)

// Brackets a handler: "Entering: <function>" when made, "Leaving: <function> [<n> ms]" when it
// goes out of scope; lines in between are indented one more space. Made while tracing is off,
// it writes nothing at either end.
class COrgTraceScope {
public:
    COrgTraceScope(const char* sourceFile, int line, const QString& function,
                   const QString& thread = QString());
    ~COrgTraceScope();
    COrgTraceScope(const COrgTraceScope&) = delete;
    COrgTraceScope& operator=(const COrgTraceScope&) = delete;

private:
    const char* m_sourceFile;
    int m_line;
    QString m_function;
    QString m_thread;
    QElapsedTimer m_timer;
    bool m_entered = false;
};

#define ORG_TRACE_CONCAT_INNER(a, b) a##b
#define ORG_TRACE_CONCAT(a, b) ORG_TRACE_CONCAT_INNER(a, b)
#define ORG_TRACE_SCOPE(function)                                                                            \
    COrgTraceScope ORG_TRACE_CONCAT(orgTraceScope_, __LINE__)(__FILE__, __LINE__, (function))

// Receives the message text of every trace call that passes the switches (tests watch the log
// through this). An empty function removes it.
void OrgSetTraceListener(std::function<void(const QString&)> listener);
// Receives every finished line exactly as it goes to the file, line end included.
void OrgSetTraceLineHook(std::function<void(const QString&)> hook);

// Off by default: while on, nothing is traced at all.
void OrgSetTracingOff(bool off);
// Whether lines go to the log file (OrgGetLogFolder). Off by default: the desktop program turns it
// on, the command-line tool with --trace; tests write none unless they ask. The line hook, the
// listener and the standard-error mirror hear every line either way.
void OrgSetTraceFileEnabled(bool on);
bool OrgIsTraceFileEnabled();
bool OrgIsTracingOff();
// Off by default: while off, lines marked verbose are dropped.
void OrgSetTraceVerbose(bool on);
bool OrgIsTraceVerbose();

// The file a thread's lines go to in this run; empty while the log folder cannot be had.
QString OrgGetTraceFilePath(const QString& thread = QString());

// Starts a new run for tests: forgets the thread records (rotation, depth), the line counter
// and the remembered log folder, and clears the listener and the line hook.
void OrgResetTraceForTests();
