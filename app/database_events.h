#pragma once
// What the desktop program does when the open database changes hands: the reminders recompute
// their state, and the subscriptions are read from a database that was opened (and their items
// brought in) and written into it just before it is saved.

#include <QString>

// One event of the database lifecycle: "opened", "saving" or "closing".
void OrgHandleDatabaseEvent(const QString& event);
// Makes OrgHandleDatabaseEvent hear the lifecycle; false removes it again.
void OrgInstallDatabaseEventHandlers(bool install = true);
