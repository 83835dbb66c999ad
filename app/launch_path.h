#pragma once
// The one path the desktop program may be started with, as a file manager passes it: a database
// (its folder or its main file), opened in place of the last one, or any other file, taken for a
// document and offered to the merge import.

#include <QString>

enum class EOrgLaunchPathKind {
    None,         // no path given
    Database,     // path: the database's main file
    Document,     // path: the file to merge
    Missing,      // nothing is there
    NotADatabase, // a folder without a main data file
};

struct SOrgLaunchPath {
    EOrgLaunchPathKind kind = EOrgLaunchPathKind::None;
    QString path; // absolute
};

// argument: a local path (relative to the current folder) or a file: URL, as given.
SOrgLaunchPath OrgClassifyLaunchPath(const QString& argument);
// What to tell the user about a path that cannot be opened; empty for one that can.
QString OrgLaunchPathProblem(const SOrgLaunchPath& launch);
