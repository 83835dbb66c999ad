/*
 * Builds what the properties dialog shows for a folder or an item, and applies OK for a folder.
 * Every read of the tree happens under the document lock. Accept takes the lock twice and releases
 * it around the rename operation, so the folder pointer from the first block is never used after
 * the rename. The second block looks the folder up again by its possibly new path before it stores
 * the colour in the folder's variables. The tree change is published only after the lock has been
 * released again.
 */
#include "editors/item_properties.h"

#include "base/date_text.h"
#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/folder_tree.h"
#include "store/item_operations.h"
#include "store/item_types.h"

#include <mutex>

namespace {
// An invalid date and a date that formats to empty text both show the same fixed invalid-date
// text.
QString DateText(const COrgDateTime& date) {
    if (!date.IsValid())
        return kOrgPropertiesInvalidDate;
    const QString text = OrgFormatDate(date, true, true);
    return text.isEmpty() ? kOrgPropertiesInvalidDate : text;
}

SOrgPropertiesFields FolderFields(const COrgFolder& folder, const COrgFolderTree& tree) {
    SOrgPropertiesFields fields;
    fields.found = true;
    fields.isFolder = true;
    fields.guid = folder.GetGuid();
    fields.title = folder.GetTitle();
    // Only the root has no parent, so only the root's title is shown as not editable.
    fields.titleEditable = folder.GetParent() != nullptr;
    fields.type = QStringLiteral("Folder");
    fields.fullPath = tree.GetPath(&folder);
    fields.created = DateText(folder.GetCreated());
    fields.modified = DateText(folder.GetModified());
    fields.variables = folder.Vars().Dump(true);
    fields.color = OrgFolderColorOf(folder);
    return fields;
}
} // namespace

SOrgPropertiesFields OrgFolderPropertiesFields(const QString& path, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // An empty path names the root; a path that finds nothing gives default fields with found
    // false.
    const COrgFolder* folder = doc->Tree().FindByPath(path.isEmpty() ? kOrgRootPath : path);
    return folder ? FolderFields(*folder, doc->Tree()) : SOrgPropertiesFields{};
}

SOrgPropertiesFields OrgPropertiesFields(const QString& guid, COrgDocument* docArg) {
    SOrgPropertiesFields fields;
    if (guid.isEmpty())
        return fields;
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // A GUID is tried as a folder first, so a folder wins if an item had the same GUID.
    if (const COrgFolder* folder = doc->Tree().FindByGuid(guid))
        return FolderFields(*folder, doc->Tree());
    if (const COrgItem* item = doc->FindItemByGuid(guid)) {
        fields.found = true;
        fields.guid = item->GetGuid();
        fields.title = item->GetTitle();
        fields.type = OrgItemTypeDisplayName(item->GetType());
        // An item type with no display name shows the undefined type's name instead.
        if (fields.type.isEmpty())
            fields.type = OrgItemTypeDisplayName(OrgItemUndefined);
        // For example, an item filed in "A" and "B" shows "A;B".
        fields.fullPath = item->GetFolders().join(QLatin1Char(';'));
        fields.created = DateText(item->GetCreated());
        fields.modified = DateText(item->GetModified());
        fields.variables = item->Vars().Dump(true);
    }
    return fields;
}

bool OrgFolderPropertiesAccept(const QString& folderPath, const QString& titleArg,
                               const SOrgFolderColor& color, COrgDocument* docArg, QString* newPath) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    if (!doc) {
        OrgDesktop().MessageBox(kOrgPropertiesInternalError);
        return false;
    }
    // Path, title and root flag are copied out of the locked block so that nothing needs the
    // folder pointer once the lock is released.
    QString path;
    QString oldTitle;
    bool isRoot = false;
    {
        std::lock_guard guard(doc->Lock());
        const COrgFolder* folder = doc->Tree().FindByPath(folderPath);
        if (!folder) {
            OrgDesktop().MessageBox(kOrgPropertiesFolderMissing);
            return false;
        }
        path = doc->Tree().GetPath(folder);
        oldTitle = folder->GetTitle();
        isRoot = folder->GetParent() == nullptr;
    }
    // The title is trimmed before it is compared, so " Work " against a stored "Work" is no change
    // and no rename happens.
    const QString title = titleArg.trimmed();
    if (title != oldTitle) {
        if (isRoot) {
            OrgDesktop().MessageBox(kOrgPropertiesRootRename);
            return false;
        }
        // Checked here as well: a title with a backslash would otherwise read as another parent.
        if (!OrgIsValidFolderTitle(title)) {
            OrgDesktop().MessageBox(kOrgPropertiesBadName);
            return false;
        }
        const QString parent = OrgFolderPathParent(path);
        // A parent path that comes back empty is replaced by the root path before the child path
        // is built from it.
        const QString renamed = OrgFolderPathChild(parent.isEmpty() ? kOrgRootPath : parent, title);
        // The rename runs without the lock held; when it fails, the dialog stays open and the
        // colour is not stored.
        if (!OrgOperationFolderRename(path, renamed, OrgOpFlagRefresh, doc))
            return false;
        path = renamed;
    }
    bool colorChanged = false;
    {
        std::lock_guard guard(doc->Lock());
        // The folder is looked up again under a fresh lock, because the rename may have changed
        // the tree.
        COrgFolder* folder = doc->Tree().FindByPath(path);
        if (!folder) {
            OrgDesktop().MessageBox(kOrgPropertiesFolderMissing);
            return false;
        }
        const SOrgFolderColor before = OrgFolderColorOf(*folder);
        const bool hadVars = folder->Vars().Find(kOrgFolderColorOnVar) != nullptr;
        // A colour that is off is not changed by a different rgb. A colour that is on and whose on
        // variable was never stored is written even when the colour read back already matches.
        if (before.on != color.on || (color.on && before.rgb != color.rgb) || (!hadVars && color.on)) {
            // When this refuses the change, nothing is stored and the dialog stays open.
            if (OrgRefuseChange({}, doc))
                return false;
            folder->Vars().SetInt64(kOrgFolderColorOnVar, color.on ? 1 : 0);
            // Only the low 24 bits of rgb are kept.
            folder->Vars().SetInt64(kOrgFolderColorVar, color.rgb & 0xFFFFFFu);
            folder->Touch();
            colorChanged = true;
        }
        // The path is read again so that newPath gets the tree's own form of it.
        path = doc->Tree().GetPath(folder);
    }
    if (colorChanged)
        OrgPublishChange(SOrgChange::Tree(), doc);
    if (newPath)
        *newPath = path;
    return true;
}
