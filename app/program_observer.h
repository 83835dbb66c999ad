#pragma once
// The desktop program's observer of the core. When the open database changes hands, the
// subscriptions are read from it (and their items brought in) and written into it just before it
// is saved, and the reminders start over. Change notices are for the windows: the main window
// installs an observer of its own, derived from this one, that also refreshes its views.

#include "store/change_notice.h"

class COrgReminderWindows;

class COrgProgramObserver : public COrgChangeObserver {
public:
    // Nothing shows items before the main window exists.
    void OnChange(const SOrgChange&, COrgDocument*) override {}
    void OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) override;

protected:
    // The windows reminders open in; none before the main window exists.
    virtual COrgReminderWindows* ReminderWindows() { return nullptr; }
};
