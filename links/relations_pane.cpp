/*
 * Carries out the relations pane's rows and commands on the editor's working item. Refresh
 * rebuilds m_rows with the item's stored relations first, then back-links, then similar items, so
 * a row index below the stored count also indexes the item's own list. Each changing command
 * writes a new list back with SetRelations and then calls Refresh. A read-only pane refuses every
 * changing command but still opens rows and existing voice attachments.
 */
#include "links/relations_pane.h"

#include "base/paths.h"
#include "base/trace.h"
#include "links/attachments.h"
#include "links/back_links.h"
#include "links/relation_text.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "store/item_links.h"
#include "store/item_types.h"

#include <QFileInfo>
#include <algorithm>
#include <mutex>

const QList<COrgRelationsMenuEntry>& OrgRelationsContextMenu() {
    static const QList<COrgRelationsMenuEntry> menu = {
        {QStringLiteral("Open"), kOrgRelationsCmdOpen},
        {QStringLiteral("Remove from \"relations\""), kOrgRelationsCmdRemove},
        {QStringLiteral("Convert from \"auto\" to \"static\""), kOrgRelationsCmdConvert},
    };
    return menu;
}

// The pane starts read-only for a subscribed item, and SetReadOnly can change that later; m_rows
// stays empty until the first Refresh.
COrgRelationsPane::COrgRelationsPane(COrgItem& item, COrgDocument* doc, int similarBudgetMs)
    : m_item(item), m_doc(doc), m_budgetMs(similarBudgetMs), m_readOnly(item.IsSubscribed()) {}

COrgDocument* COrgRelationsPane::Doc() const {
    return OrgDocOrCurrent(m_doc);
}

QString COrgRelationsPane::AttachmentsFolder() const {
    return OrgAttachmentsFolder(Doc());
}

// A set path wins; otherwise the shipped data folder is used, and without one the empty result
// makes VoiceMessage report the template missing.
QString COrgRelationsPane::SoundTemplatePath() const {
    if (!m_soundTemplate.isEmpty())
        return m_soundTemplate;
    const QString shipped = OrgGetShippedDataFolder();
    return shipped.isEmpty() ? QString() : OrgPathJoin(shipped, kOrgSoundTemplateName);
}

// IsStaticRow and Remove rely on this order: the first GetRelations().size() rows are the item's
// own, in its order.
void COrgRelationsPane::Refresh() {
    m_rows = m_item.GetRelations();
    m_rows += OrgFindBackLinks(m_item.GetGuid(), Doc());
    m_rows += OrgFindSimilarItems(m_item, m_budgetMs, Doc());
}

QString COrgRelationsPane::GetRowText(int row) const {
    if (row < 0 || row >= GetRowCount())
        return QString();
    return OrgRelationDisplayText(m_rows.at(row), AttachmentsFolder());
}

bool COrgRelationsPane::IsStaticRow(int row) const {
    // By position, not by kind: whatever the item stores is the item's to remove.
    return row >= 0 && row < GetRowCount() && row < m_item.GetRelations().size();
}

// The new relation becomes the last static row, just before the first back-link row.
void COrgRelationsPane::AppendStatic(const COrgRelation& relation) {
    COrgRelationList relations = m_item.GetRelations();
    relations.append(relation);
    m_item.SetRelations(relations);
    Refresh();
}

// The target is the name the store call reports, not sourcePath, so OrgIsAttachment recognises it
// later. Any store failure shows a message and changes nothing; outPath gets the stored file's
// full path.
bool COrgRelationsPane::StoreAndAttach(const QString& sourcePath, const QString& title, QString* outPath) {
    const QString folder = AttachmentsFolder();
    QString name;
    const int result = OrgStoreAttachment(sourcePath, folder, &name);
    if (result == OrgAttachIsFolder) {
        OrgDesktop().MessageBox(kOrgRelationsNoFolderAttachments);
        return false;
    }
    if (result != OrgAttachOk) {
        OrgDesktop().MessageBox(kOrgRelationsStoreFailed + sourcePath);
        return false;
    }
    COrgRelation relation;
    relation.kind = OrgRelationFile;
    relation.target = name;
    relation.title = title;
    AppendStatic(relation);
    if (outPath)
        *outPath = OrgAttachmentPath(folder, name);
    return true;
}

// A cancelled file choice adds nothing; an empty title answer is accepted and shows as "no title".
bool COrgRelationsPane::AddAttachment() {
    if (m_readOnly)
        return false;
    const std::optional<QString> file =
        OrgDesktop().ChooseOpenFile(kOrgRelationsSelectFile, kOrgRelationsAllFilesFilter);
    if (!file || file->isEmpty())
        return false;
    // Refused before the title is asked for: a folder can only be linked.
    if (QFileInfo(*file).isDir()) {
        OrgDesktop().MessageBox(kOrgRelationsNoFolderAttachments);
        return false;
    }
    const std::optional<QString> title = OrgDesktop().PromptText(
        kOrgRelationsAttachmentTitlePrompt, kOrgRelationsAttachmentTitleCaption, QFileInfo(*file).fileName());
    if (!title)
        return false;
    return StoreAndAttach(*file, *title);
}

