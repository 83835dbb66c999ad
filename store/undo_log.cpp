/*
 * Keeps the undo entries for the whole process behind one mutex and writes an entry back into a
 * document on undo. Undo copies the entry's items under the lock, restores them without the lock
 * through OrgRestoreItems, and erases the entry only when the restore succeeds. Restoring
 * overwrites or re-adds each item by GUID and makes each of its folder paths exist, then publishes
 * one tree change.
 */
#include "store/undo_log.h"

#include "base/trace.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"

QString OrgUndoKindName(int kind) {
    switch (kind) {
    case OrgUndoDelete:
        return QStringLiteral("Delete");
    case OrgUndoRemove:
        return QStringLiteral("Remove");
    case OrgUndoModify:
        return QStringLiteral("Modify");
    default:
        return QStringLiteral("None");
    }
}

COrgUndoLog& OrgUndoLog() {
    // The function-local static is created on first use, and one instance serves the whole run.
    static COrgUndoLog log;
    return log;
}

int COrgUndoLog::Record(std::vector<COrgItem> items, int kind) {
    std::lock_guard guard(m_lock);
    m_entries.push_back({kind, std::move(items)});
    // The returned position is an index into the log. It shifts down by one when an earlier entry
    // is undone and erased.
    return static_cast<int>(m_entries.size()) - 1;
}

void COrgUndoLog::DropIfLast(int position) {
    std::lock_guard guard(m_lock);
    // Only the newest entry can be dropped. When another Record has come after, this position is
    // no longer last and the log stays unchanged.
    if (position >= 0 && position == static_cast<int>(m_entries.size()) - 1)
        m_entries.pop_back();
}

bool COrgUndoLog::Undo(int position, COrgDocument* doc, bool refresh) {
    std::vector<COrgItem> items;
    {
        std::lock_guard guard(m_lock);
        if (position < 0 || position >= static_cast<int>(m_entries.size())) {
            OrgDesktop().Beep();
            return false;
        }
        // The items are copied rather than referenced, because the vector may change once the lock
        // is released.
        items = m_entries[static_cast<size_t>(position)].items;
    }
    // The log is not held while the database changes: restoring may record nothing itself, but
    // a window refreshed meanwhile may read the log.
    if (!OrgRestoreItems(items, doc, refresh))
        return false;
    std::lock_guard guard(m_lock);
    // The bounds are checked again because the log may have shrunk while it was unlocked.
    if (position < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + position);
    return true;
}

int COrgUndoLog::GetCount() const {
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_entries.size());
}

QString COrgUndoLog::Describe(int position) const {
    std::lock_guard guard(m_lock);
    if (position < 0 || position >= static_cast<int>(m_entries.size()))
        return QString();
    const COrgUndoEntry& entry = m_entries[static_cast<size_t>(position)];
    QString text = OrgUndoKindName(entry.kind) + QLatin1Char(' ') + QString::number(entry.items.size()) +
                   QStringLiteral(" items (");
    // Titles stop being added once the text passes 220 characters, and the text is then cut. For
    // example, 230 characters become the first 220 plus "..." and ")".
    for (size_t i = 0; i < entry.items.size() && text.size() <= 220; ++i) {
        if (i)
            text += QStringLiteral(", ");
        text += QLatin1Char('"') + entry.items[i].GetTitle() + QLatin1Char('"');
    }
    if (text.size() > 220)
        text = text.left(220) + QStringLiteral("...");
    return text + QLatin1Char(')');
}

QStringList COrgUndoLog::DescribeAll() const {
    QStringList lines;
    // Each Describe call takes the lock on its own, and the count is read again on every round.
    for (int i = 0; i < GetCount(); ++i)
        lines << Describe(i);
    return lines;
}

void COrgUndoLog::Clear() {
    std::lock_guard guard(m_lock);
    m_entries.clear();
}

bool OrgMakeFolderPathExist(const QString& path, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    COrgFolder* folder = doc->Tree().GetRoot();
    // The path is split on backslashes with empty parts dropped, so "\A\\B" walks A then B, and an
    // empty path leaves the root.
    for (const QString& title : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        COrgFolder* child = COrgFolderTree::FindChild(folder, title);
        if (!child) {
            // Only titles that must be created are checked. Folders made before a rejected title
            // remain in the tree.
            if (!OrgIsValidFolderTitle(title)) {
                OrgDesktop().MessageBox(QStringLiteral("#349sdhj3, Unacceptable folder name"));
                return false;
            }
            child = doc->Tree().FindOrCreateChild(folder, title);
        }
        folder = child;
    }
    return true;
}

bool OrgRestoreItems(const std::vector<COrgItem>& items, COrgDocument* docArg, bool refresh) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    // The document lock is held across every overwrite, every folder creation and the change
    // notice.
    std::lock_guard guard(doc->Lock());
    bool ok = true;
    for (const COrgItem& copy : items) {
        if (copy.GetGuid().isEmpty()) {
            // An item without a GUID is skipped and traced, and it does not make the result false.
            OrgTrace(QStringLiteral("error #8a12jf8a6"));
            continue;
        }
        int index = -1;
        if (COrgItem* existing = doc->FindItemByGuid(copy.GetGuid(), &index)) {
            // An entry that is itself the stored item is not assigned onto itself.
            if (existing != &copy) {
                *existing = copy;
                // The assignment brings over the copy's index, so the slot found by FindItemByGuid
                // is set back.
                existing->SetIndex(index);
            }
        } else {
            doc->AddItem(copy);
        }
        // An item that outlived its folder (it was filed elsewhere too) gets the folder back as
        // well: a restored item must never sit in a folder the tree does not have.
        for (const QString& path : copy.GetFolders())
            if (!OrgMakeFolderPathExist(path, doc))
                ok = false;
    }
    // Folders may have been made again for the restored items.
    OrgPublishChange(SOrgChange::Tree(refresh), doc);
    return ok;
}
