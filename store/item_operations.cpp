/*
 * Carries out operations on a document's items and folders: deleting items, removing them from a
 * folder, moving, adding to a folder and copying them, and renaming, moving, deleting and creating
 * folders. Each public function resolves the document, holds its lock and asks OrgRefuseChange
 * first, then changes items or the folder tree and publishes a change notice. Item operations
 * record an undo snapshot before any change and drop it again when nothing changed. Items keep
 * their folders as path texts, so a folder rename or move rewrites those paths in every item
 * through RewriteItemFolders, and a folder deletion takes its items out through OrgOperationItems.
 */
#include "store/item_operations.h"

#include "base/trace.h"
#include "platform/desktop.h"
#include "platform/guid.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/undo_log.h"

#include <QSet>
#include <vector>

namespace {
const QString kRootPath = QStringLiteral("\\");

// The verb that the trace record opens with; an unknown code gives an empty word.
QString TraceWord(int code) {
    switch (code) {
    case OrgOpDelete:
        return QStringLiteral("delete");
    case OrgOpRemove:
        return QStringLiteral("remove from current folder");
    case OrgOpMove:
        return QStringLiteral("move");
    case OrgOpAdd:
        return QStringLiteral("add");
    case OrgOpCopy:
        return QStringLiteral("copy");
    default:
        return QString();
    }
}

// Delete and remove have undo kinds of their own; move, add, copy and any other code count as a
// modification.
int UndoKindFor(int code) {
    return code == OrgOpDelete ? OrgUndoDelete : code == OrgOpRemove ? OrgUndoRemove : OrgUndoModify;
}

QString CouldNotMoveText(const QString& title) {
    return QStringLiteral("could not move:") + title +
           QStringLiteral(
               "\r\n\r\nreason: item belongs to many folders, but currently you are not in one of them, "
               "but instead in a parent folder. This means I don't know from where to where should I move "
               "this item.\r\n\r\nsolution: go to the folder to which this item directly belongs, and from "
               "which you'd like to move it. I'm really sorry for displaying so long and complicated "
               "message, I really don't like doing this.\r\n\r\n");
}

// Finds the first entry that OrgFolderPathsEqual matches, which is not plain text equality;
// returns -1 when there is none.
int IndexOfPath(const QStringList& folders, const QString& path) {
    for (int i = 0; i < folders.size(); ++i)
        if (OrgFolderPathsEqual(folders[i], path))
            return i;
    return -1;
}

// Rewrites every item's folder entries at or below oldPrefix to lie under newPrefix.
void RewriteItemFolders(COrgDocument* doc, const QString& oldPath, const QString& newPath) {
    // Example: with from "\A" and to "\B", the entry "\A\x" is matched and becomes "\B" + "\x" =
    // "\B\x".
    const QString from = OrgNormalizeFolderPath(oldPath);
    const QString to = OrgNormalizeFolderPath(newPath);
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        COrgItem& item = doc->GetItemAt(i);
        QStringList folders = item.GetFolders();
        bool touched = false;
        for (QString& entry : folders) {
            if (OrgFolderPathIsAtOrBelow(entry, from)) {
                entry = to + entry.mid(from.size());
                touched = true;
            }
        }
        // Only items with a changed entry are written back.
        if (touched)
            item.SetFolders(folders);
    }
}

// Copies of the items the GUIDs name, as they are now (the undo snapshot).
std::vector<COrgItem> Snapshot(COrgDocument* doc, const QStringList& guids) {
    std::vector<COrgItem> copies;
    // GUIDs that name no item are skipped, so the snapshot may hold fewer items than there are
    // GUIDs.
    for (const QString& guid : guids)
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            copies.push_back(*item);
    return copies;
}
} // namespace

QStringList OrgItemsInFolder(const QString& folderPath, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    QStringList guids;
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        for (const QString& entry : item.GetFolders()) {
            // This matches the folder and every folder below it. The break lists an item once,
            // even when several of its entries match.
            if (OrgFolderPathIsAtOrBelow(entry, folderPath)) {
                guids << item.GetGuid();
                break;
            }
        }
    }
    return guids;
}

