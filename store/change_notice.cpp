/*
 * Keeps the single observer in an atomic pointer, so installing and publishing need no lock. Each
 * publish loads the pointer once and resolves a null document to the current one.
 */
#include "store/change_notice.h"

#include "store/document.h"

#include <atomic>

namespace {
std::atomic<COrgChangeObserver*> g_observer{nullptr};
} // namespace

COrgChangeObserver* OrgSetChangeObserver(COrgChangeObserver* observer) {
    return g_observer.exchange(observer);
}

COrgChangeObserver* OrgChangeObserver() {
    return g_observer.load();
}

void OrgPublishChange(const SOrgChange& change, COrgDocument* doc) {
    if (COrgChangeObserver* observer = g_observer.load())
        observer->OnChange(change, OrgDocOrCurrent(doc));
}

void OrgPublishDatabaseEvent(EOrgDatabaseEvent event, COrgDocument* doc) {
    if (COrgChangeObserver* observer = g_observer.load())
        observer->OnDatabaseEvent(event, OrgDocOrCurrent(doc));
}
