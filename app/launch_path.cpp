/*
 * Sorts the single start-up argument into a database, a document to merge, or a path that cannot
 * be opened, and words a message for the unopenable kinds. OrgClassifyLaunchPath turns file: URLs
 * into local paths and makes paths absolute and clean; OrgLaunchPathProblem reads only its kind
 * and path.
 */
#include "app/launch_path.h"

#include "base/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

SOrgLaunchPath OrgClassifyLaunchPath(const QString& argument) {
    if (argument.isEmpty())
        return {};
    // Some file managers pass URLs even to a program that asks for paths.
    QString local = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        local = QUrl(argument).toLocalFile();
    // A URL with no local path is reported with the argument as given, having no path of its own.
    if (local.isEmpty())
        return {EOrgLaunchPathKind::Missing, argument};
    const QFileInfo info(local);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (info.isDir()) {
        const QString main = OrgDatabaseMainFile(path);
        // A folder counts as a database only if its main data file is a file; its path then
        // becomes that main file.
        if (!QFileInfo(main).isFile())
            return {EOrgLaunchPathKind::NotADatabase, path};
        return {EOrgLaunchPathKind::Database, main};
    }
    if (!info.isFile())
        return {EOrgLaunchPathKind::Missing, path};
    // The file-name comparison is case-sensitive.
    if (info.fileName() == kOrgMainDataFileName)
        return {EOrgLaunchPathKind::Database, path};
    return {EOrgLaunchPathKind::Document, path};
}

QString OrgLaunchPathProblem(const SOrgLaunchPath& launch) {
    switch (launch.kind) {
    case EOrgLaunchPathKind::Missing:
        return QStringLiteral("Cannot open:\r\n") + launch.path +
               QStringLiteral("\r\nThere is no such file or folder.");
    case EOrgLaunchPathKind::NotADatabase:
        return QStringLiteral("Cannot open:\r\n") + launch.path +
               QStringLiteral("\r\nThis folder holds no ") + kOrgMainDataFileName +
               QStringLiteral(", so it is not a database.");
    default:
        return QString();
    }
}
