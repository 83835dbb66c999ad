/*
 * Manages the folder of export templates, with one subfolder per template title. Default picks the
 * store to use. Titles and Contains read the subfolders, and TemplateFolder turns a title into a
 * path inside the store. Create makes the subfolder and saves an empty template file into it.
 * Refused titles and failures are reported through desktop message boxes.
 */
#include "exchange/template_store.h"

#include "base/paths.h"
#include "exchange/template_file.h"
#include "platform/desktop.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The nearest folder on the way up that exists decides whether the store can be written.
bool CanWriteBelow(const QString& path) {
    QFileInfo info(path);
    // The walk goes up until an existing path is found. For a missing "/opt/x/export_templates"
    // with "/opt/x" present, the result is whether "/opt/x" is a writable folder.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // At the root, the parent is the path itself; with nothing existing, the store counts as
        // not writable.
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable();
}
// One name inside the store, never a way out of it.
bool IsOneFolderName(const QString& title) {
    // A weaker check than OrgIsValidTemplateTitle. It only keeps a title from leaving the store,
    // so titles read back from existing subfolders still resolve.
    return !title.isEmpty() && title != QLatin1String(".") && title != QLatin1String("..") &&
           !title.contains(QLatin1Char('/')) && !title.contains(QLatin1Char('\\')) &&
           !title.contains(QChar(0));
}
} // namespace

bool OrgIsValidTemplateTitle(const QString& title) {
    if (title.trimmed().isEmpty() || title == QLatin1String(".") || title == QLatin1String(".."))
        return false;
    // The title becomes a folder name: a separator or a reserved character would put it
    // somewhere else or nowhere (and a database folder may move to Windows one day).
    for (QChar c : title) {
        // Characters below 0x20 and the listed separators and reserved characters are refused.
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

COrgTemplateStore::COrgTemplateStore(const QString& folder) : m_folder(folder) {}

COrgTemplateStore COrgTemplateStore::Default() {
    const QString programStore = OrgPathJoin(OrgGetShippedDataFolder(), kOrgTemplateStoreFolderName);
    if (CanWriteBelow(programStore))
        return COrgTemplateStore(programStore);
    const QString options = OrgGetOptionsFolder();
    // Without an options folder, the shipped store is used even though it cannot be written.
    if (options.isEmpty())
        return COrgTemplateStore(programStore);
    return COrgTemplateStore(OrgPathJoin(options, kOrgTemplateStoreFolderName));
}

QStringList COrgTemplateStore::Titles() const {
    if (m_folder.isEmpty())
        return {};
    // Only subfolders count as templates; files lying in the store folder are not listed.
    QStringList titles =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return titles;
}

QString COrgTemplateStore::TemplateFolder(const QString& title) const {
    if (m_folder.isEmpty() || !IsOneFolderName(title))
        return QString();
    return OrgPathJoin(m_folder, title);
}

bool COrgTemplateStore::Contains(const QString& title) const {
    // Case is ignored, so an existing "Report" also blocks "report".
    return Titles().contains(title, Qt::CaseInsensitive);
}

std::optional<QString> COrgTemplateStore::CreateNew() const {
    const std::optional<QString> title =
        OrgDesktop().PromptText(kOrgNewTemplatePrompt, kOrgNewTemplateCaption, kOrgNewTemplateProposal);
    if (!title)
        return std::nullopt;
    return Create(*title);
}

std::optional<QString> COrgTemplateStore::Create(const QString& title) const {
    // Only a valid title is checked against the store; an invalid one falls through to the
    // folder-failed message below.
    if (OrgIsValidTemplateTitle(title) && Contains(title)) {
        OrgDesktop().MessageBox(kOrgTemplateExistsMessage);
        return std::nullopt;
    }
    const QString folder = OrgIsValidTemplateTitle(title) ? TemplateFolder(title) : QString();
    // Refused whenever the title gives no path, mkpath fails, or the path is not a folder
    // afterwards.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        OrgDesktop().MessageBox(kOrgTemplateFolderFailedMessage);
        return std::nullopt;
    }
    // An empty folder would fail to load as a template the moment it is selected.
    COrgExportTemplate empty;
    if (!empty.Save(folder)) {
        // The new folder is removed again, so no template that cannot load is left in the list.
        QDir(folder).removeRecursively();
        OrgDesktop().MessageBox(kOrgTemplateFolderFailedMessage);
        return std::nullopt;
    }
    return title;
}

std::optional<QString> COrgTemplateStore::TemplateFileForEditing(const QString& selectedTitle) const {
    // An empty selection gets the message instead of a path.
    const QString folder = selectedTitle.isEmpty() ? QString() : TemplateFolder(selectedTitle);
    if (folder.isEmpty()) {
        OrgDesktop().MessageBox(kOrgSelectTemplateFirstMessage);
        return std::nullopt;
    }
    return OrgPathJoin(folder, kOrgTemplateFileName);
}

bool COrgTemplateStore::Browse() const {
    if (m_folder.isEmpty())
        return false;
    // The result of mkpath is not checked; the value returned is only whether the desktop opened
    // the folder.
    QDir().mkpath(m_folder);
    return OrgDesktop().OpenUrl(m_folder);
}
