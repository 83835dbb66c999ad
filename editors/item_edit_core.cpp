/*
 * Backs an item editor: it holds a working copy of the item, answers what the window shows (first
 * folders, keywords text, caption, read-only reason, image path) and runs the item menu's
 * commands. Tick paces a periodic refresh that fires only after the keywords changed. Save
 * validates, applies only the changed title, folders and keywords to the copy, then under the
 * document's lock adds it, overwrites the stored item, or re-adds it when it vanished, before the
 * desktop is told and the change published.
 */
#include "editors/item_edit_core.h"

#include "base/paths.h"
#include "base/trace.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "store/undo_log.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

QStringList OrgParseKeywords(const QString& text) {
    QStringList keywords;
    // Pieces are trimmed and empty ones dropped: " a, ,b " gives "a" and "b", and an empty text
    // gives an empty list.
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QString keyword = piece.trimmed();
        if (!keyword.isEmpty())
            keywords << keyword;
    }
    return keywords;
}

COrgItemEditCore::COrgItemEditCore(const COrgItem& item, bool newItem, const QString& preselectedFolder,
                                   COrgDocument* doc)
    : m_item(item), m_doc(doc), m_new(newItem), m_preselected(preselectedFolder) {}

COrgDocument* COrgItemEditCore::Doc() const {
    return OrgDocOrCurrent(m_doc);
}

QStringList COrgItemEditCore::InitialFolders() const {
    // A new item opens in the folder preselected by the caller, else in its own folders, else in
    // the root; an existing item always shows its stored folders.
    if (m_new) {
        if (!m_preselected.isEmpty())
            return {m_preselected};
        return m_item.GetFolders().isEmpty() ? QStringList{kOrgRootPath} : m_item.GetFolders();
    }
    return m_item.GetFolders();
}

QString COrgItemEditCore::KeywordsText() const {
    return m_item.GetKeywords().join(QLatin1Char(','));
}

QString COrgItemEditCore::ReadOnlyReason() const {
    // A subscribed item is reported before a read-only document, so that reason wins when both
    // hold.
    if (m_item.IsSubscribed())
        return kOrgEditSubscribedReason;
    if (const COrgDocument* doc = Doc(); doc && doc->IsReadOnly())
        return kOrgEditReadOnlyDocReason;
    return QString();
}

QString COrgItemEditCore::Caption(const QString& base) const {
    QString caption = base;
    if (m_new)
        caption += kOrgEditNewSuffix;
    if (IsReadOnly())
        caption += kOrgEditReadOnlySuffix;
    return caption;
}

QString COrgItemEditCore::ItemMenuTip() const {
    return m_new ? kOrgEditItemMenuTip + kOrgEditItemMenuNewTip : kOrgEditItemMenuTip;
}

bool COrgItemEditCore::Tick() {
    ++m_ticks;
    // Returns true at most once per kOrgEditSimilarEveryTicks ticks and only when the
    // keyword-changed flag is set; the flag is cleared so the next true needs another change.
    if (m_ticks % kOrgEditSimilarEveryTicks != 0 || !m_keywordsChanged)
        return false;
    m_keywordsChanged = false;
    return true;
}

QString COrgItemEditCore::ImagePath() const {
    const QString stored = m_item.Vars().GetString(kOrgImageVar);
    // An empty or absolute path is returned as stored; a relative one also stays as stored when
    // the database has no main file path.
    if (stored.isEmpty() || QFileInfo(stored).isAbsolute())
        return stored;
    // A relative name travels with the database: it is read from the database's folder.
    const QString mainFile = Doc() ? Doc()->GetMainFilePath() : QString();
    if (mainFile.isEmpty())
        return stored;
    return QFileInfo(mainFile).dir().filePath(stored);
}

void COrgItemEditCore::SetImageFile(const QString& path) {
    m_item.Vars().SetString(kOrgImageVar, path);
}

bool COrgItemEditCore::ClearImage() {
    // Only a Yes answer removes the image variable; any other answer leaves it and returns false.
    if (OrgDesktop().MessageBox(kOrgImageClearQuestion, QString(), EOrgMsgButtons::YesNo,
                                EOrgMsgIcon::Question) != OrgIdYes)
        return false;
    m_item.Vars().Remove(kOrgImageVar);
    return true;
}

