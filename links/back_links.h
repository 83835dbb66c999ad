#pragma once
// Back-links: the items of a database that link to a given item, shown in its relations pane
// as computed rows of kind 3.

#include "store/relation.h"

class COrgDocument;

// One kind-3 row (the linking item's GUID and title) for every kind-1 relation, of any item of
// doc (null: the current database), whose target is guid (letter case ignored). Holds the
// database's lock while it scans.
COrgRelationList OrgFindBackLinks(const QString& guid, COrgDocument* doc = nullptr);
