#pragma once
// Where things live: the program folder, portable mode, the data folder with the default
// database, the options file and the log folder, and the one way two path parts are joined.

#include <QString>

// The main data file's name inside a database folder.
inline const QString kOrgMainDataFileName = QStringLiteral("_main_data.organizer");
inline const QString kOrgDataFolderName = QStringLiteral("My Divaveviv Documents");
inline const QString kOrgOptionsFileName = QStringLiteral("org_options.ini");
inline const QString kOrgPortableMarkerName = QStringLiteral("portable_on.txt");
inline const QString kOrgStartupEntryName = QStringLiteral("Zumbrel.desktop");

// Joins two path parts with one separator, taking the separator style of the parts.
QString OrgPathJoin(const QString& first, const QString& second);
// Windows rules (drive letter, UNC, ":\" or ":/" anywhere) plus: a path beginning with "/" is absolute.
bool OrgIsAbsolutePath(const QString& path);

// The running executable's folder without a trailing separator; empty when it cannot be split off.
QString OrgGetProgramFolder();
// Where the files the program ships (help pages, sounds, list backgrounds) are read from: the
// "share/divaveviv" folder of the prefix an installed executable sits in ("<bin>/../share/divaveviv"),
// otherwise the program folder itself, as in a build tree or a portable copy. Empty when the
// program folder is unknown.
QString OrgGetShippedDataFolder();
// On when the marker file stands in the program folder; the first answer is kept for the run.
bool OrgIsPortableMode();
// Forgets the cached portable-mode answer (tests).
void OrgResetPortableModeCache();

// The documents base joined with "My Divaveviv Documents". With create, the folder is made
// (one level) and the empty text returned when it is not a folder afterwards.
QString OrgGetDataFolder(bool create);
QString OrgGetDefaultDbFolder();
QString OrgGetDefaultDbMainFile();
// Where versions before the database folders kept the whole database in one file.
QString OrgGetLegacyMainFile();
// The options folder (created when missing; empty when it cannot be had) and the options file.
QString OrgGetOptionsFolder();
QString OrgGetOptionsFile();
// Where the trace goes: "LOGS" beside the executable in portable mode (when it can be written),
// otherwise in the user's state folder ($XDG_STATE_HOME/divaveviv/LOGS). Made when missing; empty
// when it cannot be had.
QString OrgGetLogFolder();

// The main file a database path names: a database folder stands for its main data file, any
// other path for itself.
QString OrgDatabaseMainFile(const QString& path);

// Makes a database folder (one level) and its "backups" subfolder; false when the folder is not there.
bool OrgCreateDatabaseFolder(const QString& path);
// Writes the log-on start entry for the executable (replacing an older one).
bool OrgSetStartupShortcut();
