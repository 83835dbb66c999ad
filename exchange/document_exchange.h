#pragma once
// Items travelling between databases as documents of the program's own format: export of the
// displayed or selected items into a fresh document file, import of a document (or any
// database's main file) merged into the open database, and what the two dialogs do.

#include <QString>
#include <QStringList>

class COrgDocument;

// Builds a fresh document (the root folder only), merges the selected items of source into it
// (flags 9; null selection: every item) and saves it to path. False when the merge stops or the
// file cannot be written.
bool OrgExportDocument(COrgDocument& source, const QStringList* selection, const QString& path,
                       QString* outReport = nullptr);
// Loads path into a temporary document (the loader asks for the password of an encrypted file),
// merges all its items into destination (null: the current database) and discards it. False
// when the file cannot be loaded or the merge stops.
bool OrgImportDocument(const QString& path, COrgDocument* destination, const QString& destFolderPath,
                       int flags, QString* outReport = nullptr);

// Texts the two dialogs show.
inline const QString kOrgExchangeFileFilter = QStringLiteral("Zumbrel documents|*.organizer|All Files|*.*||");
inline const QString kOrgExchangeChooserTitle = QStringLiteral("Export to file");
inline const QString kOrgExchangeFailed = QStringLiteral("Operation failed");

inline const QString kOrgExportCaption = QStringLiteral("Export : Zumbrel document");
inline const QString kOrgExportNote = QStringLiteral(
    "Exporting to internal Zumbrel format. Please note that file attachments won't be exported.");
inline const QString kOrgExportTip =
    QStringLiteral("*tip: you can use the search tool to have more control over exported items.");
inline const QString kOrgExportDestinationLabel = QStringLiteral("Destination file:");
inline const QString kOrgExportFilterGroup = QStringLiteral("Filter");
inline const QString kOrgExportAllDisplayedLabel = QStringLiteral("&All displayed");
inline const QString kOrgExportSelectedOnlyLabel = QStringLiteral("&Selected only");
inline const QString kOrgExportUndefinedFilter = QStringLiteral("undefined filter");
inline const QString kOrgExportNothing = QStringLiteral("nothing to export");

inline const QString kOrgImportCaption = QStringLiteral("Import : Zumbrel document");
inline const QString kOrgImportSourceLabel = QStringLiteral("Source file:");
inline const QString kOrgImportOptionsGroup = QStringLiteral("Options");
inline const QString kOrgImportKeepFoldersLabel =
    QStringLiteral("&Keep (create) folders as they are in source document");
inline const QString kOrgImportCurrentFolderLabel = QStringLiteral("Import to &currently selected folder");

// The export dialog without its window: the window shows the texts above, keeps these fields in
// step with its controls, and calls Browse and Confirm.
class COrgExportDialogModel {
public:
    enum EFilter { FilterNone, FilterAllDisplayed, FilterSelectedOnly };

    QString m_path;
    EFilter m_filter = FilterNone;

    // The "..." button: a save-file chooser; the chosen path replaces m_path. False when cancelled.
    bool Browse();
    // OK. displayed and selected are the GUIDs the main window supplies. Returns true when the
    // dialog closes (an export was attempted), false when it stays open after a message.
    bool Confirm(const QStringList& displayed, const QStringList& selected, COrgDocument* doc = nullptr);
};

// The import dialog without its window.
class COrgImportDialogModel {
public:
    // Reads the main window's current folder, which decides the folder option's label and state.
    COrgImportDialogModel();

    QString m_path;
    bool m_keepFolders = true;
    bool m_intoCurrentFolder = false;

    // The folder option: its label, and whether it can be chosen at all (a current folder exists).
    QString CurrentFolderLabel() const;
    bool CurrentFolderEnabled() const { return !m_currentFolder.isEmpty(); }
    const QString& CurrentFolder() const { return m_currentFolder; }
    // Flags 5 into the current folder, 9 otherwise.
    int Flags() const;

    // The "..." button: an open-file chooser; the chosen path replaces m_path.
    bool Browse();
    // OK: imports, shows the report or "Operation failed", refreshes the views. The dialog closes.
    bool Confirm(COrgDocument* doc = nullptr);

private:
    QString m_currentFolder;
};
