/*
 * Maps item type codes to their display and lowercase short names, and holds the contact field
 * names. Each name list is a function-local static, built on the first call and returned by
 * reference for the rest of the run.
 */
#include "store/item_types.h"

QString OrgItemTypeDisplayName(int type) {
    switch (type) {
    case OrgItemUndefined:
        return QStringLiteral("Undefined");
    case OrgItemTask:
        return QStringLiteral("Task");
    case OrgItemToDo:
        return QStringLiteral("ToDo");
    case OrgItemNote:
        return QStringLiteral("Note");
    case OrgItemContact:
        return QStringLiteral("Contact");
    default:
        return QString();
    }
}

// Unlike the display name, code 0 has no short name here and falls to the empty text, as unknown
// codes do.
QString OrgItemTypeShortName(int type) {
    switch (type) {
    case OrgItemTask:
        return QStringLiteral("task");
    case OrgItemToDo:
        return QStringLiteral("todo");
    case OrgItemNote:
        return QStringLiteral("note");
    case OrgItemContact:
        return QStringLiteral("contact");
    default:
        return QString();
    }
}

// C++ initialises a function-local static once, even when several threads make the first call
// together, so these references stay valid and never change.
const QStringList& OrgContactNameFields() {
    static const QStringList names = {QStringLiteral("First name"), QStringLiteral("Middle name"),
                                      QStringLiteral("Last name"), QStringLiteral("Nick"),
                                      QStringLiteral("Company")};
    return names;
}

const QStringList& OrgContactGroupFields() {
    static const QStringList fields = {QStringLiteral("Title"),        QStringLiteral("Street address"),
                                       QStringLiteral("City"),         QStringLiteral("State"),
                                       QStringLiteral("ZIP"),          QStringLiteral("Country"),
                                       QStringLiteral("E-mails"),      QStringLiteral("Mivvix"),
                                       QStringLiteral("Web"),          QStringLiteral("Phone"),
                                       QStringLiteral("Mobile phone"), QStringLiteral("Fax"),
                                       QStringLiteral("Skype"),        QStringLiteral("ICQ"),
                                       QStringLiteral("MSN"),          QStringLiteral("Yahoo"),
                                       QStringLiteral("Jabber")};
    return fields;
}

const QStringList& OrgContactGroupPrefixes() {
    static const QStringList prefixes = {QStringLiteral("[Personal] "), QStringLiteral("[Business] ")};
    return prefixes;
}

// Built once from the lists above: 5 name fields, then 17 fields for each of the 2 prefixes, 39
// names in all. All "[Personal] " names come before any "[Business] " name, from "[Personal]
// Title" to "[Business] Jabber".
const QStringList& OrgContactFieldNames() {
    static const QStringList all = [] {
        QStringList names = OrgContactNameFields();
        for (const QString& prefix : OrgContactGroupPrefixes())
            for (const QString& field : OrgContactGroupFields())
                names << prefix + field;
        return names;
    }();
    return all;
}
