/*
 * Builds the folder-variable names for an item type, reads visible columns and user fields by
 * walking from a resolved folder up through its parents, and writes either list back to that one
 * folder. Each read and write holds the document's recursive lock for its whole walk or store.
 * ResolveFolder turns a path into a folder; its null result makes the getters fall back (defaults
 * for visible columns, an empty list for user fields) and the savers return false. Available
 * columns are the built-ins with the user fields merged in through OrgColumnListAdd.
 */
#include "views/columns.h"

#include "platform/desktop.h"
#include "store/document.h"
#include "store/item_types.h"
#include "views/list_columns_default.h"

#include <mutex>

namespace {
// Null without a document or with an empty path; the loops below then never start.
COrgFolder* ResolveFolder(COrgDocument* doc, const QString& folderPath) {
    if (!doc || folderPath.isEmpty())
        return nullptr;
    return doc->Tree().FindByPath(folderPath);
}

// Takes the header first, while COrgColumnDef takes the variable before the header, so the list
// below reads header, variable, width.
COrgColumnDef BuiltIn(const QString& header, const QString& variable, int width) {
    return COrgColumnDef(variable, header, width);
}
} // namespace

// An item type without a short name gives the empty text, which every getter and saver here treats
// as nothing to read or store; a type whose short name is "task" gives
// "org_user_visible_columns_for_task".
QString OrgColumnsVisibleVarName(int itemType) {
    const QString type = OrgItemTypeShortName(itemType);
    return type.isEmpty() ? QString() : QStringLiteral("org_user_visible_columns_for_") + type;
}

QString OrgColumnsUserDefinedVarName(int itemType) {
    const QString type = OrgItemTypeShortName(itemType);
    return type.isEmpty() ? QString() : QStringLiteral("org_user_defined_columns_for_") + type;
}

// For example, title "Work" with direct false gives "inherited from 'Work'".
QString OrgColumnsOriginText(const QString& folderTitle, bool direct) {
    return (direct ? QStringLiteral("directly in '") : QStringLiteral("inherited from '")) + folderTitle +
           QLatin1Char('\'');
}

// Seven common columns come first, Title at width 200 and the rest at 100; a task adds four, a
// to-do three, a contact one per contact field name, with that name as both header and variable.
// The to-do "Deadline" reads the same variable, org_taskend, as the task "Task end".
COrgColumnList OrgColumnsBuiltIn(int itemType) {
    COrgColumnList list = {
        BuiltIn(QStringLiteral("Title"), QStringLiteral("org_title"), 200),
        BuiltIn(QStringLiteral("GUID"), QStringLiteral("org_guid"), 100),
        BuiltIn(QStringLiteral("Created"), QStringLiteral("org_created"), 100),
        BuiltIn(QStringLiteral("Modified"), QStringLiteral("org_modified"), 100),
        BuiltIn(QStringLiteral("Keywords"), QStringLiteral("org_keywords"), 100),
        BuiltIn(QStringLiteral("Item type"), QStringLiteral("org_item_type"), 100),
        BuiltIn(QStringLiteral("Folders"), QStringLiteral("org_folders"), 100),
    };
    switch (itemType) {
    case OrgItemTask:
        list.push_back(BuiltIn(QStringLiteral("Task start"), QStringLiteral("org_taskstart"), 100));
        list.push_back(BuiltIn(QStringLiteral("Task end"), QStringLiteral("org_taskend"), 100));
        list.push_back(BuiltIn(QStringLiteral("Completion"), QStringLiteral("org_completion"), 100));
        list.push_back(BuiltIn(QStringLiteral("Priority"), QStringLiteral("org_priority"), 100));
        break;
    case OrgItemToDo:
        list.push_back(BuiltIn(QStringLiteral("Completion"), QStringLiteral("org_completion"), 100));
        list.push_back(BuiltIn(QStringLiteral("Priority"), QStringLiteral("org_priority"), 100));
        list.push_back(BuiltIn(QStringLiteral("Deadline"), QStringLiteral("org_taskend"), 100));
        break;
    case OrgItemContact:
        for (const QString& name : OrgContactFieldNames())
            list.push_back(BuiltIn(name, name, 100));
        break;
    default:
        break;
    }
    return list;
}

