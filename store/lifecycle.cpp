/*
 * Keeps a database's files on disk in step with the running program. An open mark beside the main
 * file holds the Unix time this process last wrote it, and another instance treats a mark no older
 * than 40 seconds as a database in use. Opening asks about a live mark, loads, writes the mark,
 * takes the day's backup and publishes Opened. Saving records the window's place, publishes
 * Saving, saves and renews the mark. Closing saves, removes the mark, publishes Closing and
 * clears. The timer tick renews the mark by the clock and drives the auto-save and the rolling
 * backup.
 */
#include "store/lifecycle.h"

#include "base/date_time.h"
#include "base/paths.h"
#include "base/safe_file.h"
#include "base/trace.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/document_loader.h"
#include "store/file_crypt.h"
#include "store/var.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>

namespace {

QString OpenMarkPath(const QString& mainFile) {
    return mainFile + QStringLiteral(".open_mark");
}

// The same file name is used for the dated copies and for the single rolling copy; only the folder
// differs.
QString BackupFileName(const QString& mainFile) {
    return QStringLiteral("backup ") + QFileInfo(mainFile).fileName();
}

QString BackupsFolderOf(const QString& mainFile) {
    return OrgPathJoin(QFileInfo(mainFile).absolutePath(), QStringLiteral("backups"));
}

// Copies over an existing file through a temporary one, so a failed copy never leaves half a backup.
bool CopyReplacing(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    COrgSafeFile out(destination);
    if (!out.Open())
        return false;
    // Copies in 1 MiB chunks. A read error (n < 0) returns before Commit, so the destination is
    // not replaced.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.Write(buffer.constData(), n))
            return false;
    }
    return out.Commit();
}

// A backup folder's name "YYYY-MM-DD" as days since 1899-12-30; false when it is not a date.
bool ParseDatedName(const QString& name, qint64& days) {
    // The length check and the split together require three dash-separated numbers of total length
    // 10. FromFields then rejects impossible dates such as month 13.
    if (name.size() != 10)
        return false;
    const QStringList parts = name.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return false;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok, 10);
        // The first-character check rejects a sign or other prefix that toInt could accept, such
        // as "+1". Example: "2024-03-05" gives 2024, 3, 5.
        if (!ok || parts[i].isEmpty() || !parts[i][0].isDigit())
            return false;
    }
    const COrgDateTime date = COrgDateTime::FromFields(numbers[0], numbers[1], numbers[2]);
    if (!date.IsValid())
        return false;
    days = static_cast<qint64>(date.GetDouble());
    return true;
}

// Removes at most one folder per call, the oldest validly dated one, and only while more than 3
// dated folders exist. With folders for four days, the oldest goes once the current time is more
// than two days past its date. With three folders, nothing is removed.
void PruneOneDatedFolder(const QString& backupsFolder) {
    QDir backups(backupsFolder);
    QString oldestName;
    qint64 oldestDays = 0;
    int dated = 0;
    for (const QFileInfo& entry : backups.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        qint64 days = 0;
        if (entry.isSymLink() || !ParseDatedName(entry.fileName(), days))
            continue;
        ++dated;
        if (oldestName.isEmpty() || days < oldestDays) {
            oldestName = entry.fileName();
            oldestDays = days;
        }
    }
    if (dated <= 3)
        return;
    // More than two whole days before now.
    if (COrgDateTime::Now().GetDouble() - static_cast<double>(oldestDays) <= 2.0)
        return;
    QDir folder(backups.filePath(oldestName));
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.size() > 3)
        return; // a folder someone filled by hand is not ours to delete
    // Only files and links are removed. A subfolder stays, so the rmdir below then leaves the
    // folder in place.
    for (const QFileInfo& entry : entries)
        if (entry.isFile() || entry.isSymLink())
            QFile::remove(entry.filePath());
    backups.rmdir(oldestName); // fails, harmlessly, if a subfolder was inside
}

