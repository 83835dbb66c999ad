#include "app/program_observer.h"

#include "links/subscriptions.h"
#include "schedule/reminder_dispatch.h"
#include "store/document.h"

void COrgProgramObserver::OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) {
    switch (event) {
    case EOrgDatabaseEvent::Opened:
        // A table, its passwords and its last row count belong to the database they came from.
        OrgSubscriptions().Reset();
        OrgLoadSubscriptions(doc);
        OrgRefreshSubscriptions(doc);
        OrgCheckReminders(kOrgReminderOpened, ReminderWindows(), doc);
        break;
    case EOrgDatabaseEvent::Saving:
        OrgStoreSubscriptions(doc);
        break;
    case EOrgDatabaseEvent::Closing:
        OrgCheckReminders(kOrgReminderClosing, ReminderWindows(), doc);
        break;
    }
}
