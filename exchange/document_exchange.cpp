/*
 * Moves items between the program's own document files and the open database. Export merges the
 * chosen items into a fresh in-memory document and saves it. Import loads a file into a temporary
 * document and merges everything into the destination. The two dialog models keep the window's
 * field values, choose the merge flags and folder, and show the merge report or a failure message.
 */
#include "exchange/document_exchange.h"

#include "base/trace.h"
#include "exchange/merge.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/document_loader.h"

bool OrgExportDocument(COrgDocument& source, const QStringList* selection, const QString& path,
                       QString* outReport) {
    COrgDocument exported;
    if (!OrgMergeDocuments(source, selection, exported, QString(), kOrgMergeFlagsKeepFolders, outReport))
        return false;
    // When the merge succeeded but saving failed, the merge report is replaced by the save error.
    if (!exported.Save(path)) {
        OrgTrace(QStringLiteral("OrgExportDocument: ") + exported.LastError());
        // The report then tells why the file could not be written.
        if (outReport)
            *outReport = exported.LastError();
        return false;
    }
    return true;
}

bool OrgImportDocument(const QString& path, COrgDocument* destinationArg, const QString& destFolderPath,
                       int flags, QString* outReport) {
    COrgDocument* destination = OrgDocOrCurrent(destinationArg);
    COrgDocument imported;
    if (!OrgLoadDocument(imported, path)) {
        OrgTrace(QStringLiteral("OrgImportDocument: ") + imported.LastError());
        return false;
    }
    // The loaded document is local and is discarded on return, whatever the merge outcome.
    return OrgMergeDocuments(imported, nullptr, *destination, destFolderPath, flags, outReport);
}

bool COrgExportDialogModel::Browse() {
    const std::optional<QString> chosen =
        OrgDesktop().ChooseSaveFile(kOrgExchangeChooserTitle, kOrgExchangeFileFilter, m_path);
    if (!chosen || chosen->isEmpty())
        return false;
    m_path = *chosen;
    return true;
}

bool COrgExportDialogModel::Confirm(const QStringList& displayed, const QStringList& selected,
                                    COrgDocument* doc) {
    // Returning false keeps the dialog open, as it does when the chosen list is empty; once an
    // export is tried the result is true even if it failed.
    if (m_filter == FilterNone) {
        OrgDesktop().MessageBox(kOrgExportUndefinedFilter);
        return false;
    }
    const QStringList& chosen = m_filter == FilterAllDisplayed ? displayed : selected;
    if (chosen.isEmpty()) {
        OrgDesktop().MessageBox(kOrgExportNothing);
        return false;
    }
    QString report;
    if (OrgExportDocument(*OrgDocOrCurrent(doc), &chosen, m_path, &report))
        OrgDesktop().MessageBox(report);
    else
        OrgDesktop().MessageBox(kOrgExchangeFailed);
    return true;
}

COrgImportDialogModel::COrgImportDialogModel() {
    // With no main window the current folder stays empty, which disables the into-folder option.
    if (const COrgMainWindow* window = OrgMainWindow())
        m_currentFolder = window->CurrentFolderPath();
}

QString COrgImportDialogModel::CurrentFolderLabel() const {
    if (m_currentFolder.isEmpty())
        return kOrgImportCurrentFolderLabel;
    return QStringLiteral("Import to currently selected folder (") + m_currentFolder + QStringLiteral(")");
}

int COrgImportDialogModel::Flags() const {
    // The checkbox alone is not enough: without a current folder the keep-folders flags are used.
    return m_intoCurrentFolder && CurrentFolderEnabled() ? kOrgMergeFlagsIntoFolder
                                                         : kOrgMergeFlagsKeepFolders;
}

bool COrgImportDialogModel::Browse() {
    const std::optional<QString> chosen =
        OrgDesktop().ChooseOpenFile(kOrgExchangeChooserTitle, kOrgExchangeFileFilter, m_path);
    if (!chosen || chosen->isEmpty())
        return false;
    m_path = *chosen;
    return true;
}

bool COrgImportDialogModel::Confirm(COrgDocument* doc) {
    const int flags = Flags();
    // The destination folder is passed only with the into-folder flags; with keep-folders it stays
    // empty.
    const QString folder = flags == kOrgMergeFlagsIntoFolder ? m_currentFolder : QString();
    QString report;
    if (OrgImportDocument(m_path, doc, folder, flags, &report))
        OrgDesktop().MessageBox(report);
    else
        OrgDesktop().MessageBox(kOrgExchangeFailed);
    // Published even after a failed import, since the merge may have changed the database before
    // stopping.
    OrgPublishChange(SOrgChange::Tree(), doc);
    return true;
}
