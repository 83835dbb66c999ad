/*
 * Works out where the program's files live. Portable mode, decided by a marker file beside the
 * executable and cached in an atomic for the run, moves the data, options and log folders from the
 * platform's special folders into the program folder. Most folder helpers create what they return
 * and give the empty text when that fails, so callers test for empty rather than for an error.
 * OrgPathJoin joins every path here, and the startup entry is written through the safe-file
 * writer.
 */
#include "base/paths.h"

#include "base/safe_file.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace {
bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// 0 not yet known, 1 off, 2 on.
std::atomic<int> g_portable{0};

// The result of mkdir is ignored: success means a folder stands at the path afterwards, so a
// folder that already exists counts as success. Only one level is made.
bool MakeFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    QDir().mkdir(path);
    return QFileInfo(path).isDir();
}

// A desktop-entry Exec argument in double quotes, with the characters the format reserves escaped.
QString QuoteExecArgument(const QString& argument) {
    // Each reserved character gets a backslash, then every "%" is doubled. For example, a$b%c
    // becomes "a\$b%%c".
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

QString OrgPathJoin(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    // The first part's own style wins, then a backslash in the second part, else "/". For example,
    // "C:\data" joined with "x/y" gives "C:\data\x/y".
    QChar separator = QLatin1Char('/');
    if (first.contains(QLatin1Char('\\')))
        separator = QLatin1Char('\\');
    else if (first.contains(QLatin1Char('/')))
        separator = QLatin1Char('/');
    else if (second.contains(QLatin1Char('\\')))
        separator = QLatin1Char('\\');
    QStringView head(first);
    QStringView tail(second);
    // head cannot be empty here because an empty first part returned above. At most one separator
    // is dropped from each side of the seam.
    if (IsSeparator(head.back()))
        head.chop(1);
    if (!tail.isEmpty() && IsSeparator(tail.front()))
        tail = tail.mid(1);
    return head.toString() + separator + tail.toString();
}

bool OrgIsAbsolutePath(const QString& path) {
    if (path.startsWith(QLatin1Char('/')))
        return true;
    if (path.size() < 2)
        return false;
    return path[1] == QLatin1Char(':') || path.startsWith(QLatin1String("\\\\")) ||
           path.contains(QLatin1String(":\\")) || path.contains(QLatin1String(":/"));
}

QString OrgGetProgramFolder() {
    const QString executable = OrgExecutablePath();
    // Both separator styles are searched and the later one wins. For example, "/usr/bin/app" cuts
    // at 8 and gives "/usr/bin", while "/app" cuts at 0 and gives "/".
    const qsizetype cut =
        std::max(executable.lastIndexOf(QLatin1Char('/')), executable.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0)
        return QString();
    // The root folder itself keeps its "/".
    return cut == 0 ? executable.left(1) : executable.left(cut);
}

QString OrgGetShippedDataFolder() {
    const QString program = OrgGetProgramFolder();
    // A portable copy carries everything beside itself, even when it was copied out of a prefix.
    if (program.isEmpty() || OrgIsPortableMode())
        return program;
    // cleanPath folds the "..", so "/usr/bin" becomes "/usr/share/divaveviv".
    const QString installed = QDir::cleanPath(OrgPathJoin(program, QStringLiteral("../share/divaveviv")));
    return QFileInfo(installed).isDir() ? installed : program;
}

bool OrgIsPortableMode() {
    // Zero means the answer is not known yet, so a run whose program folder is still unknown asks
    // again on a later call.
    const int known = g_portable.load();
    if (known)
        return known == 2;
    const QString folder = OrgGetProgramFolder();
    if (folder.isEmpty())
        return false; // not cached: the folder may become known later
    const bool on = QFileInfo::exists(OrgPathJoin(folder, kOrgPortableMarkerName));
    g_portable.store(on ? 2 : 1);
    return on;
}

void OrgResetPortableModeCache() {
    g_portable.store(0);
}

QString OrgGetDataFolder(bool create) {
    const QString base =
        OrgIsPortableMode() ? OrgGetProgramFolder() : OrgSpecialFolderPath(EOrgSpecialFolder::Documents);
    const QString folder = OrgPathJoin(base, kOrgDataFolderName);
    if (!create)
        return folder;
    // A desktop's documents folder exists on Windows but not always here (a fresh account, root,
    // a minimal install): make it as the desktop's own tools would, rather than refuse to start.
    if (!OrgIsPortableMode())
        QDir().mkpath(base);
    return MakeFolder(folder) ? folder : QString();
}

QString OrgGetDefaultDbFolder() {
    const QString data = OrgGetDataFolder(true);
    return data.isEmpty() ? QString() : OrgPathJoin(data, QStringLiteral("default"));
}

QString OrgGetDefaultDbMainFile() {
    const QString folder = OrgGetDefaultDbFolder();
    return folder.isEmpty() ? QString() : OrgPathJoin(folder, kOrgMainDataFileName);
}

QString OrgGetLegacyMainFile() {
    const QString data = OrgGetDataFolder(true);
    return data.isEmpty() ? QString() : OrgPathJoin(data, QStringLiteral("default.organizer"));
}

QString OrgGetOptionsFolder() {
    if (OrgIsPortableMode())
        return OrgGetProgramFolder();
    const QString appData = OrgSpecialFolderPath(EOrgSpecialFolder::AppData);
    if (appData.isEmpty())
        return QString();
    // mkpath makes every missing level of the base. The two named levels below it are made one at
    // a time, and either failing gives the empty text.
    QDir().mkpath(appData);
    const QString maker = OrgPathJoin(appData, QStringLiteral("Brimwald"));
    if (!MakeFolder(maker))
        return QString();
    const QString folder = OrgPathJoin(maker, QStringLiteral("Divaveviv"));
    return MakeFolder(folder) ? folder : QString();
}

QString OrgGetOptionsFile() {
    // In portable mode the program folder is used as it is and is not created.
    const QString folder = OrgIsPortableMode() ? OrgGetProgramFolder() : OrgGetOptionsFolder();
    return folder.isEmpty() ? QString() : OrgPathJoin(folder, kOrgOptionsFileName);
}

QString OrgGetLogFolder() {
    // An installed program's folder is not the user's to write in, and a build tree is not a
    // place for logs: only a portable copy keeps them beside itself.
    if (OrgIsPortableMode()) {
        const QString beside = OrgPathJoin(OrgGetProgramFolder(), QStringLiteral("LOGS"));
        // A portable folder that cannot be written falls through to the state folder, so logging
        // still has somewhere to go.
        if (MakeFolder(beside) && QFileInfo(beside).isWritable())
            return beside;
    }
    const QString state = OrgSpecialFolderPath(EOrgSpecialFolder::State);
    if (state.isEmpty())
        return QString();
    const QString folder =
        OrgPathJoin(OrgPathJoin(state, QStringLiteral("divaveviv")), QStringLiteral("LOGS"));
    // Unlike MakeFolder, mkpath creates every missing level.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

QString OrgDatabaseMainFile(const QString& path) {
    // A path that does not exist is not a folder, so it is returned unchanged.
    return QFileInfo(path).isDir() ? OrgPathJoin(path, kOrgMainDataFileName) : path;
}

bool OrgCreateDatabaseFolder(const QString& path) {
    if (!MakeFolder(path))
        return false;
    // The backups folder's result is ignored; only the database folder decides the return.
    MakeFolder(OrgPathJoin(path, QStringLiteral("backups")));
    return true;
}

bool OrgSetStartupShortcut() {
    const QString autostart = OrgSpecialFolderPath(EOrgSpecialFolder::Autostart);
    if (autostart.isEmpty() || !QDir().mkpath(autostart))
        return false;
    const QString entry = OrgPathJoin(autostart, kOrgStartupEntryName);
    // The safe writer follows a symbolic link to its target. Removing the entry first means a
    // linked entry is replaced by a plain file rather than written through.
    if (QFileInfo::exists(entry))
        QFile::remove(entry);
    const QString executable = OrgExecutablePath();
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Divaveviv\n"
                                        "Comment=Personal information manager\n"
                                        "Exec=%1\n"
                                        "Path=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(QuoteExecArgument(executable), OrgGetProgramFolder());
    // The entry appears only once complete, through a temporary file renamed over it.
    return OrgWriteFileSafely(entry, text.toUtf8());
}
