#include "app/database_events.h"

#include "links/subscriptions.h"
#include "schedule/reminder_dispatch.h"
#include "store/lifecycle.h"

void OrgHandleDatabaseEvent(const QString& event) {
    if (event == QLatin1String("opened")) {
        // A table, its passwords and its last row count belong to the database they came from.
        OrgSubscriptions().Reset();
        OrgLoadSubscriptions();
        OrgRefreshSubscriptions();
        OrgCheckReminders(kOrgReminderOpened);
    } else if (event == QLatin1String("saving")) {
        OrgStoreSubscriptions();
    } else if (event == QLatin1String("closing")) {
        OrgCheckReminders(kOrgReminderClosing);
    }
}

void OrgInstallDatabaseEventHandlers(bool install) {
    OrgSetDatabaseEventListener(install ? std::function<void(const QString&)>(OrgHandleDatabaseEvent)
                                        : nullptr);
}