// A null document is replaced by OrgDocOrCurrent. The first folder on the way up whose text
// decodes to at least one column wins, and only the start folder is labelled "directly in".
// Defaults come back when there is no document, the type has no variable name, the path does not
// resolve, or no folder on the chain holds a readable list.
COrgColumnList OrgColumnsGetVisible(const QString& folderPath, int itemType, COrgDocument* doc) {
    doc = OrgDocOrCurrent(doc);
    const QString varName = OrgColumnsVisibleVarName(itemType);
    if (doc && !varName.isEmpty()) {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const COrgFolder* start = ResolveFolder(doc, folderPath);
        for (const COrgFolder* folder = start; folder; folder = folder->GetParent()) {
            // A stored text none of whose rows can be read would leave the list without a single
            // column; it counts as not stored.
            COrgColumnList stored = OrgDecodeColumns(
                folder->Vars().GetString(varName), OrgColumnsOriginText(folder->GetTitle(), folder == start));
            if (!stored.empty())
                return stored;
        }
    }
    return OrgListDefaultColumns(itemType);
}

COrgColumnList OrgColumnsGetUserDefined(const QString& folderPath, int itemType, COrgDocument* doc) {
    COrgColumnList result;
    doc = OrgDocOrCurrent(doc);
    const QString varName = OrgColumnsUserDefinedVarName(itemType);
    if (!doc || varName.isEmpty())
        return result;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const COrgFolder* start = ResolveFolder(doc, folderPath);
    // Unlike the visible columns, every folder up to the root contributes, nearest first, each
    // column passed to OrgColumnListAdd.
    for (const COrgFolder* folder = start; folder; folder = folder->GetParent()) {
        const QString origin = OrgColumnsOriginText(folder->GetTitle(), folder == start);
        for (const COrgColumnDef& column : OrgDecodeColumns(folder->Vars().GetString(varName), origin))
            OrgColumnListAdd(result, column);
    }
    return result;
}

COrgColumnList OrgColumnsGetAvailable(const QString& folderPath, int itemType, COrgDocument* doc) {
    // Built-ins go in first, so user fields are merged onto them rather than the other way round.
    COrgColumnList result = OrgColumnsBuiltIn(itemType);
    for (const COrgColumnDef& column : OrgColumnsGetUserDefined(folderPath, itemType, doc))
        OrgColumnListAdd(result, column);
    return result;
}

bool OrgColumnsSaveVisible(const QString& folderPath, int itemType, const COrgColumnList* columns,
                           COrgDocument* doc) {
    doc = OrgDocOrCurrent(doc);
    const QString varName = OrgColumnsVisibleVarName(itemType);
    if (!doc || varName.isEmpty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    COrgFolder* folder = ResolveFolder(doc, folderPath);
    if (!folder)
        return false;
    // A null pointer means reset: the folder's own variable is removed so its ancestors or the
    // defaults show through on the next read.
    if (columns)
        folder->Vars().SetString(varName, OrgEncodeColumns(*columns));
    else
        folder->Vars().Remove(varName);
    return true;
}

bool OrgColumnsSaveUserDefinedCols(const QString& folderPath, int itemType, const COrgColumnList& columns,
                                   COrgDocument* doc) {
    // Checked before the document is even looked up: a single column with user false anywhere in
    // the list shows the message and stores nothing.
    for (const COrgColumnDef& column : columns) {
        if (!column.user) {
            OrgDesktop().MessageBox(
                QStringLiteral("Internal (minor) error: OrgColumnsSaveUserDefinedCols() : "
                               "non-user columns were passed, aborting"));
            return false;
        }
    }
    doc = OrgDocOrCurrent(doc);
    const QString varName = OrgColumnsUserDefinedVarName(itemType);
    if (!doc || varName.isEmpty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    COrgFolder* folder = ResolveFolder(doc, folderPath);
    if (!folder)
        return false;
    // Replaces the folder's whole user-field text; fields inherited from ancestors are not touched
    // here.
    folder->Vars().SetString(varName, OrgEncodeColumns(columns));
    return true;
}

bool OrgColumnsIsReservedName(const QString& name) {
    // Matching is done on the lower-cased name, so "ORG_Title" and "Reminder_D_At" are both
    // reserved.
    const QString lower = name.toLower();
    if (lower.startsWith(QLatin1String("org_")))
        return true;
    static const QStringList reserved = {
        QStringLiteral("reminder_s_type"),         QStringLiteral("reminder_s_before_units"),
        QStringLiteral("reminder_n_before_count"), QStringLiteral("reminder_d_at"),
        QStringLiteral("task_repeating_n_active"), QStringLiteral("task_repeating_s_type"),
        QStringLiteral("task_repeating_n_count")};
    return reserved.contains(lower);
}