// The "Access denied" loop. Returns the path to open (possibly another one), or empty to stop.
QString AskAboutLiveMark(QString path, bool& readOnly) {
    // The dialog's default answer is the read-only choice (OrgAccessReadOnly).
    static const QStringList choices = {QStringLiteral("Try again"),
                                        QStringLiteral("Open in 'read only' mode"),
                                        QStringLiteral("Open another document"), QStringLiteral("Cancel")};
    // The loop condition re-reads the mark after every choice that continues. A chosen other file
    // is therefore checked for its own live mark too.
    while (OrgIsOpenMarkLive(path, kOrgOpenMarkLiveSeconds)) {
        const int choice =
            OrgDesktop().AskChoice(kOrgAccessDeniedText, kOrgAccessDeniedCaption, choices, OrgAccessReadOnly);
        switch (choice) {
        case OrgAccessTryAgain:
            if (OrgIsOpenMarkLive(path, kOrgOpenMarkLiveSeconds))
                OrgDesktop().MessageBox(kOrgStillOpenText);
            continue;
        case OrgAccessReadOnly:
            readOnly = true;
            return path;
        // A cancelled or empty file choice ends the whole open, rather than returning to the
        // dialog.
        case OrgAccessOpenAnother: {
            const std::optional<QString> other = OrgDesktop().ChooseOpenFile(
                QStringLiteral("Select a file"), QStringLiteral("Divaveviv documents|*.organizer||"));
            if (!other || other->isEmpty())
                return QString();
            path = *other;
            continue;
        }
        default:
            return QString();
        }
    }
    return path;
}
} // namespace

namespace {
// When this program last wrote each database's mark.
std::mutex g_marksLock;
// Keyed by main file path. A value is set only after a successful write, so a failed write is
// retried on a later tick.
QHash<QString, qint64> g_marksWritten;
} // namespace

bool OrgSetOpenMark(const QString& mainFile, bool set) {
    const QString mark = OpenMarkPath(mainFile);
    std::lock_guard guard(g_marksLock);
    if (!set) {
        g_marksWritten.remove(mainFile);
        // Clearing succeeds when there is no mark file or when removing it worked.
        return !QFileInfo::exists(mark) || QFile::remove(mark);
    }
    const qint64 now = OrgUnixTimeNow();
    if (!OrgWriteFileSafely(mark, QByteArray::number(now)))
        return false;
    g_marksWritten.insert(mainFile, now);
    return true;
}

bool OrgRefreshOpenMarkIfDue(const QString& mainFile) {
    {
        // The guard is scoped to end before OrgSetOpenMark, which takes the same non-recursive
        // std::mutex; holding it there would deadlock.
        std::lock_guard guard(g_marksLock);
        const auto written = g_marksWritten.constFind(mainFile);
        const qint64 now = OrgUnixTimeNow();
        // Example: written at 1000, a tick at 1010 skips (10 < 15) and one at 1015 writes. A clock
        // set back (now < written) also writes.
        if (written != g_marksWritten.constEnd() && now >= *written &&
            now - *written < kOrgOpenMarkRefreshSeconds)
            return false;
    }
    return OrgSetOpenMark(mainFile, true);
}

qint64 OrgReadOpenMark(const QString& mainFile, bool* exists) {
    QFile file(OpenMarkPath(mainFile));
    // A missing or unreadable mark reports the current time. Callers that care must check exists,
    // as OrgIsOpenMarkLive does.
    if (!file.open(QIODevice::ReadOnly)) {
        if (exists)
            *exists = false;
        return OrgUnixTimeNow();
    }
    // A mark is a number: what lies beyond a few dozen bytes is not ours.
    const QByteArray text = file.read(64);
    if (exists)
        *exists = true;
    return OrgTextToInt64(QString::fromLatin1(text));
}

bool OrgIsOpenMarkLive(const QString& mainFile, qint64 maxAgeSeconds) {
    bool exists = false;
    const qint64 mark = OrgReadOpenMark(mainFile, &exists);
    if (!exists)
        return false;
    const qint64 now = OrgUnixTimeNow();
    // A mark dated in the future is not live. Example: with a mark of 1000 and a maximum age of
    // 40, now 1040 is live and now 1041 is not.
    return mark <= now && now - mark <= maxAgeSeconds;
}

