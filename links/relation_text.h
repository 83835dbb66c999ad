#pragma once
// How the relations pane shows a relation: its title (or "no title"), its comment in
// parentheses, and what kind of relation it is.

#include "store/relation.h"

inline const QString kOrgRelationNoTitle = QStringLiteral("no title");

// The title, or "no title", followed by " (" comment ")" when there is a comment.
QString OrgRelationTitleText(const COrgRelation& relation);
// The title text and the kind's suffix. A kind-2 relation is an attachment when its target
// names a file inside attachmentsFolder.
QString OrgRelationDisplayText(const COrgRelation& relation, const QString& attachmentsFolder);
