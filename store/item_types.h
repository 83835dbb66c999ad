#pragma once
// Item types, their display and short names, and the names of the contact fields.

#include <QString>
#include <QStringList>

enum EOrgItemType {
    OrgItemUndefined = 0,
    OrgItemTask = 1,
    OrgItemToDo = 2,
    OrgItemNote = 3,
    OrgItemContact = 4
};

// "Task", "ToDo", "Note", "Contact", "Undefined"; the empty text for other codes.
QString OrgItemTypeDisplayName(int type);
// "task", "todo", "note", "contact"; the empty text for other codes.
QString OrgItemTypeShortName(int type);

// "First name", "Middle name", "Last name", "Nick", "Company".
const QStringList& OrgContactNameFields();
// The 17 fields of an address group: "Title", "Street address", ... "Jabber".
const QStringList& OrgContactGroupFields();
// "[Personal] " and "[Business] ".
const QStringList& OrgContactGroupPrefixes();
// Every contact field name: the name fields, then each group's fields with its prefix.
const QStringList& OrgContactFieldNames();
