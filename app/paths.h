#pragma once
// The path helpers every file name is built with.

#include <QString>

// Joins two path parts with one separator, taking the separator style of the parts.
QString OrgPathJoin(const QString& first, const QString& second);
// Windows rules (drive letter, UNC, ":\" or ":/" anywhere) plus: a path beginning with "/" is absolute.
bool OrgIsAbsolutePath(const QString& path);
