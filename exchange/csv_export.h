#pragma once
// Contacts out to a delimited file: one line per contact of a folder, one column per column of
// the folder's contact list, ";" between fields, UTF-8 without a byte-order mark.

#include <QString>

class COrgDocument;

inline const QString kOrgCsvFileFilter = QStringLiteral("CSV files|*.csv|All Files|*.*||");
inline const QString kOrgCsvExportChooserTitle = QStringLiteral("Export to file");
inline const QString kOrgCsvNothingToExport = QStringLiteral("No information to export.");
inline const QString kOrgCsvExportSucceeded = QStringLiteral("Export succeeded");
inline const QString kOrgCsvExportFailed = QStringLiteral("Saving a file failed");

// "Exporting from folder: '<path>' only, \r\nAre you sure you want to continue?"
QString OrgCsvExportQuestion(const QString& folderPath);

// The file's text for the contacts the folder shows (itself and its subfolders, in store order):
// the columns' variable names, then one line per contact; lines joined by CR LF with none after
// the last. count receives the number of contacts.
QString OrgContactsCsvText(const QString& folderPath, COrgDocument* doc = nullptr, int* count = nullptr);

// The export command: the folder question (not for the root), "No information to export." when
// the folder shows no contact, the save chooser, the file written atomically, and "Export
// succeeded" or "Saving a file failed". True when a file was written.
bool OrgExportContactsCsv(const QString& folderPath, COrgDocument* doc = nullptr);