bool OrgOperationItems(const QStringList& guids, int code, const QString& source, const QString& target,
                       int flags, COrgDocument* docArg, QStringList* changedOut) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // A copy leaves its sources alone, so copying subscribed items is fine.
    if (OrgRefuseChange(code == OrgOpCopy ? QStringList() : guids, doc))
        return false;
    // The snapshot is taken before anything changes, so undo restores the items as they were. Its
    // position lets the entry be dropped again when nothing changes.
    const int undoPosition = OrgUndoLog().Record(Snapshot(doc, guids), UndoKindFor(code));

    QString record =
        TraceWord(code) + QStringLiteral(" operation\r\n") + QStringLiteral("\r\n src folder:") + source;
    // Delete and remove take no target, so the record names only the source.
    if (code != OrgOpDelete && code != OrgOpRemove)
        record += QStringLiteral("\r\ntarget folder:") + target;

    bool changed = false;
    std::vector<int> doomed;
    QSet<QString> seen;
    std::vector<COrgItem> copies;
    for (const QString& guid : guids) {
        int index = -1;
        COrgItem* item = doc->FindItemByGuid(guid, &index);
        // A repeated GUID is skipped, and GUIDs that differ only in letter case count as the same
        // item.
        if (!item || seen.contains(guid.toUpper())) {
            if (!item)
                OrgTrace(QStringLiteral("OrgOperationItems : Could not find an item"));
            continue;
        }
        seen.insert(guid.toUpper());
        record += QStringLiteral("\r\nitem title:") + item->GetTitle();
        QStringList folders = item->GetFolders();
        switch (code) {
        case OrgOpDelete:
            // Indexes are only collected here and removed together after the loop, so the indexes
            // found for later GUIDs still point at the right items.
            doomed.push_back(index);
            changed = true;
            break;
        case OrgOpRemove:
            // An item in a single folder is deleted outright, whatever folder source names.
            if (folders.size() == 1) {
                doomed.push_back(index);
                record += QStringLiteral(" removed completely\r\n");
            } else {
                int removed = 0;
                // Walking backwards lets removeAt drop an entry without shifting the entries still
                // to visit; at most 100 entries go. With OrgOpFlagBelow, entries for folders below
                // source are removed too.
                for (int i = folders.size() - 1; i >= 0 && removed < 100; --i) {
                    const bool match = (flags & OrgOpFlagBelow) ? OrgFolderPathIsAtOrBelow(folders[i], source)
                                                                : OrgFolderPathsEqual(folders[i], source);
                    if (match) {
                        folders.removeAt(i);
                        ++removed;
                    }
                }
                record += QStringLiteral(" removed from cur folder only\r\n");
                // When nothing matched, the item is left alone and does not count as a change.
                if (removed == 0)
                    break;
                // An item left with no folder is deleted.
                if (folders.isEmpty()) {
                    doomed.push_back(index);
                    record +=
                        QStringLiteral(" correction - now its folder list is empty, and so item is removed "
                                       "completely\r\n");
                } else {
                    item->SetFolders(folders);
                }
            }
            changed = true;
            break;
        case OrgOpMove: {
            // A single folder is replaced by target, whichever folder source names.
            if (folders.size() == 1) {
                folders[0] = target;
            } else {
                // With several folders, source must be one of them to tell which entry to change;
                // otherwise the item is skipped with a message.
                const int at = IndexOfPath(folders, source);
                if (at < 0) {
                    OrgDesktop().MessageBox(CouldNotMoveText(item->GetTitle()));
                    continue;
                }
                // When target is already listed, the source entry is dropped so that target is not
                // listed twice. Example: folders ["\A", "\B"] with source "\A" and target "\B"
                // give ["\B"].
                if (IndexOfPath(folders, target) >= 0)
                    folders.removeAt(at);
                else
                    folders[at] = target;
            }
            item->SetFolders(folders);
            changed = true;
            if (changedOut)
                *changedOut << item->GetGuid();
            break;
        }
        case OrgOpAdd:
            // Nothing is added for an empty target or one the item already has, yet the GUID still
            // goes to changedOut.
            if (!target.isEmpty() && IndexOfPath(folders, target) < 0) {
                folders << target;
                item->SetFolders(folders);
                changed = true;
            }
            if (changedOut)
                *changedOut << item->GetGuid();
            break;
        case OrgOpCopy: {
            // The copy gets its own GUID and creation time, so it becomes a new item beside the
            // original.
            COrgItem copy = *item;
            copy.CreateGuid();
            copy.SetCreated(COrgDateTime::Now());
            if (!(flags & OrgOpFlagKeepTitle))
                copy.SetTitle(QStringLiteral("Copy of ") + copy.GetTitle());
            // A copy whose folders already include target keeps all of them; otherwise it is filed
            // in target only.
            if (IndexOfPath(copy.GetFolders(), target) < 0)
                copy.SetFolders({target});
            copy.Touch();
            copies.push_back(std::move(copy));
            changed = true;
            break;
        }
        default:
            break;
        }
    }
    // Removals come before the copies are added, so the collected indexes still refer to the list
    // as it was during the loop.
    if (!doomed.empty())
        doc->RemoveItemsAt(doomed);
    for (const COrgItem& copy : copies) {
        doc->AddItem(copy);
        if (changedOut)
            *changedOut << copy.GetGuid();
    }
    // An operation that changed nothing leaves no entry to undo.
    if (!changed)
        OrgUndoLog().DropIfLast(undoPosition);
    // The notice names the GUIDs as they were asked for, including any that were skipped.
    if (changed)
        OrgPublishChange(SOrgChange::Items(guids, flags & OrgOpFlagRefresh), doc);
    OrgTrace(record);
    return changed;
}

