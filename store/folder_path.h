#pragma once
// Comparisons of folder paths ("\Work\Projects"): one rule for the whole program. Titles are
// unique without regard to case, so paths compare that way too.

#include <QString>
#include <QStringList>

bool OrgFolderPathsEqual(const QString& a, const QString& b);
// True when path is folder itself or lies inside it (a prefix at a backslash boundary).
bool OrgFolderPathIsAtOrBelow(const QString& path, const QString& folder);
// Whether an item filed in paths shows in folder (a normalised path) and its subfolders: the
// root shows every item, filed anywhere or nowhere, without its paths being read.
bool OrgFolderPathsShowIn(const QStringList& paths, const QString& folder);
// The part before the last backslash ("\Work" for "\Work\x", "" for "\Work").
QString OrgFolderPathParent(const QString& path);
// The last title of a path.
QString OrgFolderPathTitle(const QString& path);
// "/" turned into "\", one trailing "\" removed (the root stays "\").
QString OrgNormalizeFolderPath(const QString& path);
// A path under a parent folder path.
QString OrgFolderPathChild(const QString& parent, const QString& title);
