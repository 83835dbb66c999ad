#pragma once
// The folder an import files its items in, or an export takes them from: the File menu's iCalendar
// and vCard commands ask for it first, with the current folder chosen, then for the file.

#include <QDialog>
#include <optional>

class QComboBox;
class COrgDocument;

class COrgExchangeFolderDialog : public QDialog {
    Q_OBJECT
public:
    // caption: the window's title; prompt: the line above the list. Every folder of doc (null: the
    // open database) is listed by its path, the root first.
    COrgExchangeFolderDialog(const QString& caption, const QString& prompt, const QString& current,
                             COrgDocument* doc = nullptr, QWidget* parent = nullptr);
    QComboBox* FolderBox() const { return m_folders; }
    QString Folder() const;

private:
    QComboBox* m_folders = nullptr;
};

// Runs the dialog; the chosen folder's path, or nothing when cancelled.
std::optional<QString> OrgChooseExchangeFolder(QWidget* parent, const QString& caption, const QString& prompt,
                                               const QString& current);

// The File menu's commands: the folder, then the core's own questions and messages.
void OrgShowImportIcalDialog(QWidget* parent, const QString& currentFolder);
void OrgShowExportIcalDialog(QWidget* parent, const QString& currentFolder);
void OrgShowImportVCardDialog(QWidget* parent, const QString& currentFolder);
void OrgShowExportVCardDialog(QWidget* parent, const QString& currentFolder);
