#pragma once
// How the core says what it changed. Every operation that changes items or folders publishes a
// notice: which items (by GUID), whether the folder tree changed, and whether the windows should
// show it now (the operations' "refresh" flag). The database's lifecycle goes the same way. One
// observer hears it all: the program installs it at start-up, and the main window refreshes from
// it. Without an observer nothing listens, which is what the command-line tool wants.

#include <QString>
#include <QStringList>

class COrgDocument;

struct SOrgChange {
    // Items added, changed or removed, by GUID. Empty together with `allItems` false: none.
    QStringList items;
    // Any item may have changed (a merge, an undo, an import, a database opened).
    bool allItems = false;
    // The folder tree changed (a folder made, renamed, moved or deleted).
    bool tree = false;
    // The windows should show the change now; without it they show it at their next refresh.
    bool refresh = true;
    // The visible columns or the user fields of a folder changed: whatever shows an item's
    // fields builds them anew.
    bool columns = false;

    static SOrgChange Items(const QStringList& guids, bool refresh = true) {
        return {guids, false, false, refresh};
    }
    static SOrgChange AllItems(bool refresh = true) { return {{}, true, false, refresh}; }
    static SOrgChange Tree(bool refresh = true) { return {{}, true, true, refresh}; }
    static SOrgChange Columns() { return {{}, true, false, true, true}; }
};

// The moments of a database's life that others act on: "opened" (views, reminders and
// subscriptions start over), "saving" (whatever lives outside the items is written into the
// document first), "closing".
enum class EOrgDatabaseEvent { Opened, Saving, Closing };

class COrgChangeObserver {
public:
    virtual ~COrgChangeObserver() = default;
    // doc is the document that changed; the open database or another one (an export, a merge
    // source, a command-line run).
    virtual void OnChange(const SOrgChange& change, COrgDocument* doc) = 0;
    virtual void OnDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) = 0;
};

// Installs the observer (not owned; null: nobody listens) and returns the one it replaces.
COrgChangeObserver* OrgSetChangeObserver(COrgChangeObserver* observer);
COrgChangeObserver* OrgChangeObserver();

// Tell the observer. doc null means the open database.
void OrgPublishChange(const SOrgChange& change, COrgDocument* doc = nullptr);
void OrgPublishDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc = nullptr);

// Installs an observer for the lifetime of the guard and puts the one before it back.
class COrgChangeObserverGuard {
public:
    explicit COrgChangeObserverGuard(COrgChangeObserver* observer)
        : m_previous(OrgSetChangeObserver(observer)) {}
    ~COrgChangeObserverGuard() { OrgSetChangeObserver(m_previous); }
    COrgChangeObserverGuard(const COrgChangeObserverGuard&) = delete;
    COrgChangeObserverGuard& operator=(const COrgChangeObserverGuard&) = delete;

private:
    COrgChangeObserver* m_previous;
};