bool OrgOperationFolderRename(const QString& oldPathArg, const QString& newPathArg, int flags,
                              COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    if (OrgRefuseChange({}, doc))
        return false;
    const QString oldPath = OrgNormalizeFolderPath(oldPathArg);
    QString newPath = OrgNormalizeFolderPath(newPathArg);
    // A rename changes only the last part of the path, so both paths must share a parent. Example:
    // "\Work\Old" and "\Work\New" share "\Work".
    if (!OrgFolderPathsEqual(OrgFolderPathParent(oldPath), OrgFolderPathParent(newPath))) {
        OrgDesktop().MessageBox(
            QStringLiteral("OrgOperationFolderRename :: OrgOperationFolderRename,different parents"));
        return false;
    }
    if (oldPath == kRootPath) {
        OrgDesktop().MessageBox(QStringLiteral("You can't rename the '' (root) folder"));
        return false;
    }
    if (newPath.isEmpty()) {
        OrgTrace(QStringLiteral("Can't rename folder to \"\""));
        return false;
    }
    // Makes the path absolute before it is looked up.
    if (!newPath.startsWith(QLatin1Char('\\')))
        newPath.prepend(QLatin1Char('\\'));
    COrgFolder* folder = doc->Tree().FindByPath(oldPath);
    if (!folder) {
        OrgDesktop().MessageBox(QStringLiteral("OrgOperationFolderRename :: src folder pointer not found."));
        return false;
    }
    const COrgFolder* existing = doc->Tree().FindByPath(newPath);
    // A change of letter case names the same folder: that is a rename, not a clash.
    if (existing && existing != folder) {
        OrgDesktop().MessageBox(
            QStringLiteral("folder with that name already exists. Please enter a different name"));
        return false;
    }
    // Only the last part of newPath becomes the folder's title; the tree then gives the path that
    // is written into items.
    const QString title = OrgFolderPathTitle(newPath);
    if (!OrgIsValidFolderTitle(title)) {
        OrgDesktop().MessageBox(QStringLiteral("Unacceptable folder name"));
        return false;
    }
    folder->SetTitle(title);
    folder->Touch();
    // Item entries are rewritten from the old path to the one the tree now gives for the renamed
    // folder.
    RewriteItemFolders(doc, oldPath, doc->Tree().GetPath(folder));
    OrgTrace(QStringLiteral("new title is:") + title);
    OrgPublishChange(SOrgChange::Tree(flags & OrgOpFlagRefresh), doc);
    // With the refresh flag, the main window, if there is one, shows the renamed folder.
    if (flags & OrgOpFlagRefresh)
        if (COrgMainWindow* window = OrgMainWindow())
            window->GoToFolder(doc->Tree().GetPath(folder));
    return true;
}