bool COrgRelationsPane::AddLink(const QString& target, const QString& titleArg) {
    if (m_readOnly || target.isEmpty())
        return false;
    QString title = titleArg;
    if (title.isEmpty()) {
        const QString name = QFileInfo(target).fileName();
        const std::optional<QString> entered = OrgDesktop().PromptText(
            kOrgRelationsLinkTitlePrompt, kOrgRelationsLinkTitleCaption, name.isEmpty() ? target : name);
        if (!entered)
            return false;
        title = *entered;
    }
    COrgRelation relation;
    relation.kind = OrgRelationFile;
    relation.target = target;
    relation.title = title;
    AppendStatic(relation);
    return true;
}

bool COrgRelationsPane::AddFileLink() {
    if (m_readOnly)
        return false;
    const std::optional<QString> file =
        OrgDesktop().ChooseOpenFile(kOrgRelationsSelectFile, kOrgRelationsAllFilesFilter);
    if (!file || file->isEmpty())
        return false;
    return AddLink(*file, QString());
}

bool COrgRelationsPane::AddFolderLink() {
    if (m_readOnly)
        return false;
    const std::optional<QString> folder = OrgDesktop().ChooseFolder(kOrgRelationsSelectFolder);
    if (!folder || folder->isEmpty())
        return false;
    return AddLink(*folder, QString());
}

bool COrgRelationsPane::AddUrlLink() {
    if (m_readOnly)
        return false;
    const std::optional<QString> url =
        OrgDesktop().PromptText(kOrgRelationsUrlPrompt, kOrgRelationsUrlCaption);
    if (!url || url->trimmed().isEmpty())
        return false;
    return AddLink(url->trimmed(), QString());
}

bool COrgRelationsPane::AddItemLink(const QString& guid) {
    // Refused for an empty GUID, for the item itself (case ignored) and for a GUID not in the
    // database; the title is copied from the target under the lock.
    if (m_readOnly || guid.isEmpty() || guid.compare(m_item.GetGuid(), Qt::CaseInsensitive) == 0)
        return false;
    COrgRelation relation;
    relation.kind = OrgRelationItem;
    relation.target = guid;
    {
        COrgDocument* doc = Doc();
        std::lock_guard guard(doc->Lock());
        const COrgItem* other = doc->FindItemByGuid(guid);
        if (!other)
            return false;
        relation.title = other->GetTitle();
    }
    AppendStatic(relation);
    return true;
}

QString COrgRelationsPane::AddNewItem(int type) {
    // Only types from OrgItemTask to OrgItemContact are accepted; a cancelled title or a failed
    // GUID creation makes nothing.
    if (m_readOnly || type < OrgItemTask || type > OrgItemContact)
        return QString();
    const std::optional<QString> title = OrgDesktop().PromptText(
        kOrgRelationsNewItemPrompt, kOrgRelationsNewItemCaption, OrgItemTypeDisplayName(type));
    if (!title)
        return QString();
    COrgItem item;
    if (!item.CreateGuid())
        return QString();
    item.SetType(type);
    item.SetTitle(*title);
    // Filed beside the item it belongs to; an item not filed yet puts it in the current folder.
    QString folder;
    if (!m_item.GetFolders().isEmpty())
        folder = m_item.GetFolders().first();
    else if (const COrgMainWindow* window = OrgMainWindow())
        folder = window->CurrentFolderPath();
    // An empty folder from either source falls back to the root path.
    item.SetFolders({folder.isEmpty() ? kOrgRootPath : folder});
    {
        COrgDocument* doc = Doc();
        std::lock_guard guard(doc->Lock());
        doc->AddItem(item);
    }
    COrgRelation relation;
    relation.kind = OrgRelationItem;
    relation.target = item.GetGuid();
    relation.title = item.GetTitle();
    AppendStatic(relation);
    OrgPublishChange(SOrgChange::Items({item.GetGuid()}));
    return item.GetGuid();
}

bool COrgRelationsPane::DropText(const QString& text) {
    if (m_readOnly)
        return false;
    QList<COrgItemLink> links;
    if (!OrgParseItemLinks(text, links) || links.isEmpty())
        return false;
    // A single folder link among them refuses the whole drop with a message.
    if (std::any_of(links.begin(), links.end(), [](const COrgItemLink& link) { return link.isFolder; })) {
        OrgDesktop().MessageBox(kOrgRelationsNoFolderRelations);
        return false;
    }
    COrgRelationList relations = m_item.GetRelations();
    const int before = static_cast<int>(relations.size());
    {
        COrgDocument* doc = Doc();
        std::lock_guard guard(doc->Lock());
        for (const COrgItemLink& link : links) {
            if (link.guid.compare(m_item.GetGuid(), Qt::CaseInsensitive) == 0)
                continue;
            COrgRelation relation;
            relation.kind = OrgRelationItem;
            relation.target = link.guid;
            const COrgItem* other = doc->FindItemByGuid(link.guid);
            // An item missing from the database is still linked, titled as the link text gives it.
            relation.title = other ? other->GetTitle() : link.title;
            relations.append(relation);
        }
    }
    // Nothing is written when every link was skipped: dropping only a link to the item itself
    // leaves the count at before and returns false.
    if (relations.size() == before)
        return false;
    m_item.SetRelations(relations);
    Refresh();
    return true;
}

