#pragma once
// A relation of an item: a link to another item, a link to a file or web address, or an
// attachment kept in the database's "files" folder. Items store their own (static) relations
// in the string variable org_relations; back-links and similar items are computed, never stored.

#include <QList>
#include <QString>

enum EOrgRelationKind {
    OrgRelationItem = 1,     // link to another item
    OrgRelationFile = 2,     // link to a file or URL, or an attachment
    OrgRelationBackLink = 3, // computed: another item links here
    OrgRelationSimilar = 4,  // computed: a similar item
};

struct COrgRelation {
    int kind = OrgRelationItem;
    QString target; // GUID of the other item, or a path, URL or attachment file name
    QString title;
    QString comment;
    double score = 0.0; // similar items only, for ordering; never stored

    bool operator==(const COrgRelation& other) const {
        return kind == other.kind && target == other.target && title == other.title &&
               comment == other.comment;
    }
};

using COrgRelationList = QList<COrgRelation>;

// The stored text of an item's static relations (kinds 1 and 2 only).
QString OrgEncodeRelations(const COrgRelationList& relations);
// Rows with fewer than six fields are skipped; a row whose kind is not a number ends the
// decoding, keeping what was decoded before it.
COrgRelationList OrgDecodeRelations(const QString& text);
