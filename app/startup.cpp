#include "app/startup.h"

#include "app/help_topics.h"

#include "base/options.h"
#include "base/paths.h"
#include "base/trace.h"
#include "platform/desktop.h"
#include "platform/special_folders.h"
#include "schedule/reminder_sound.h"
#include "store/document.h"
#include "store/lifecycle.h"

#include <QFile>
#include <QFileInfo>
#include <clocale>

namespace {
// A portable copy made from an installed one carries the uninstaller, which would remove the
// installation's files from under the portable copy; the first portable run takes it away.
void CleanUpFirstPortableRun() {
    if (QFileInfo(OrgGetDataFolder(false)).isDir())
        return;
    const QString normalData =
        OrgPathJoin(OrgSpecialFolderPath(EOrgSpecialFolder::Documents), kOrgDataFolderName);
    if (QFileInfo(normalData).isDir())
        return;
    const QString uninstaller = OrgPathJoin(OrgGetProgramFolder(), QStringLiteral("unins000.exe"));
    if (QFileInfo::exists(uninstaller))
        QFile::remove(uninstaller);
}

EOrgStartupResult Abort(const QString& message) {
    OrgDesktop().MessageBox(message);
    OrgTrace(QStringLiteral("Start-up ended: ") + message);
    return EOrgStartupResult::Aborted;
}
} // namespace

QStringList OrgShippedDataLines() {
    const QString notFound = QStringLiteral("(not found)");
    const QString sound = OrgResolveSoundFile(kOrgDefaultReminderSound);
    const QString help = OrgHelpTopicPath(QStringLiteral("index.html"));
    return {QStringLiteral("shipped data folder: ") + OrgGetShippedDataFolder(),
            QStringLiteral("reminder sound: ") + (sound.isEmpty() ? notFound : sound),
            QStringLiteral("help pages: ") + (QFileInfo(help).isFile() ? help : notFound)};
}

EOrgStartupResult OrgRunStartup(const COrgStartupSteps& steps) {
    std::setlocale(LC_ALL, "");
    if (steps.createGlobalFonts)
        steps.createGlobalFonts();
    if (OrgIsPortableMode())
        CleanUpFirstPortableRun();

    OrgLoadSaveOptions(false);
    for (const QString& line : OrgShippedDataLines())
        OrgTrace(line);
    COrgOptions& options = OrgGetOptions();
    options.SetInt(kOrgOptUsageCount, options.GetInt(kOrgOptUsageCount, 0) + 1);

    const QString defaultFolder = OrgGetDefaultDbFolder();
    bool firstRun = false;
    if (defaultFolder.isEmpty() || !QFileInfo(defaultFolder).isDir()) {
        if (!OrgCreateDatabaseFolder(defaultFolder))
            return Abort(QStringLiteral("Could not create database folder, aborting"));
        firstRun = true;
    }

    const QString defaultMain = OrgGetDefaultDbMainFile();
    const QString legacy = OrgGetLegacyMainFile();
    if (!legacy.isEmpty() && QFileInfo::exists(legacy)) {
        OrgDesktop().MessageBox(QStringLiteral("moving\r\n") + legacy + QStringLiteral("\r\nto:\r\n") +
                                defaultMain);
        if (!QFile::rename(legacy, defaultMain))
            return Abort(
                QStringLiteral("Moving the database file (due to some changes in how I store information) "
                               "failed. Aborting (arenn't you using two instances of the program ?)"));
        OrgDesktop().MessageBox(
            QStringLiteral("I can see you have already used the program. Thanks!\r\nNote that I "
                           "changed the location of your database to:\r\n") +
            defaultMain + QStringLiteral("\r\n\r\nIf you care..."));
    }

    if (firstRun && !OrgIsPortableMode())
        OrgSetStartupShortcut();

    COrgDocument* doc = OrgCurDocForLoading();
    // A database named at start-up is opened in place of the last one; when it cannot be (the
    // user chose not to in "Access denied", or it does not load), the run goes on as if none had
    // been named.
    bool open = !steps.databaseToOpen.isEmpty() && OrgOpenDatabase(steps.databaseToOpen, false, doc);
    if (!steps.databaseToOpen.isEmpty() && !open)
        OrgTrace(QStringLiteral("The database named at start-up was not opened: ") + steps.databaseToOpen);

    // Otherwise the document comes from the options.
    QString path = open ? QString() : options.GetString(kOrgOptLastOpenDocMainFile, QString());
    if (!path.isEmpty()) {
        if (!OrgIsAbsolutePath(path))
            path = OrgPathJoin(OrgGetProgramFolder(), path);
        if (!QFileInfo::exists(path)) {
            OrgDesktop().MessageBox(
                QStringLiteral("Recently opened document does not exists. Default document will be "
                               "open.\r\nRecent document path:") +
                path);
            path.clear();
        }
    }

    if (!open && path.isEmpty()) {
        path = defaultMain;
        if (!QFileInfo::exists(path)) {
            // A new, empty database: written to the default place by its first save.
            doc->Clear();
            doc->SetMainFilePath(path);
            // Marked at once, as an opened one is: until the mark's first refresh another run
            // would take the database for free.
            OrgSetOpenMark(path, true);
            open = true;
        }
    }
    if (!open) {
        if (!QFileInfo::exists(path))
            return Abort(QStringLiteral("I was supposed to load:\r\n") + path +
                         QStringLiteral("\r\nbut this file does not exist.\r\nPlease contact the author (") +
                         kOrgSupportAddress + QStringLiteral("). Aborting."));
        if (!OrgOpenDatabase(path, false, doc))
            return Abort(QStringLiteral("aborting: failed loading document:\r\n") + path);
    }

    if (steps.runMainWindow)
        steps.runMainWindow();
    OrgLoadSaveOptions(true);
    return EOrgStartupResult::Ran;
}
