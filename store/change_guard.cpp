/*
 * Decides whether a change may go ahead. With no document it is allowed, a read-only database
 * refuses everything, and otherwise the first subscribed item among the GUIDs refuses it;
 * OrgRefuseChange shows that refusal as a warning.
 */
#include "store/change_guard.h"

#include "platform/desktop.h"
#include "store/document.h"

#include <mutex>

QString OrgChangeRefusal(const QStringList& guids, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    if (!doc)
        return QString();
    if (doc->IsReadOnly())
        return kOrgRefuseReadOnlyDatabase;
    // The lock is held across the loop so items cannot move between lookups, and the mutex is
    // recursive, so FindItemByGuid locking it again does not deadlock.
    std::lock_guard guard(doc->Lock());
    for (const QString& guid : guids)
        if (const COrgItem* item = doc->FindItemByGuid(guid); item && item->IsSubscribed())
            return kOrgRefuseSubscribedItems;
    return QString();
}

bool OrgRefuseChange(const QStringList& guids, COrgDocument* doc) {
    const QString reason = OrgChangeRefusal(guids, doc);
    if (reason.isEmpty())
        return false;
    OrgDesktop().MessageBox(reason, QString(), EOrgMsgButtons::Ok, EOrgMsgIcon::Warning);
    return true;
}

bool OrgIsSubscribedItem(const QString& guid, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    if (!doc)
        return false;
    std::lock_guard guard(doc->Lock());
    const COrgItem* item = doc->FindItemByGuid(guid);
    return item && item->IsSubscribed();
}