bool OrgOpenDatabase(const QString& requestedPath, bool restoreView, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    if (requestedPath.isEmpty())
        return false;
    // The mark sits beside the main file, whichever form of the path was given.
    QString path = OrgDatabaseMainFile(requestedPath);
    // The mark is asked about before loading. The dialog may replace path, and the load uses
    // whatever path it returns.
    bool readOnly = false;
    path = AskAboutLiveMark(path, readOnly);
    if (path.isEmpty())
        return false;
    SOrgLoadAsking asking;
    asking.askAgain = true;
    if (!OrgLoadDocument(*doc, path, asking))
        return false;
    // Read-only is applied only after OrgLoadDocument succeeds, on the document as loaded.
    if (readOnly)
        doc->SetReadOnly(true);
    // Both calls use the path the document reports after loading, not the path that was asked for.
    OrgSetOpenMark(doc->GetMainFilePath(), true);
    OrgBackupOnOpen(doc->GetMainFilePath());
    // The views, reminders and subscriptions start over with it.
    OrgPublishDatabaseEvent(EOrgDatabaseEvent::Opened, doc);
    if (restoreView)
        if (COrgMainWindow* window = OrgMainWindow())
            window->RestoreRecentPlace();
    return true;
}

bool OrgSaveDatabase(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    // OrgSaveDatabase holds the document's lock through the variable writes, the Saving event and
    // the save. Callers such as OrgCloseDatabase take the same lock again around this call.
    std::lock_guard guard(doc->Lock());
    if (doc->IsReadOnly()) {
        OrgDesktop().StatusTip(kOrgReadOnlyTip);
        return false;
    }
    if (COrgMainWindow* window = OrgMainWindow()) {
        const QString folder = window->CurrentFolderPath();
        // An empty folder path is stored as "\\".
        doc->Vars().SetString(QStringLiteral("org_recent_folder"),
                              folder.isEmpty() ? QStringLiteral("\\") : folder);
        doc->Vars().SetString(QStringLiteral("org_recent_item"), window->CurrentItemGuid());
        doc->Vars().SetInt64(QStringLiteral("org_recent_visiblewins"), window->VisibleViews());
    }
    // Whatever lives outside the items (the subscriptions) goes into the variables now.
    OrgPublishDatabaseEvent(EOrgDatabaseEvent::Saving, doc);
    // Saving is published before Save so that listeners' data is in the variables when they are
    // written.
    const bool saved = doc->Save();
    // A save of a large database takes a while: the mark must not age through it.
    OrgSetOpenMark(doc->GetMainFilePath(), true);
    // Every failure is traced, but only an encryption failure is shown to the user.
    if (!saved) {
        OrgTrace(QStringLiteral("OrgSaveDatabase: ") + doc->LastError());
        if (doc->EncryptionFailed())
            OrgDesktop().MessageBox(doc->LastError());
    }
    return saved;
}

bool OrgSaveNow(COrgDocument* doc) {
    const bool saved = OrgSaveDatabase(doc);
    if (saved)
        OrgDesktop().StatusTip(kOrgSaveNowTip);
    return saved;
}

void OrgCloseDatabase(bool save, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // OrgSaveDatabase takes doc->Lock() again while this guard holds it.
    if (save)
        OrgSaveDatabase(doc);
    // A read-only opening came second: the mark belongs to the run that writes the database, and
    // taking it away would let a third run open that database for writing beside it.
    if (!doc->GetMainFilePath().isEmpty() && !doc->IsReadOnly())
        OrgSetOpenMark(doc->GetMainFilePath(), false);
    // Closing is published before Clear, so listeners still see the database's contents.
    OrgPublishDatabaseEvent(EOrgDatabaseEvent::Closing, doc);
    doc->Clear();
}

