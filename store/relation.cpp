/*
 * Converts an item's static relations to and from the table text of table_codec. Each written row
 * has seven fields: kind, target, title, comment and three empty ones.
 */
#include "store/relation.h"

#include "store/table_codec.h"

QString OrgEncodeRelations(const COrgRelationList& relations) {
    COrgStringTable table;
    for (const COrgRelation& relation : relations) {
        // Computed kinds (back-links and similar items) are dropped here, as is the score field.
        if (relation.kind != OrgRelationItem && relation.kind != OrgRelationFile)
            continue;
        table.append({QString::number(relation.kind), relation.target,
                      relation.title.isEmpty() ? QStringLiteral("no title") : relation.title,
                      relation.comment, QString(), QString(), QString()});
    }
    return OrgEncodeTable(table);
}

COrgRelationList OrgDecodeRelations(const QString& text) {
    COrgRelationList relations;
    // An empty text would decode to one row of one field, which the size check would skip anyway;
    // this returns the empty list directly.
    if (text.isEmpty())
        return relations;
    for (const QStringList& row : OrgDecodeTable(text)) {
        // Six fields are required even though only four are read. Rows written by
        // OrgEncodeRelations carry seven.
        if (row.size() < 6)
            continue;
        bool ok = false;
        const int kind = row[0].toInt(&ok, 10);
        if (!ok)
            break;
        COrgRelation relation;
        relation.kind = kind;
        relation.target = row[1];
        relation.title = row[2];
        relation.comment = row[3];
        relations.append(relation);
    }
    return relations;
}
