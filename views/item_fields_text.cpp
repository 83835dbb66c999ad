/*
 * Lists an item's named fields as caption and value pairs, rendering each available column through
 * the same cell code the lists use and keeping only the columns whose text is not empty.
 */
#include "views/item_fields_text.h"

#include "store/document.h"
#include "views/columns.h"
#include "views/list_cells.h"

QList<QPair<QString, QString>> OrgItemFieldsForText(const COrgItem& item, COrgDocument* doc) {
    // An item in no folder takes its columns from the root folder.
    const QString folder = item.GetFolders().isEmpty() ? QStringLiteral("\\") : item.GetFolders().first();
    const SOrgListCellOptions options = OrgListCellOptionsFromSettings();
    QList<QPair<QString, QString>> fields;
    for (const COrgColumnDef& column : OrgColumnsGetAvailable(folder, item.GetType(), doc)) {
        // The title heads the item's text already.
        if (column.IsFor(QStringLiteral("org_title")))
            continue;
        const QString value = OrgListCell(item, column.variable, options).text;
        if (!value.isEmpty())
            fields.append({column.Caption(), value});
    }
    return fields;
}