bool OrgBackupOnOpen(const QString& mainFile, const QString& backupsFolderArg) {
    const QString backupsFolder = backupsFolderArg.isEmpty() ? BackupsFolderOf(mainFile) : backupsFolderArg;
    QDir().mkpath(backupsFolder);
    // mkpath's result is not used. This check catches both a failed create and a file already
    // standing at that name.
    if (!QFileInfo(backupsFolder).isDir())
        return false;
    COrgDateFields today;
    COrgDateTime::Now().GetFields(today);
    // Names the folder in the same YYYY-MM-DD form that ParseDatedName reads, so these folders are
    // the ones pruning considers.
    const QString dated =
        OrgPathJoin(backupsFolder, QString::asprintf("%04d-%02d-%02d", today.year, today.month, today.day));
    // Only the first opening of a day copies. Later openings that day find the folder and keep its
    // copy.
    if (!QFileInfo(dated).isDir()) {
        if (!QDir().mkdir(dated))
            return false;
        if (!CopyReplacing(mainFile, OrgPathJoin(dated, BackupFileName(mainFile))))
            return false;
    }
    // Pruning runs on every successful open, whether or not a copy was made today.
    PruneOneDatedFolder(backupsFolder);
    return true;
}

bool OrgRollingBackup(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    const QString mainFile = doc->GetMainFilePath();
    if (mainFile.isEmpty() || !QFileInfo::exists(mainFile))
        return false;
    const QString backups = BackupsFolderOf(mainFile);
    QDir().mkpath(backups);
    // Each call replaces the one rolling copy. Through CopyReplacing, a failed copy leaves the
    // previous one in place.
    return CopyReplacing(mainFile, OrgPathJoin(backups, BackupFileName(mainFile)));
}

// The empty-field messages take priority, checked folder first, then name.
QString OrgNewDatabaseInfo(const QString& createIn, const QString& name) {
    if (createIn.isEmpty())
        return QStringLiteral("Please enter folder location");
    if (name.isEmpty())
        return QStringLiteral("Please enter the name");
    const QString folder = OrgPathJoin(createIn, name);
    return QStringLiteral(
               "Since I need a separate folder for every single database, I will create it at:\r\n\"") +
           folder + QStringLiteral("\"\r\n\r\nThe main database file will be located at:\r\n\"") +
           OrgPathJoin(folder, kOrgMainDataFileName) + QStringLiteral("\"");
}

bool OrgCreateNewDatabase(const QString& createIn, const QString& name) {
    if (createIn.isEmpty() || name.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("Please enter both folder and name of new project"));
        return false;
    }
    if (!QFileInfo(createIn).isDir()) {
        OrgDesktop().MessageBox(QStringLiteral("\"") + createIn + QStringLiteral("\"\r\nis not a folder"));
        return false;
    }
    const QString folder = OrgPathJoin(createIn, name);
    // Asks only when the target exists. Any answer but Yes stops before anything is written.
    if (QFileInfo::exists(folder) &&
        OrgDesktop().MessageBox(
            QStringLiteral("This folder already exists, all the information inside will be "
                           "overwritten, are you sure about that?"),
            QString(), EOrgMsgButtons::YesNo, EOrgMsgIcon::Question) != OrgIdYes)
        return false;
    const QString mainFile = OrgPathJoin(folder, kOrgMainDataFileName);
    if (!OrgCreateDatabaseFolder(folder)) {
        OrgDesktop().MessageBox(QStringLiteral("Saving new database failed"));
        return false;
    }
    {
        // The empty document is saved in its own scope, so it is destroyed before the current
        // document is closed and the new file is opened.
        COrgDocument fresh;
        if (!fresh.Save(mainFile)) {
            OrgDesktop().MessageBox(QStringLiteral("Saving new database failed"));
            return false;
        }
    }
    COrgDocument* current = OrgGetCurDoc();
    // A database that is already open is saved and closed before the new one is opened, without
    // restoring the previous view.
    if (!current->GetMainFilePath().isEmpty())
        OrgCloseDatabase(true, current);
    if (!OrgOpenDatabase(mainFile, false, current))
        return false;
    OrgDesktop().MessageBox(QStringLiteral("Created and open.\r\nYou're working now with \"") + mainFile +
                            QStringLiteral("\""));
    return true;
}

