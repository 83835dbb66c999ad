#pragma once
// The one test every change of the database passes first: a database opened read only takes no
// change at all, and an item brought in by a subscription is the other database's to change (the
// next refresh would silently put the old copy back). Windows disable what they can; whatever
// still reaches the store is refused here, with a message.

#include <QString>
#include <QStringList>

class COrgDocument;

inline const QString kOrgRefuseReadOnlyDatabase =
    QStringLiteral("This database is open read only: nothing in it can be changed.");
inline const QString kOrgRefuseSubscribedItems =
    QStringLiteral("\"Subscribed\" item, readonly.\r\nIt belongs to another database: change it there.");

// Why a change of the database (no items named) or of the given items is refused; empty when it
// is allowed. GUIDs that name no item are no reason to refuse.
QString OrgChangeRefusal(const QStringList& guids = {}, COrgDocument* doc = nullptr);
// The same, and the reason shown to the user. True when the change is refused.
bool OrgRefuseChange(const QStringList& guids = {}, COrgDocument* doc = nullptr);
// Whether the item with this GUID came from a subscription.
bool OrgIsSubscribedItem(const QString& guid, COrgDocument* doc = nullptr);
