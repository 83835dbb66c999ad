/*
 * Shared plumbing for the command-line commands: printing to standard streams, formatting dates,
 * loading and saving the database through a collecting desktop object, and a guard that takes a
 * database for writing. Loading and saving both install a console desktop through COrgDesktopGuard
 * for the call, print everything it collected to standard error, and then print the failure reason
 * once. COrgCliWriteGuard is built before a command loads or writes: it checks and sets the open
 * mark beside the main file, and its destructor clears only a mark it set itself. Commands then
 * load through its Load, so nothing is read when the database could not be taken.
 */
#include "cli/cli_io.h"

#include "base/date_time.h"
#include "base/paths.h"
#include "cli/commands.h"
#include "cli/password_input.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/document_loader.h"
#include "store/lifecycle.h"

#include <QFileInfo>

void OrgCliPrintLine(std::FILE* out, const QString& text) {
    // Converts to the local 8-bit encoding for the terminal, unlike OrgCliWriteText, which always
    // writes UTF-8.
    std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
}

QString OrgCliIsoDateTime(const COrgDateTime& time) {
    COrgDateFields f;
    // GetFields fails for invalid or null dates, which yields an empty string; callers that cut
    // with left(10) then get an empty string too.
    if (!time.GetFields(f))
        return QString();
    // Each field is zero-padded to its width, e.g. year 7, month 3, day 9, 8:05:00 gives
    // "0007-03-09T08:05:00".
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(f.year, 4, 10, QLatin1Char('0'))
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'))
        .arg(f.hour, 2, 10, QLatin1Char('0'))
        .arg(f.minute, 2, 10, QLatin1Char('0'))
        .arg(f.second, 2, 10, QLatin1Char('0'));
}

bool OrgCliWriteBytes(std::FILE* out, const QByteArray& bytes) {
    // The && short-circuits, so the stream is flushed only after fwrite took every byte; an empty
    // array writes zero of zero bytes and still flushes.
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out) ==
               static_cast<size_t>(bytes.size()) &&
           std::fflush(out) == 0;
}

bool OrgCliWriteText(std::FILE* out, const QString& text) {
    return OrgCliWriteBytes(out, text.toUtf8());
}

QString OrgCliTerminalText(const QString& text) {
    QString terminal = text;
    // CR LF pairs are turned into LF first; the loop then drops every trailing LF, e.g.
    // "a\r\nb\r\n\n" becomes "a\nb", because OrgCliPrintLine adds its own line end.
    terminal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (terminal.endsWith(QLatin1Char('\n')))
        terminal.chop(1);
    return terminal;
}

COrgDocument& OrgCliDocument() {
    // Reachable until the end, so no leak checker counts it as lost.
    static COrgDocument* const document = new COrgDocument;
    return *document;
}

bool OrgCliLoadDatabase(COrgDocument& doc, const QString& path, const COrgCliOptions& options) {
    // Built per call, so each load has its own password source and reads at most one password
    // line.
    COrgCliPasswordSource passwords(options.passwordStdin);
    COrgCliDesktop ui(passwords);
    // The guard keeps ui in place while the loader runs; once it is gone, ui's collected messages
    // are printed below.
    COrgDesktopGuard guard(&ui);
    const bool loaded = OrgLoadDocument(doc, path);
    for (const QString& message : ui.Messages())
        OrgCliPrintLine(stderr, message);
    if (loaded)
        return true;
    QString reason = doc.LastError();
    // The loader only knows that no password came; the source knows why.
    if (ui.PasswordAsked() && !passwords.Error().isEmpty())
        reason = passwords.Error();
    if (reason.isEmpty())
        reason = QStringLiteral("cannot load ") + path;
    // Printed only when the same text is not already among the loader's messages, so a reason
    // never appears twice.
    if (!ui.Messages().contains(reason))
        OrgCliPrintLine(stderr, reason);
    return false;
}

COrgCliWriteGuard::COrgCliWriteGuard(const QString& databasePath, ETarget target)
    : m_mainFile(OrgDatabaseMainFile(databasePath)) {
    // Only a missing main file is told apart here; which case is fatal depends on the target.
    if (!QFileInfo(m_mainFile).isFile()) {
        if (target == AnyFile) {
            // Acquired without a mark, so the destructor has nothing to remove.
            m_acquired = true; // a file yet to be made is nobody's database
            return;
        }
        OrgCliPrintLine(stderr, QStringLiteral("no database at ") + databasePath);
        return;
    }
    // A live mark left by the desktop program is checked before setting our own, since setting it
    // would hide that the database is in use.
    if (OrgIsOpenMarkLive(m_mainFile, kOrgOpenMarkLiveSeconds)) {
        OrgCliPrintLine(stderr, QStringLiteral("the database is open in the desktop program (") + m_mainFile +
                                    QStringLiteral("); close it there, then try again"));
        return;
    }
    if (!OrgSetOpenMark(m_mainFile, true)) {
        OrgCliPrintLine(stderr, QStringLiteral("cannot write beside ") + m_mainFile +
                                    QStringLiteral(" (is the folder read-only?)"));
        return;
    }
    // m_marked is set only after OrgSetOpenMark succeeded, so the destructor never clears a mark
    // this guard did not set.
    m_acquired = true;
    m_marked = true;
}

COrgCliWriteGuard::~COrgCliWriteGuard() {
    if (m_marked)
        OrgSetOpenMark(m_mainFile, false);
}

bool COrgCliWriteGuard::Load(COrgDocument& doc, const COrgCliOptions& options) const {
    // When the guard was not acquired, the constructor has already printed the reason, so this
    // returns false without loading or printing anything.
    return m_acquired && OrgCliLoadDatabase(doc, m_mainFile, options);
}

bool OrgCliSaveDatabase(COrgDocument& doc) {
    COrgConsoleDesktop ui;
    // Echo is off so the messages are collected and printed once below, to standard error.
    ui.SetEcho(false);
    COrgDesktopGuard guard(&ui);
    const bool saved = doc.Save(doc.GetMainFilePath());
    for (const QString& message : ui.Messages())
        OrgCliPrintLine(stderr, message);
    if (saved)
        return true;
    // The failure reason is printed only when the collected messages do not already hold it; an
    // empty LastError falls back to naming the main file.
    if (!ui.Messages().contains(doc.LastError()))
        OrgCliPrintLine(stderr, doc.LastError().isEmpty()
                                    ? QStringLiteral("cannot save ") + doc.GetMainFilePath()
                                    : doc.LastError());
    return false;
}
