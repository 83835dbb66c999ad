#pragma once
// Hears what the core publishes, for tests: every change notice and database event, in order.
// Installed for as long as it lives.

#include "store/change_notice.h"

#include <QList>
#include <vector>

class COrgChangeRecorder : public COrgChangeObserver {
public:
    COrgChangeRecorder() : m_previous(OrgSetChangeObserver(this)) {}
    ~COrgChangeRecorder() override { OrgSetChangeObserver(m_previous); }
    COrgChangeRecorder(const COrgChangeRecorder&) = delete;
    COrgChangeRecorder& operator=(const COrgChangeRecorder&) = delete;

    void OnChange(const SOrgChange& change, COrgDocument*) override { m_changes.push_back(change); }
    void OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument*) override { m_events << event; }

    // Notices that asked the windows to show them now; those among them that changed the tree.
    int Refreshes() const {
        int count = 0;
        for (const SOrgChange& change : m_changes)
            count += change.refresh;
        return count;
    }
    int TreeRefreshes() const {
        int count = 0;
        for (const SOrgChange& change : m_changes)
            count += change.refresh && change.tree;
        return count;
    }

    std::vector<SOrgChange> m_changes;
    QList<EOrgDatabaseEvent> m_events;

private:
    COrgChangeObserver* m_previous;
};