bool COrgRelationsPane::VoiceMessage(int selectedRow) {
    const QString folder = AttachmentsFolder();
    // A selected attachment opens even when read-only; otherwise a new voice message is made.
    if (selectedRow >= 0 && selectedRow < GetRowCount()) {
        const COrgRelation& row = m_rows.at(selectedRow);
        if (row.kind == OrgRelationFile && OrgIsAttachment(folder, row.target))
            return OrgDesktop().OpenUrl(OrgAttachmentPath(folder, row.target));
    }
    if (m_readOnly)
        return false;
    const QString soundTemplate = SoundTemplatePath();
    if (soundTemplate.isEmpty() || !QFileInfo(soundTemplate).isFile()) {
        OrgDesktop().MessageBox(kOrgRelationsNoSoundTemplate);
        return false;
    }
    QString path;
    // The template is stored as a new attachment titled "Voice message", and the stored file is
    // opened, not the template.
    if (!StoreAndAttach(soundTemplate, kOrgVoiceMessageTitle, &path))
        return false;
    return OrgDesktop().OpenUrl(path);
}

bool COrgRelationsPane::RunCommand(const QString& command, const QList<int>& rows) {
    // Open and convert act only on the first selected row, remove on all of them; an unknown
    // command returns false.
    if (command == kOrgRelationsCmdOpen)
        return !rows.isEmpty() && Open(rows.first());
    if (command == kOrgRelationsCmdRemove)
        return Remove(rows);
    if (command == kOrgRelationsCmdConvert)
        return !rows.isEmpty() && ConvertToStatic(rows.first());
    return false;
}

bool COrgRelationsPane::Open(int row) {
    if (row < 0 || row >= GetRowCount())
        return false;
    const COrgRelation& relation = m_rows.at(row);
    // An attachment opens by its full path in the attachments folder, and any other file target
    // opens as written.
    if (relation.kind == OrgRelationFile) {
        const QString folder = AttachmentsFolder();
        return OrgDesktop().OpenUrl(OrgIsAttachment(folder, relation.target)
                                        ? OrgAttachmentPath(folder, relation.target)
                                        : relation.target);
    }
    // Every other kind, back-links and similar rows included, opens as an item GUID in the main
    // window's editor, after a locked check that the item still exists.
    COrgMainWindow* window = OrgMainWindow();
    if (!window)
        return false;
    {
        COrgDocument* doc = Doc();
        std::lock_guard guard(doc->Lock());
        if (!doc->FindItemByGuid(relation.target)) {
            OrgDiag(QStringLiteral("relations: the linked item no longer exists: ") + relation.target);
            return false;
        }
    }
    window->OpenItemEditor(relation.target);
    return true;
}

bool COrgRelationsPane::Remove(const QList<int>& rows) {
    if (m_readOnly)
        return false;
    bool autoRow = false;
    QList<int> doomed;
    for (int row : rows) {
        if (IsStaticRow(row))
            doomed.append(row);
        else if (row >= 0 && row < GetRowCount())
            autoRow = true;
    }
    // The message appears once however many computed rows were selected, and the static ones are
    // still removed; the result reports only whether any were.
    if (autoRow)
        OrgDesktop().MessageBox(kOrgRelationsAutoNotRemovable);
    if (doomed.isEmpty())
        return false;
    // Sorted and deduplicated, then removed from the highest index down so earlier removals do not
    // shift later ones: rows {3, 1, 3} become {1, 3}, and index 3 goes before index 1.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    COrgRelationList relations = m_item.GetRelations();
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
        relations.removeAt(*it);
    m_item.SetRelations(relations);
    Refresh();
    return true;
}

bool COrgRelationsPane::ConvertToStatic(int row) {
    if (m_readOnly || row < 0 || row >= GetRowCount())
        return false;
    // A reference into m_rows: its target and title are copied into the new relation before
    // AppendStatic, whose Refresh replaces m_rows.
    const COrgRelation& autoRow = m_rows.at(row);
    // Only back-link and similar rows convert; the result is a kind-1 relation to the same item,
    // and the computed row is not removed here.
    if (autoRow.kind != OrgRelationBackLink && autoRow.kind != OrgRelationSimilar)
        return false;
    COrgRelation relation;
    relation.kind = OrgRelationItem;
    relation.target = autoRow.target;
    relation.title = autoRow.title;
    AppendStatic(relation);
    return true;
}
