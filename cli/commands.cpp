#include "cli/commands.h"

#include "app/paths.h"
#include "cli/json_dump.h"
#include "cli/password_input.h"
#include "platform/ui_service.h"
#include "store/document.h"
#include "store/file_crypt.h"

#include <QFileInfo>
#include <cstdio>

namespace {

void PrintLine(std::FILE* out, const QString& text) {
    std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
}

QString Counted(qint64 count, const char* singular, const char* plural) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? singular : plural);
}

// Loads a database the way the program opens one. Whatever the loader said goes to standard
// error; on failure the reason follows, once.
bool LoadDatabase(COrgDocument& doc, const QString& path, const COrgCliOptions& options) {
    COrgCliPasswordSource passwords(options.passwordStdin);
    COrgCliUiService ui(passwords);
    COrgUiServiceGuard guard(&ui);
    const bool loaded = doc.Load(path);
    for (const QString& message : ui.Messages())
        PrintLine(stderr, message);
    if (loaded)
        return true;
    QString reason = doc.LastError();
    // The loader only knows that no password came; the source knows why.
    if (ui.PasswordAsked() && !passwords.Error().isEmpty())
        reason = passwords.Error();
    if (reason.isEmpty())
        reason = QStringLiteral("cannot load ") + path;
    if (!ui.Messages().contains(reason))
        PrintLine(stderr, reason);
    return false;
}

int CryptResult(int code) {
    const QString text = OrgCryptResultText(code);
    PrintLine(code == OrgCryptOk ? stdout : stderr,
              text.isEmpty() ? QStringLiteral("result code %1").arg(code) : text);
    return code == OrgCryptOk ? 0 : 1;
}

QString OptionalArg(const COrgCliOptions& options, int index) {
    return index < options.args.size() ? options.args.at(index) : QString();
}

} // namespace

QString OrgCliSummary(const COrgDocument& doc) {
    qint64 byType[5] = {0, 0, 0, 0, 0};
    qint64 other = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const int type = doc.GetItemAt(i).GetType();
        if (type >= OrgItemTask && type <= OrgItemContact)
            ++byType[type];
        else
            ++other;
    }
    qint64 folders = -1; // the root is the tree itself, not a folder anyone made
    doc.Tree().Walk([&folders](COrgFolder*) {
        ++folders;
        return true;
    });
    QString summary = Counted(doc.GetItemCount(), "item", "items") + QStringLiteral(": ") +
                      Counted(byType[OrgItemTask], "task", "tasks") + QStringLiteral(", ") +
                      Counted(byType[OrgItemToDo], "to-do", "to-dos") + QStringLiteral(", ") +
                      Counted(byType[OrgItemNote], "note", "notes") + QStringLiteral(", ") +
                      Counted(byType[OrgItemContact], "contact", "contacts");
    if (other)
        summary += QStringLiteral(", ") + Counted(other, "other", "other");
    return summary + QStringLiteral("; ") + Counted(folders, "folder", "folders");
}

int OrgCliDump(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!LoadDatabase(doc, options.args.at(0), options))
        return 1;
    if (!OrgDumpDocumentJson(doc, stdout)) {
        PrintLine(stderr, QStringLiteral("cannot write the dump to standard output"));
        return 1;
    }
    return 0;
}

int OrgCliCheck(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!LoadDatabase(doc, options.args.at(0), options))
        return 1;
    PrintLine(stdout, OrgCliSummary(doc));
    return 0;
}

int OrgCliResave(const COrgCliOptions& options) {
    COrgDocument doc;
    if (!LoadDatabase(doc, options.args.at(0), options))
        return 1;
    QString out = options.args.at(1);
    // A database folder names its main file, as it does for loading.
    if (QFileInfo(out).isDir())
        out = OrgPathJoin(out, kOrgMainDataFileName);
    COrgConsoleUiService ui;
    ui.SetEcho(false);
    COrgUiServiceGuard guard(&ui);
    const bool saved = doc.Save(out);
    for (const QString& message : ui.Messages())
        PrintLine(stderr, message);
    if (saved)
        return 0;
    if (!ui.Messages().contains(doc.LastError()))
        PrintLine(stderr, doc.LastError().isEmpty() ? QStringLiteral("cannot save ") + out : doc.LastError());
    return 1;
}

int OrgCliEncrypt(const COrgCliOptions& options) {
    const QString source = options.args.at(0);
    const QString destination = OptionalArg(options, 1);
    // Nothing to ask for when the source is not there: the engine says so.
    if (!QFileInfo(source).isFile())
        return CryptResult(OrgEncryptFile(source, destination, QString()));
    COrgCliPasswordSource passwords(options.passwordStdin);
    const std::optional<QString> password = passwords.Get(QString::fromLatin1(kOrgPasswordNewPrompt), true);
    if (!password) {
        PrintLine(stderr, passwords.Error());
        return 1;
    }
    // The program treats an empty password as "no protection"; a container under it would only
    // look protected.
    if (password->isEmpty()) {
        PrintLine(stderr, QStringLiteral("an empty password protects nothing; the file was not encrypted"));
        return 1;
    }
    return CryptResult(OrgEncryptFile(source, destination, *password));
}

int OrgCliDecrypt(const COrgCliOptions& options) {
    const QString source = options.args.at(0);
    const QString destination = OptionalArg(options, 1);
    // A file that is no container (or cannot be read) needs no password to be told so.
    if (OrgIsFileEncrypted(source) != OrgCryptAlreadyEncrypted)
        return CryptResult(OrgDecryptFile(source, destination, QString()));
    COrgCliPasswordSource passwords(options.passwordStdin);
    const std::optional<QString> password = passwords.Get(QString::fromLatin1(kOrgPasswordEnterPrompt));
    if (!password) {
        PrintLine(stderr, passwords.Error());
        return 1;
    }
    return CryptResult(OrgDecryptFile(source, destination, *password));
}

int OrgCliPaths(const COrgCliOptions&) {
    PrintLine(stdout, QStringLiteral("program folder: ") + OrgGetProgramFolder());
    PrintLine(stdout, QStringLiteral("portable mode: ") +
                          (OrgIsPortableMode() ? QStringLiteral("yes") : QStringLiteral("no")));
    PrintLine(stdout, QStringLiteral("data folder: ") + OrgGetDataFolder(false));
    PrintLine(stdout, QStringLiteral("default database: ") + OrgGetDefaultDbMainFile());
    PrintLine(stdout, QStringLiteral("options file: ") + OrgGetOptionsFile());
    PrintLine(stdout, QStringLiteral("log folder: ") + OrgGetLogFolder());
    return 0;
}
