/*
 * Implements the database commands that need no exchange format: dump, check, resave, encrypt,
 * decrypt and paths, plus the option lookups of COrgCliOptions. Reading commands load into the
 * shared OrgCliDocument through OrgCliLoadDatabase and print to standard output. Writing commands
 * first construct a COrgCliWriteGuard on the file they will write, and only then load or ask for a
 * password; the guard lives until the command returns, so the open mark is cleared after the
 * write. Each command returns 0 on success and 1 on failure, with the reason on standard error.
 * Encryption results go through CryptResult, which turns an engine code into text and an exit
 * code.
 */
#include "cli/commands.h"

#include "app/startup.h"
#include "base/paths.h"
#include "base/safe_file.h"
#include "cli/cli_io.h"
#include "cli/json_dump.h"
#include "cli/password_input.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/file_crypt.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QString Counted(qint64 count, const char* singular, const char* plural) {
    // Chooses the singular only for exactly one: Counted(1, "item", "items") is "1 item",
    // Counted(0, ...) is "0 items".
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? singular : plural);
}

int CryptResult(int code, const QString& fileError = QString()) {
    // An engine code without text of its own is shown by number, e.g. "result code 7".
    QString text = OrgCryptResultText(code);
    if (text.isEmpty())
        text = QStringLiteral("result code %1").arg(code);
    // A file error is appended only to failures, so a success prints the engine's text alone.
    if (code != OrgCryptOk && !fileError.isEmpty())
        text += QStringLiteral(": ") + fileError;
    // Success goes to standard output and maps to exit 0; every other code goes to standard error
    // and maps to exit 1.
    OrgCliPrintLine(code == OrgCryptOk ? stdout : stderr, text);
    return code == OrgCryptOk ? 0 : 1;
}

QString OptionalArg(const COrgCliOptions& options, int index) {
    // A missing trailing argument yields an empty string, which the crypt commands read as "write
    // over the source".
    return index < options.args.size() ? options.args.at(index) : QString();
}

} // namespace

QString OrgCliSummary(const COrgDocument& doc) {
    qint64 byType[5] = {0, 0, 0, 0, 0};
    qint64 other = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const int type = doc.GetItemAt(i).GetType();
        // Only types from OrgItemTask to OrgItemContact are counted in byType, indexed by the type
        // value itself; any other type value is counted in other.
        if (type >= OrgItemTask && type <= OrgItemContact)
            ++byType[type];
        else
            ++other;
    }
    // Walk visits the root as well, so starting at -1 leaves a tree of the root and 5 folders at 6
    // - 1 = 5.
    qint64 folders = -1; // the root is the tree itself, not a folder anyone made
    doc.Tree().Walk([&folders](COrgFolder*) {
        ++folders;
        // Returning true every time lets the walk visit the whole tree.
        return true;
    });
    QString summary = Counted(doc.GetItemCount(), "item", "items") + QStringLiteral(": ") +
                      Counted(byType[OrgItemTask], "task", "tasks") + QStringLiteral(", ") +
                      Counted(byType[OrgItemToDo], "to-do", "to-dos") + QStringLiteral(", ") +
                      Counted(byType[OrgItemNote], "note", "notes") + QStringLiteral(", ") +
                      Counted(byType[OrgItemContact], "contact", "contacts");
    // The "other" part appears only when some item had a type outside the counted range.
    if (other)
        summary += QStringLiteral(", ") + Counted(other, "other", "other");
    return summary + QStringLiteral("; ") + Counted(folders, "folder", "folders");
}

int OrgCliDump(const COrgCliOptions& options) {
    COrgDocument& doc = OrgCliDocument();
    // The database path is the command's first argument; a failed load has already printed its
    // reason.
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    // The dump is written straight to standard output; only a failed write is reported here.
    if (!OrgDumpDocumentJson(doc, stdout)) {
        OrgCliPrintLine(stderr, QStringLiteral("cannot write the dump to standard output"));
        return 1;
    }
    return 0;
}

int OrgCliCheck(const COrgCliOptions& options) {
    COrgDocument& doc = OrgCliDocument();
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    OrgCliPrintLine(stdout, OrgCliSummary(doc));
    return 0;
}

int OrgCliResave(const COrgCliOptions& options) {
    // A database folder names its main file, as it does for loading.
    const QString out = OrgDatabaseMainFile(options.args.at(1));
    // AnyFile lets the output be a file that does not exist yet; the guard is taken before
    // loading, so a database the desktop program holds is refused without asking for a password.
    const COrgCliWriteGuard writing(out, COrgCliWriteGuard::AnyFile);
    if (!writing.Acquired())
        return 1;
    COrgDocument& doc = OrgCliDocument();
    // The source (first argument) is loaded, and its messages are printed, only after the output
    // was taken.
    if (!OrgCliLoadDatabase(doc, options.args.at(0), options))
        return 1;
    COrgConsoleDesktop ui;
    ui.SetEcho(false);
    COrgDesktopGuard guard(&ui);
    // Saves under the output path, not the loaded one; reporting follows the same steps as
    // OrgCliSaveDatabase.
    const bool saved = doc.Save(out);
    for (const QString& message : ui.Messages())
        OrgCliPrintLine(stderr, message);
    if (saved)
        return 0;
    if (!ui.Messages().contains(doc.LastError()))
        OrgCliPrintLine(stderr,
                        doc.LastError().isEmpty() ? QStringLiteral("cannot save ") + out : doc.LastError());
    return 1;
}

