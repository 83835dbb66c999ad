/*
 * Builds a modal chooser that lists the open database's folders by path, and the four File-menu
 * commands that run it before handing the chosen folder to the iCalendar or vCard import or
 * export. OrgChooseExchangeFolder wraps the dialog and returns nothing on cancel. Each command
 * passes its own caption and prompt, and stops there when no folder comes back. Only the vCard
 * import adds a further option: a picture folder derived from the current database's main file.
 */
#include "exchange/ui/exchange_folder_dialog.h"

#include "exchange/ical_items.h"
#include "exchange/vcard_contacts.h"
#include "links/attachments.h"
#include "store/document.h"
#include "store/folder.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <mutex>

COrgExchangeFolderDialog::COrgExchangeFolderDialog(const QString& caption, const QString& prompt,
                                                   const QString& current, COrgDocument* doc, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    m_folders = new QComboBox(this);
    m_folders->setObjectName(QStringLiteral("folder"));
    // The root path is added before the walk, and the walk skips the root folder, so the root is
    // listed once and first. It is also still offered when no document is open.
    m_folders->addItem(kOrgRootPath);
    doc = OrgDocOrCurrent(doc);
    if (doc) {
        // The recursive lock keeps the tree steady while every folder's path is read. It is
        // released at the end of the if block, before the dialog runs.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const COrgFolderTree& tree = doc->Tree();
        tree.Walk([&](COrgFolder* folder) {
            if (folder != tree.GetRoot())
                m_folders->addItem(tree.GetPath(folder));
            // Returning true keeps the walk going over every folder.
            return true;
        });
    }
    // current is normalized so it can match the listed paths exactly, and an empty current means
    // the root. findText gives -1 for a path that is not listed, and then index 0, the root, is
    // chosen.
    const int index = m_folders->findText(OrgNormalizeFolderPath(current.isEmpty() ? kOrgRootPath : current));
    m_folders->setCurrentIndex(index < 0 ? 0 : index);
    layout->addWidget(m_folders);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString COrgExchangeFolderDialog::Folder() const {
    return m_folders->currentText();
}

std::optional<QString> OrgChooseExchangeFolder(QWidget* parent, const QString& caption, const QString& prompt,
                                               const QString& current) {
    // A null doc makes the constructor fall back to the open database through OrgDocOrCurrent.
    COrgExchangeFolderDialog dialog(caption, prompt, current, nullptr, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Folder();
}

void OrgShowImportIcalDialog(QWidget* parent, const QString& currentFolder) {
    const std::optional<QString> folder = OrgChooseExchangeFolder(
        parent, QStringLiteral("Import : iCalendar -> Tasks and to-dos"),
        QStringLiteral("File the imported events and to-dos in the folder:"), currentFolder);
    if (folder)
        OrgRunIcalImport(*folder);
}

void OrgShowExportIcalDialog(QWidget* parent, const QString& currentFolder) {
    const std::optional<QString> folder = OrgChooseExchangeFolder(
        parent, QStringLiteral("Export : Tasks and to-dos -> iCalendar"),
        QStringLiteral("Export the tasks and to-dos of the folder (and its subfolders):"), currentFolder);
    if (folder)
        OrgRunIcalExport(*folder);
}

void OrgShowImportVCardDialog(QWidget* parent, const QString& currentFolder) {
    const std::optional<QString> folder =
        OrgChooseExchangeFolder(parent, QStringLiteral("Import : vCard -> Contacts"),
                                QStringLiteral("File the imported contacts in the folder:"), currentFolder);
    if (!folder)
        return;
    SOrgVCardImportOptions options;
    options.folder = *folder;
    // Pictures go where the database keeps its files.
    if (COrgDocument* doc = OrgGetCurDoc())
        options.pictureFolder = OrgAttachmentsFolderOf(doc->GetMainFilePath());
    OrgRunVCardImport(options);
}

void OrgShowExportVCardDialog(QWidget* parent, const QString& currentFolder) {
    const std::optional<QString> folder = OrgChooseExchangeFolder(
        parent, QStringLiteral("Export : Contacts -> vCard"),
        QStringLiteral("Export the contacts of the folder (and its subfolders):"), currentFolder);
    if (folder)
        OrgRunVCardExport(*folder);
}
