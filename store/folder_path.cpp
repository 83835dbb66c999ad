#include "store/folder_path.h"

bool OrgFolderPathsEqual(const QString& a, const QString& b) {
    // Qt folds case one code unit at a time, so paths of other lengths never match; checking the
    // length first spares the fold on nearly every pair a folder's list of many items asks about.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

bool OrgFolderPathIsAtOrBelow(const QString& path, const QString& folder) {
    if (OrgFolderPathsEqual(path, folder))
        return true;
    if (folder == QLatin1String("\\"))
        return path.startsWith(QLatin1Char('\\'));
    return path.size() > folder.size() && path[folder.size()] == QLatin1Char('\\') &&
           path.startsWith(folder, Qt::CaseInsensitive);
}

bool OrgFolderPathsShowIn(const QStringList& paths, const QString& folder) {
    if (folder == QLatin1String("\\"))
        return true;
    for (const QString& path : paths) {
        if (OrgFolderPathIsAtOrBelow(path, folder))
            return true;
    }
    return false;
}

QString OrgFolderPathParent(const QString& path) {
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? QString() : path.left(cut);
}

QString OrgFolderPathTitle(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString OrgNormalizeFolderPath(const QString& path) {
    QString normal = path;
    normal.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (normal.size() > 1 && normal.endsWith(QLatin1Char('\\')))
        normal.chop(1);
    return normal;
}

QString OrgFolderPathChild(const QString& parent, const QString& title) {
    return (parent == QLatin1String("\\") || parent.isEmpty() ? QStringLiteral("\\")
                                                              : parent + QLatin1Char('\\')) +
           title;
}
