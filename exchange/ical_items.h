#pragma once
// Tasks and to-dos in and out of iCalendar files (.ics), through libical: a task is a VEVENT
// (start, end, title, note, keywords, priority, its reminder as a VALARM, its repetition as an
// RRULE), a to-do a VTODO (deadline as DUE, completion, priority).
//
// Times: the program keeps local wall-clock times. An imported time in a named zone (TZID) or in
// UTC becomes the local time of the same moment; an exported time is written in the system's zone
// with its VTIMEZONE, so other programs place it rightly wherever they are.
//
// What a task cannot hold (an attendee list, a location, a repetition rule the program has no
// kind for, a second alarm) is kept as its iCalendar lines in the variable org_ical_s_kept,
// written back on export and named in the import's report. An event's UID is kept in
// org_ical_s_uid, so importing the same file again updates its tasks instead of adding them
// twice.

#include "exchange/import_report.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <optional>

class COrgDocument;
class COrgItem;

inline const QString kOrgVarIcalUid = QStringLiteral("org_ical_s_uid");
inline const QString kOrgVarIcalRecurrenceId = QStringLiteral("org_ical_s_recurrence_id");
inline const QString kOrgVarIcalKept = QStringLiteral("org_ical_s_kept");

inline const QString kOrgIcalFileFilter =
    QStringLiteral("iCalendar files|*.ics;*.ical;*.ifb|All Files|*.*||");
inline const QString kOrgIcalImportTitle = QStringLiteral("Import from an iCalendar file");
inline const QString kOrgIcalExportTitle = QStringLiteral("Export to an iCalendar file");
inline const QString kOrgIcalNoEvents = QStringLiteral("The file holds no event and no to-do.");

// No calendar comes near these: a larger file is refused, a longer component left out.
inline constexpr qint64 kOrgIcalMaxFileSize = 512 * 1024 * 1024;
inline constexpr qsizetype kOrgIcalMaxComponentSize = 4 * 1024 * 1024;

struct SOrgIcalImportOptions {
    QString folder;                                    // where new items are filed; empty: the root
    QTimeZone localZone = QTimeZone::systemTimeZone(); // the zone of the program's local times
};

// Imports the events and to-dos of an iCalendar text into the database and publishes the change.
SOrgImportReport OrgImportIcal(const QByteArray& bytes, const SOrgIcalImportOptions& options,
                               COrgDocument* doc = nullptr);
// Reads a file and imports it; nothing (and the reason in error) when it cannot be read, is too
// large or holds no event and no to-do.
std::optional<SOrgImportReport> OrgImportIcalFile(const QString& path, const SOrgIcalImportOptions& options,
                                                  COrgDocument* doc = nullptr, QString* error = nullptr);

struct SOrgIcalExportOptions {
    QTimeZone localZone = QTimeZone::systemTimeZone();
};
// The tasks and to-dos of a folder and its subfolders, in store order, as an iCalendar file.
// notes receives what could not be written as the program holds it (a repetition that never
// occurs); count the number of items written.
QByteArray OrgItemsIcalBytes(const QString& folderPath, const SOrgIcalExportOptions& options = {},
                             COrgDocument* doc = nullptr, int* count = nullptr, QStringList* notes = nullptr);

// The menu commands, with the user: the file chooser, the import or export, and the message.
void OrgRunIcalImport(const QString& folderPath, COrgDocument* doc = nullptr);
bool OrgRunIcalExport(const QString& folderPath, COrgDocument* doc = nullptr);
