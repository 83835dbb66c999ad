/*
 * Opens item editors and property dialogs. OrgCreateItemEditor picks the editor class from the
 * item's type. The two editing entry points build an item, either a copy of a stored one or a
 * fresh one, and run that editor modally. The property functions build their fields from a GUID or
 * a folder path and show a message instead of a dialog when nothing is found.
 */
#include "editors/ui/item_editors.h"

#include "editors/item_properties.h"
#include "editors/ui/contact_editor.h"
#include "editors/ui/item_properties_dialog.h"
#include "editors/ui/note_editor.h"
#include "editors/ui/task_editor.h"
#include "editors/ui/todo_editor.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/item_types.h"
#include "store/new_item.h"

#include <mutex>
#include <optional>

std::unique_ptr<COrgItemEditDlg> OrgCreateItemEditor(const COrgItem& item, bool newItem,
                                                     const QString& folder, QWidget* parent,
                                                     COrgDocument* doc) {
    // Any type other than task, to-do or contact, unknown types included, opens the note editor.
    switch (item.GetType()) {
    case OrgItemTask:
        return std::make_unique<COrgEditTask>(item, newItem, folder, parent, doc);
    case OrgItemToDo:
        return std::make_unique<COrgEditToDo>(item, newItem, folder, parent, doc);
    case OrgItemContact:
        return std::make_unique<COrgEditContact>(item, newItem, folder, parent, doc);
    default:
        return std::make_unique<COrgEditNote>(item, newItem, folder, parent, doc);
    }
}

bool OrgEditItem(QWidget* parent, const QString& guid, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::optional<COrgItem> copy;
    {
        // The item is copied while the document lock is held; the editor then works on that copy
        // after the lock is released, so the modal dialog never runs under the lock.
        std::lock_guard guard(doc->Lock());
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            copy = *item;
    }
    // An unknown GUID opens nothing and returns false.
    if (!copy)
        return false;
    // An existing item is passed with newItem false and no folder.
    std::unique_ptr<COrgItemEditDlg> editor = OrgCreateItemEditor(*copy, false, QString(), parent, docArg);
    return editor->exec() == QDialog::Accepted;
}

QString OrgEditNewItem(QWidget* parent, int type, const QString& folder, const COrgDateTime* start,
                       bool temporary, COrgDocument* doc) {
    COrgItem item = OrgMakeNewItem(type, folder, QString(), start);
    // The temporary flag applies only to tasks; for any other type the argument has no effect.
    if (temporary && type == OrgItemTask)
        item.SetFlag(kOrgFlagTemporaryTask, true);
    std::unique_ptr<COrgItemEditDlg> editor = OrgCreateItemEditor(item, true, folder, parent, doc);
    // Returns the saved item's GUID, or an empty string on Cancel.
    return editor->exec() == QDialog::Accepted ? editor->SavedGuid() : QString();
}

bool OrgShowPropertiesDialog(QWidget* parent, const QString& guid, COrgDocument* doc) {
    COrgItemPropertiesDlg dialog(OrgPropertiesFields(guid, doc), parent, doc);
    // When the item's fields cannot be found, an error message is shown instead of the dialog.
    if (!dialog.IsFound()) {
        OrgDesktop().MessageBox(kOrgPropertiesInternalError);
        return false;
    }
    return dialog.exec() == QDialog::Accepted;
}

bool OrgShowFolderPropertiesDialog(QWidget* parent, const QString& path, QString* newPath,
                                   COrgDocument* doc) {
    COrgItemPropertiesDlg dialog(OrgFolderPropertiesFields(path, doc), parent, doc);
    if (!dialog.IsFound()) {
        OrgDesktop().MessageBox(kOrgPropertiesFolderMissing);
        return false;
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // newPath is written only on OK and only when it is not null.
    if (accepted && newPath)
        *newPath = dialog.FolderPath();
    return accepted;
}
