/*
 * Writes a folder's contacts out as delimited text. OrgContactsCsvText holds the document's lock
 * while it gathers the visible contact columns that carry a variable name and the contacts, then
 * writes a header line and one line per contact, every field passed through OrgCsvEncodeField.
 * OrgExportContactsCsv wraps that text in the user's steps: confirmation for a non-root folder, a
 * refusal when nothing is found, the file chooser, the write and the result message.
 */
#include "exchange/csv_export.h"

#include "base/safe_file.h"
#include "exchange/csv_format.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"
#include "views/columns.h"
#include "views/list_rows.h"

#include <mutex>

QString OrgCsvExportQuestion(const QString& folderPath) {
    return QStringLiteral("Exporting from folder: '") + folderPath +
           QStringLiteral("' only, \r\nAre you sure you want to continue?");
}

QString OrgContactsCsvText(const QString& folderPath, COrgDocument* doc, int* count) {
    doc = OrgDocOrCurrent(doc);
    // The mutex is recursive, so a caller that already holds the document's lock can call in
    // without deadlocking.
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    QStringList variables;
    // Columns without a variable name are skipped, so the header and each contact line have the
    // same number of fields.
    for (const COrgColumnDef& column : OrgColumnsGetVisible(folderPath, OrgItemContact, doc))
        if (!column.variable.isEmpty())
            variables << column.variable;

    const std::vector<const COrgItem*> contacts = OrgListCollectItems(doc, folderPath, OrgItemContact);
    if (count)
        *count = static_cast<int>(contacts.size());

    const QChar delimiter = kOrgCsvExportDelimiter;
    QString text;
    // A field name with a delimiter in it would shift every column after it.
    for (qsizetype i = 0; i < variables.size(); ++i) {
        if (i > 0)
            text += delimiter;
        text += OrgCsvEncodeField(variables[i]);
    }
    for (const COrgItem* contact : contacts) {
        // The line end goes before each contact's line, which leaves none after the last.
        text += QLatin1String("\r\n");
        for (qsizetype i = 0; i < variables.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += OrgCsvEncodeField(contact->GetVariable(variables[i]).GetString());
        }
    }
    return text;
}

bool OrgExportContactsCsv(const QString& folderPath, COrgDocument* doc) {
    // An empty path stands for the root; only a non-root folder is confirmed, and any answer but
    // OK cancels.
    const QString folder = OrgNormalizeFolderPath(folderPath.isEmpty() ? kOrgRootPath : folderPath);
    if (folder != kOrgRootPath &&
        OrgDesktop().MessageBox(OrgCsvExportQuestion(folder), QString(), EOrgMsgButtons::OkCancel,
                                EOrgMsgIcon::Question) != OrgIdOk)
        return false;
    int count = 0;
    const QString text = OrgContactsCsvText(folder, doc, &count);
    // Checked after building the text, so with no contacts the header text is simply discarded.
    if (count == 0) {
        OrgDesktop().MessageBox(kOrgCsvNothingToExport);
        return false;
    }
    const std::optional<QString> path =
        OrgDesktop().ChooseSaveFile(kOrgCsvExportChooserTitle, kOrgCsvFileFilter);
    // A cancelled chooser and an empty path both end quietly, without a message.
    if (!path || path->isEmpty())
        return false;
    // The text goes out as UTF-8 bytes.
    const bool written = OrgWriteFileSafely(*path, text.toUtf8());
    OrgDesktop().MessageBox(written ? kOrgCsvExportSucceeded : kOrgCsvExportFailed);
    return written;
}
