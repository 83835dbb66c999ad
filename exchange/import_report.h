#pragma once
// What an import of another program's file did, for the message the user reads afterwards: how
// many items it added, updated or found unchanged, what it kept as text because the program has
// no field for it, and what it could not read at all.

#include <QString>
#include <QStringList>
#include <map>

struct SOrgImportReport {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    // Per kind of thing kept as text ("BDAY", "ATTENDEE", "RRULE:FREQ=MONTHLY;BYDAY=2TU"...), the
    // number of items that kept it.
    std::map<QString, int> kept;
    // What was not read, or read only in part ("line 12: not a property"). Bounded by the readers.
    QStringList problems;

    void Keep(const QString& what) { ++kept[what]; }
    int Imported() const { return added + updated + unchanged; }
    // The message: "3 contacts read: 2 added, 1 updated, 0 unchanged." then, when there is any,
    // what was kept as text and where, and the problems. Lines end in CR LF as the program's
    // other messages do. noun is plural ("contacts", "items").
    QString Text(const QString& noun, const QString& keptWhere) const;
};