int OrgCliEncrypt(const COrgCliOptions& options) {
    const QString source = options.args.at(0);
    const QString destination = OptionalArg(options, 1);
    // With no destination the source itself is rewritten, so that is the file the guard must take.
    const COrgCliWriteGuard writing(destination.isEmpty() ? source : destination, COrgCliWriteGuard::AnyFile);
    if (!writing.Acquired())
        return 1;
    // Nothing to ask for when the source is not there: the engine says so.
    if (!QFileInfo(source).isFile())
        return CryptResult(OrgEncryptFile(source, destination, QString()));
    COrgCliPasswordSource passwords(options.passwordStdin);
    // Only now, with the source known to be there, is the new password asked for.
    const std::optional<QString> password = passwords.Get(QString::fromLatin1(kOrgPasswordNewPrompt), true);
    // No password came (for example standard input ended); the source says why.
    if (!password) {
        OrgCliPrintLine(stderr, passwords.Error());
        return 1;
    }
    // The program treats an empty password as "no protection"; a container under it would only
    // look protected.
    if (password->isEmpty()) {
        // Rejected before calling the engine, so no output file is written or replaced.
        OrgCliPrintLine(stderr,
                        QStringLiteral("an empty password protects nothing; the file was not encrypted"));
        return 1;
    }
    QString fileError;
    const int result = OrgEncryptFile(source, destination, *password, &fileError);
    return CryptResult(result, fileError);
}

int OrgCliDecrypt(const COrgCliOptions& options) {
    const QString source = options.args.at(0);
    const QString destination = OptionalArg(options, 1);
    const COrgCliWriteGuard writing(destination.isEmpty() ? source : destination, COrgCliWriteGuard::AnyFile);
    if (!writing.Acquired())
        return 1;
    // A file that is no container (or cannot be read) needs no password to be told so.
    if (OrgIsFileEncrypted(source) != OrgCryptAlreadyEncrypted)
        return CryptResult(OrgDecryptFile(source, destination, QString()));
    COrgCliPasswordSource passwords(options.passwordStdin);
    const std::optional<QString> password = passwords.Get(QString::fromLatin1(kOrgPasswordEnterPrompt));
    if (!password) {
        OrgCliPrintLine(stderr, passwords.Error());
        return 1;
    }
    // A wrong password can get past the check byte and the padding check and decipher to
    // garbage. Only what reads as a database is written out; anything else is a wrong password.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CryptResult(OrgCryptSourceError, in.errorString());
    const QByteArray container = in.readAll();
    // A read error after a successful open is also reported as a source error.
    if (in.error() != QFileDevice::NoError)
        return CryptResult(OrgCryptSourceError, in.errorString());
    in.close();
    QByteArray plain;
    // Failures of the cipher step itself, such as a bad check byte or padding, return the engine's
    // own code.
    if (const int result = OrgDecryptBytes(container, *password, plain); result != OrgCryptOk)
        return CryptResult(result);
    // The plain bytes must parse as a database; if they do not, the password is taken to be wrong
    // and nothing is written. The shared document is reused as the parse target.
    if (!OrgCliDocument().FromBytes(plain))
        return CryptResult(OrgCryptWrongPassword);
    QString fileError;
    // The plain bytes are written with OrgWriteFileSafely to the destination, or over the source
    // when none was given.
    if (!OrgWriteFileSafely(destination.isEmpty() ? source : destination, plain, &fileError))
        return CryptResult(OrgCryptDestinationError, fileError);
    return CryptResult(OrgCryptOk);
}

int OrgCliPaths(const COrgCliOptions&) {
    OrgCliPrintLine(stdout, QStringLiteral("program folder: ") + OrgGetProgramFolder());
    OrgCliPrintLine(stdout, QStringLiteral("portable mode: ") +
                                (OrgIsPortableMode() ? QStringLiteral("yes") : QStringLiteral("no")));
    // Each location is printed as a labelled line, so scripts can read it by its label.
    OrgCliPrintLine(stdout, QStringLiteral("data folder: ") + OrgGetDataFolder(false));
    OrgCliPrintLine(stdout, QStringLiteral("default database: ") + OrgGetDefaultDbMainFile());
    OrgCliPrintLine(stdout, QStringLiteral("options file: ") + OrgGetOptionsFile());
    OrgCliPrintLine(stdout, QStringLiteral("log folder: ") + OrgGetLogFolder());
    // Ends with the lines OrgShippedDataLines returns, printed as they come.
    for (const QString& line : OrgShippedDataLines())
        OrgCliPrintLine(stdout, line);
    return 0;
}

QString COrgCliOptions::Value(const QString& name) const {
    // The last occurrence wins: "--days 3 --days 5" gives "5"; an absent option gives an empty
    // string.
    const QStringList values = Values(name);
    return values.isEmpty() ? QString() : values.last();
}

QStringList COrgCliOptions::Values(const QString& name) const {
    QStringList values;
    // Keeps the command-line order, including options given with an empty value.
    for (const auto& [option, value] : named)
        if (option == name)
            values << value;
    return values;
}

bool COrgCliOptions::Has(const QString& name) const {
    // True for an option given with an empty value too, such as "--header", which Value alone
    // cannot tell from an absent one.
    for (const auto& [option, value] : named)
        if (option == name)
            return true;
    return false;
}