QString OrgDatabasePropertiesText(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const qint64 size = QFileInfo(doc->GetMainFilePath()).size();
    // Sizes are truncated. Example: 1,000,000 bytes shows "976 KB" and 1,572,864 bytes shows "1
    // MB".
    const QString sizeText = size < 1024 * 1024
                                 ? QString::number(size / 1024) + QStringLiteral(" KB")
                                 : QString::number(size / (1024 * 1024)) + QStringLiteral(" MB");
    // Indexed by item type code 0 to 4. Undefined items are counted but not listed, and codes
    // outside that range are skipped; all items still count in the total.
    int counts[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        const int type = doc->GetItemAt(i).GetType();
        if (type >= 0 && type <= 4)
            ++counts[type];
    }
    QStringList lines;
    lines << QStringLiteral("Created with: Zumbrel, version: ") +
                 QString::number(doc->Vars().GetDouble(QStringLiteral("org_app_version")), 'f', 1)
          << QStringLiteral("Main database file size: ") + sizeText
          << QStringLiteral("Number of items:\r\nTotal: ") + QString::number(doc->GetItemCount())
          << QStringLiteral("Tasks: ") + QString::number(counts[1])
          << QStringLiteral("To do(s): ") + QString::number(counts[2])
          << QStringLiteral("Notes: ") + QString::number(counts[3])
          << QStringLiteral("Contacts: ") + QString::number(counts[4]);
    return lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nAll dynamic variables\r\n------------------------\r\n") +
           doc->Vars().Dump(true);
}

QString OrgPasswordStatusText(COrgDocument* docArg) {
    return OrgDocOrCurrent(docArg)->GetPassword().isEmpty()
               ? QStringLiteral("Current status: protection inactive")
               : QStringLiteral("Current status: protection active");
}

void OrgSetDatabasePassword(const QString& password, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    doc->SetPassword(password);
    if (password.isEmpty()) {
        OrgDesktop().MessageBox(QString::fromLatin1(kOrgPasswordRemovedText));
        return;
    }
    // Only Yes opens the backups folder of the database's main file. The final message is shown
    // either way.
    if (OrgDesktop().MessageBox(QString::fromLatin1(kOrgPasswordBackupsQuestion), QString(),
                                EOrgMsgButtons::YesNo, EOrgMsgIcon::Question) == OrgIdYes)
        OrgDesktop().OpenUrl(BackupsFolderOf(doc->GetMainFilePath()));
    OrgDesktop().MessageBox(QString::fromLatin1(kOrgPasswordActiveText));
}

unsigned OrgTimerActions(quint64 tick) {
    // Tick 0 is divisible by every period, so it would fire all actions; ticks are counted from 1.
    // Example: tick 3600 brings reminders, subscriptions and auto-save, and tick 18000 brings all
    // five actions.
    if (tick == 0)
        return 0;
    unsigned actions = 0;
    if (tick % 450 == 0)
        actions |= OrgTickReminders;
    if (tick % 600 == 0)
        actions |= OrgTickSubscriptions;
    if (tick % 1200 == 0)
        actions |= OrgTickAutoSave;
    if (tick % 3000 == 0)
        actions |= OrgTickRollingBackup;
    if (tick % 18000 == 0)
        actions |= OrgTickRemoveExpired;
    return actions;
}

unsigned OrgRunLifecycleTick(quint64 tick, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    unsigned actions = OrgTimerActions(tick);
    const bool open = !doc->GetMainFilePath().isEmpty();
    // The mark is checked on every tick while a database is open; OrgRefreshOpenMarkIfDue decides
    // by the clock whether to write.
    if (open)
        OrgRefreshOpenMarkIfDue(doc->GetMainFilePath());
    // A read-only database always refuses to save, so its refusal is not reported as a failure.
    if ((actions & OrgTickAutoSave) && open && !OrgSaveDatabase(doc) && !doc->IsReadOnly())
        actions |= OrgTickSaveFailed;
    // The backup's result is not reported in the returned actions.
    if ((actions & OrgTickRollingBackup) && open)
        OrgRollingBackup(doc);
    return actions;
}