QList<SOrgMenuChoice> COrgItemEditCore::ItemMenu() {
    return {
        {QStringLiteral("Copy"), {}}, {QStringLiteral("Remove"), {}}, {QStringLiteral("Locate item"), {}}};
}

bool COrgItemEditCore::ItemStillStored() const {
    COrgDocument* doc = Doc();
    std::lock_guard guard(doc->Lock());
    return doc->FindItemByGuid(m_item.GetGuid()) != nullptr;
}

bool COrgItemEditCore::RunItemCommand(int command) {
    // New items and items without a GUID have nothing stored to copy, remove or locate.
    if (m_new || m_item.GetGuid().isEmpty())
        return false;
    const QStringList guids{m_item.GetGuid()};
    switch (command) {
    case ItemCopy: {
        const QString text = OrgItemLinksText(guids, Doc());
        if (text.isEmpty())
            return false;
        OrgDesktop().SetClipboardText(text);
        return true;
    }
    case ItemRemove: {
        if (IsReadOnly())
            return false;
        if (OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to delete selected items?"),
                                    QString(), EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question) != OrgIdOk)
            return false;
        const COrgMainWindow* window = OrgMainWindow();
        // Removal runs in the main window's current folder, falling back to the root when there is
        // no window or no folder.
        QString folder = window ? window->CurrentFolderPath() : QString();
        if (folder.isEmpty())
            folder = kOrgRootPath;
        return OrgOperationItems(guids, OrgOpRemove, folder, QString(), OrgOpFlagRefresh, Doc());
    }
    case ItemLocate:
        if (COrgMainWindow* window = OrgMainWindow()) {
            window->LocateItem(m_item.GetGuid());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool COrgItemEditCore::Save(const QString& title, const QStringList& folders, const QString& keywordsText) {
    // Checks run in this order, and each failure returns before anything on the item changes.
    if (IsReadOnly())
        return false;
    if (title.isEmpty()) {
        OrgDesktop().MessageBox(kOrgEditNoTitle);
        return false;
    }
    if (folders.isEmpty()) {
        OrgDesktop().MessageBox(kOrgEditNoFolder);
        return false;
    }
    // Only what changed is set, so that an editor closed with OK and no change leaves the item,
    // its modified time and the activity log as they were.
    if (m_item.GetTitle() != title)
        m_item.SetTitle(title);
    if (m_item.GetFolders() != folders)
        m_item.SetFolders(folders);
    const QStringList keywords = OrgParseKeywords(keywordsText);
    if (m_item.GetKeywords() != keywords)
        m_item.SetKeywords(keywords);

    COrgDocument* doc = Doc();
    bool lost = false;
    bool changed = true;
    {
        std::lock_guard guard(doc->Lock());
        if (m_new) {
            if (m_item.GetGuid().isEmpty())
                m_item.CreateGuid();
            m_item.SetIndex(doc->AddItem(m_item).GetIndex());
        } else if (COrgItem* stored = doc->FindItemByGuid(m_item.GetGuid())) {
            // The copy takes the stored modified time, so a difference in that stamp alone does
            // not count as a change.
            COrgItem candidate = m_item;
            candidate.SetModified(stored->GetModified());
            changed = candidate != *stored;
            if (changed) {
                // Variables change without stamping the item; the save stamps it once.
                m_item.Touch();
                OrgUndoLog().Record({*stored}, OrgUndoModify);
                // The stored item's index is kept across the overwrite, since the working copy's
                // index may be stale.
                const int index = stored->GetIndex();
                *stored = m_item;
                stored->SetIndex(index);
            }
        } else {
            // The item was removed from the document while being edited: it is added again, and
            // the user is told after the lock is released.
            lost = true;
            m_item.SetIndex(doc->AddItem(m_item).GetIndex());
        }
    }
    if (lost)
        OrgDesktop().MessageBox(kOrgEditLostItem);
    // changed stays true for new and re-added items, so those are always published.
    if (changed)
        OrgPublishChange(SOrgChange::Items({m_item.GetGuid()}), doc);
    OrgTrace(QStringLiteral("item saved from its editor: ") + m_item.GetTitle().left(80));
    return true;
}
