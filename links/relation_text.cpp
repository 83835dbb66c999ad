/*
 * Turns a relation into the text of its relations-pane row: OrgRelationTitleText gives the title
 * part, and OrgRelationDisplayText appends a suffix chosen by the relation's kind.
 */
#include "links/relation_text.h"

#include "links/attachments.h"

QString OrgRelationTitleText(const COrgRelation& relation) {
    QString text = relation.title.isEmpty() ? kOrgRelationNoTitle : relation.title;
    if (!relation.comment.isEmpty())
        text += QStringLiteral(" (") + relation.comment + QStringLiteral(")");
    return text;
}

QString OrgRelationDisplayText(const COrgRelation& relation, const QString& attachmentsFolder) {
    const QString text = OrgRelationTitleText(relation);
    switch (relation.kind) {
    case OrgRelationItem:
        return text + QStringLiteral(" [this item relation]");
    case OrgRelationBackLink:
        return text + QStringLiteral(" [back-link relation]");
    case OrgRelationSimilar:
        return text + QStringLiteral(" [similar to current item]");
    case OrgRelationFile:
        // Only file relations consult the attachments folder: a target inside it reads as an
        // attachment, and any other target, such as a URL or path, is spelled out.
        if (OrgIsAttachment(attachmentsFolder, relation.target))
            return text + QStringLiteral(" [attachment]");
        return text + QStringLiteral(" [URL or link to file: ") + relation.target + QStringLiteral("]");
    default:
        return text;
    }
}