bool OrgOperationFolder(const QString& pathArg, int code, const QString& targetArg, int flags,
                        COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const QString path = OrgNormalizeFolderPath(pathArg);
    // Only move and delete are handled; any other code returns false before anything else is
    // checked.
    if (code != OrgOpMove && code != OrgOpDelete)
        return false;
    if (OrgRefuseChange({}, doc))
        return false;
    if (path == kRootPath || path.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("\\ (root) folder can't be moved/deleted or anything"));
        return false;
    }
    if (code == OrgOpMove) {
        const QString target = OrgNormalizeFolderPath(targetArg);
        if (OrgFolderPathsEqual(path, target)) {
            OrgDesktop().MessageBox(QStringLiteral("You can't move a folder to itself"));
            return false;
        }
        // A folder cannot go into itself or into one of its own subfolders, which would cut its
        // subtree off from the root.
        if (OrgFolderPathIsAtOrBelow(target, path)) {
            OrgDesktop().MessageBox(
                QStringLiteral("You can't move a parent folder to one of its subfolders"));
            return false;
        }
        COrgFolder* folder = doc->Tree().FindByPath(path);
        COrgFolder* targetFolder = doc->Tree().FindByPath(target);
        if (!folder || !targetFolder) {
            OrgTrace(QStringLiteral("moving folder: folder not found"));
            return false;
        }
        // The folder keeps its title under its new parent, so a folder of that name already there
        // refuses the move.
        const QString newPath = OrgFolderPathChild(doc->Tree().GetPath(targetFolder), folder->GetTitle());
        if (doc->Tree().FindByPath(newPath)) {
            OrgDesktop().MessageBox(QStringLiteral("Folder:") + newPath +
                                    QStringLiteral("\r\nalready exists."));
            return false;
        }
        COrgFolder* parent = folder->GetParent();
        // The old path is read before the folder is detached, because afterwards the tree would
        // give the new one.
        const QString oldPath = doc->Tree().GetPath(folder);
        // TakeChild detaches the folder with its subtree from its parent, and AppendChild hangs it
        // under the target.
        targetFolder->AppendChild(parent->TakeChild(parent->IndexOfChild(folder)));
        RewriteItemFolders(doc, oldPath, newPath);
        OrgPublishChange(SOrgChange::Tree(flags & OrgOpFlagRefresh), doc);
        return true;
    }

    COrgFolder* folder = doc->Tree().FindByPath(path);
    if (!folder) {
        OrgTrace(QStringLiteral("deleting folder: folder not found"));
        return false;
    }
    COrgFolder* parent = folder->GetParent();
    // A folder without a parent, or one not found among its parent's children, cannot be detached.
    const int at = parent ? parent->IndexOfChild(folder) : -1;
    if (at < 0) {
        OrgDesktop().MessageBox(QStringLiteral("node ptr not found"));
        return false;
    }
    const QString folderPath = doc->Tree().GetPath(folder);
    // The items are gathered by the folder's path before the folder leaves the tree.
    QStringList items = OrgItemsInFolder(folderPath, doc);
    // Subscribed items are filed by their subscription, which files them afresh at its next
    // refresh; they are no reason to refuse the folder's deletion.
    items.removeIf([doc](const QString& guid) { return OrgIsSubscribedItem(guid, doc); });
    // The folder is detached first. Then items filed in it or below it lose those entries, and any
    // item left with no folder is deleted.
    parent->TakeChild(at);
    if (!items.isEmpty())
        OrgOperationItems(items, OrgOpRemove, folderPath, QString(), flags | OrgOpFlagBelow, doc);
    OrgPublishChange(SOrgChange::Tree(flags & OrgOpFlagRefresh), doc);
    return true;
}

// Returns the new folder's path, or an empty text when the change is refused, the title is not
// valid, the parent is not found or a child with that title already exists.
QString OrgCreateFolderCommand(const QString& parentPath, const QString& title, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    if (OrgRefuseChange({}, doc))
        return QString();
    if (!OrgIsValidFolderTitle(title)) {
        OrgDesktop().MessageBox(QStringLiteral("Unacceptable folder name"));
        return QString();
    }
    COrgFolder* parent = doc->Tree().FindByPath(parentPath);
    if (!parent) {
        OrgDesktop().MessageBox(QStringLiteral("internal error #1at53a"));
        return QString();
    }
    if (COrgFolderTree::FindChild(parent, title)) {
        OrgDesktop().MessageBox(
            QStringLiteral("folder with that name already exists. Please enter a different name"));
        return QString();
    }
    // The clash was checked just above, so this creates the child; its path comes from the tree.
    return doc->Tree().GetPath(doc->Tree().FindOrCreateChild(parent, title));
}
