/*
 * Lists the items that point at one item through item relations, as back-link rows holding the
 * pointing item's GUID and title. The GUID match ignores case. The document lock is held for the
 * whole scan.
 */
#include "links/back_links.h"

#include "store/document.h"

#include <mutex>

COrgRelationList OrgFindBackLinks(const QString& guid, COrgDocument* docArg) {
    COrgRelationList rows;
    if (guid.isEmpty())
        return rows;
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // An item with two relations to the same target yields two rows; an empty guid returns before
    // locking.
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        for (const COrgRelation& relation : item.GetRelations()) {
            if (relation.kind != OrgRelationItem || relation.target.compare(guid, Qt::CaseInsensitive) != 0)
                continue;
            COrgRelation row;
            row.kind = OrgRelationBackLink;
            row.target = item.GetGuid();
            row.title = item.GetTitle();
            rows.append(row);
        }
    }
    return rows;
}
