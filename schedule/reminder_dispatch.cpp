/*
 * Sends reminder events either to one window per task or to a single grouped window, and keeps a
 * process-wide registry of the open per-task windows. The grouping option is read once and cached
 * under its own mutex; each entry point checks it first and returns when the other mode is active.
 * The registry is a vector in opening order, mirrored by a hash keyed on GUID, both guarded by one
 * recursive mutex. Being recursive, that mutex lets windows unregister from inside CloseWindow or
 * DropWindow on the same thread. Functions that need the document take the registry lock before
 * the document's lock.
 */
#include "schedule/reminder_dispatch.h"

#include "base/date_math.h"
#include "base/options.h"
#include "schedule/reminders.h"
#include "store/document.h"
#include "store/guid_key.h"

#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

namespace {
// The close loop is bounded: a window that fails to go away must not hang the exit.
constexpr int kMaxCloseRequests = 1000;

std::mutex g_groupingLock;
// Empty until the first OrgIsReminderGroupingOn call, then fixed until
// OrgResetReminderGroupingForTests clears it.
std::optional<bool> g_grouping;

std::recursive_mutex g_registryLock;
// In the order the windows were opened, and by GUID (letter case ignored) for the check, which
// looks up every due task.
std::vector<std::pair<QString, COrgReminderWindow*>> g_registry;
// Holds the same pairs as g_registry. Register and Unregister change both of them under the lock.
QHash<SOrgGuidKey, COrgReminderWindow*> g_byGuid;
} // namespace

bool OrgIsReminderGroupingOn() {
    std::lock_guard guard(g_groupingLock);
    if (!g_grouping)
        g_grouping = OrgGetOptions().GetBool(kOrgOptGroupReminders);
    return *g_grouping;
}

void OrgResetReminderGroupingForTests() {
    std::lock_guard guard(g_groupingLock);
    g_grouping.reset();
}

void OrgCheckReminders(const QString& reason, COrgReminderWindows* windows, COrgDocument* doc) {
    OrgSingleReminderDispatch(reason, windows, doc);
    OrgGroupedReminderDispatch(reason, windows);
}

void OrgSingleReminderDispatch(const QString& reason, COrgReminderWindows* windows, COrgDocument* docArg) {
    if (OrgIsReminderGroupingOn())
        return;
    std::lock_guard registryGuard(g_registryLock);
    if (reason == kOrgReminderTimer) {
        if (!windows)
            return;
        COrgDocument* doc = OrgDocOrCurrent(docArg);
        // The due items are pointers into the document: keep it locked while windows are made.
        std::lock_guard docGuard(doc->Lock());
        std::vector<COrgItem*> due;
        // Each window made in this pass is registered at once, so a task that appears again later
        // in due gets its window raised instead of a second one. Each new window is placed from
        // the window opened just before it.
        OrgCollectDueReminders(OrgNowWholeSeconds(), due, doc);
        for (COrgItem* task : due) {
            if (COrgReminderWindow* open = OrgFindReminderWindow(task->GetGuid())) {
                open->RaiseWindow();
                continue;
            }
            std::optional<SOrgRect> previous;
            if (COrgReminderWindow* last = OrgLastReminderWindow())
                previous = last->WindowRect();
            // A null window is not registered, so the next timer check tries that task again.
            if (COrgReminderWindow* window = windows->CreateReminderWindow(*task, previous))
                OrgRegisterReminderWindow(task->GetGuid(), window);
        }
    } else if (reason == kOrgReminderClosing) {
        // Each CloseWindow unregisters its window and so shortens the vector, and front() then
        // names the next one. A window that stays registered is simply asked again until the 1000
        // requests run out.
        for (int i = 0; i < kMaxCloseRequests && !g_registry.empty(); ++i)
            g_registry.front().second->CloseWindow();
    } else if (reason == kOrgReminderMinimize) {
        // A copy: minimizing must not depend on the list staying as it is.
        const auto windows = g_registry;
        for (const auto& entry : windows)
            entry.second->MinimizeWindow();
    }
}

void OrgGroupedReminderDispatch(const QString& reason, COrgReminderWindows* windows) {
    if (!OrgIsReminderGroupingOn() || !windows)
        return;
    if (reason == kOrgReminderOpened)
        windows->EnsureGroupedWindow();
    else if (reason == kOrgReminderClosing)
        windows->ClearGroupedList();
    else if (reason == kOrgReminderMinimize)
        windows->MinimizeGroupedWindow();
}

void OrgReminderTasksChanged(const SOrgChange& change, COrgReminderWindows* windows, COrgDocument* docArg) {
    if (OrgIsReminderGroupingOn()) {
        if (windows)
            windows->RefreshGroupedWindow(change.items, change.allItems);
        return;
    }
    std::lock_guard registryGuard(g_registryLock);
    // With no open window there is nothing to refresh or drop, so the document lock is never
    // taken.
    if (g_registry.empty())
        return;
    QSet<SOrgGuidKey> changed;
    for (const QString& guid : change.items)
        changed.insert(SOrgGuidKey{guid});
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard docGuard(doc->Lock());
    const COrgDateTime now = OrgNowWholeSeconds();
    // A copy: a window that goes takes itself out of the registry.
    const auto open = g_registry;
    for (const auto& [guid, window] : open) {
        // With allItems, every open window is checked; otherwise only windows whose GUID is in the
        // change.
        if (!change.allItems && !changed.contains(SOrgGuidKey{guid}))
            continue;
        const COrgItem* task = doc->FindItemByGuid(guid);
        // A task that is gone, or that is no longer due at this whole second, drops its window.
        if (task && OrgIsReminderDue(*task, now))
            window->RefreshWindow(*task);
        else
            window->DropWindow();
    }
}

std::recursive_mutex& OrgReminderRegistryLock() {
    return g_registryLock;
}

COrgReminderWindow* OrgFindReminderWindow(const QString& guid) {
    std::lock_guard guard(g_registryLock);
    return g_byGuid.value(SOrgGuidKey{guid}, nullptr);
}

bool OrgRegisterReminderWindow(const QString& guid, COrgReminderWindow* window) {
    std::lock_guard guard(g_registryLock);
    // A null window, or a GUID that is already registered in any letter case, is refused, which
    // keeps one window per task.
    if (!window || g_byGuid.contains(SOrgGuidKey{guid}))
        return false;
    g_registry.emplace_back(guid, window);
    g_byGuid.insert(SOrgGuidKey{guid}, window);
    return true;
}

void OrgUnregisterReminderWindow(COrgReminderWindow* window) {
    std::lock_guard guard(g_registryLock);
    // Searches by window pointer and removes the first matching pair; an unknown window is
    // ignored.
    for (auto it = g_registry.begin(); it != g_registry.end(); ++it) {
        if (it->second == window) {
            g_byGuid.remove(SOrgGuidKey{it->first});
            g_registry.erase(it);
            return;
        }
    }
}

QString OrgReminderWindowGuid(const COrgReminderWindow* window) {
    std::lock_guard guard(g_registryLock);
    for (const auto& entry : g_registry)
        if (entry.second == window)
            return entry.first;
    return QString();
}

int OrgReminderWindowCount() {
    std::lock_guard guard(g_registryLock);
    return static_cast<int>(g_registry.size());
}

COrgReminderWindow* OrgLastReminderWindow() {
    std::lock_guard guard(g_registryLock);
    return g_registry.empty() ? nullptr : g_registry.back().second;
}

// For a work area of 0,0 to 1920,1040 and a 300x200 window, the first window goes to left 1615,
// top 5, and the next to 1585, 45. When the next top would pass bottom minus height (845+40 = 885
// > 840), top goes back to the work area's top while left keeps stepping. The "inside" test checks
// the previous rectangle against 0 on the left and top and against the work area's right and
// bottom.
SOrgRect OrgPlaceReminderWindow(const std::optional<SOrgRect>& previous, const SOrgRect& workArea,
                                const SOrgRect& window) {
    const int width = window.Width();
    const int height = window.Height();
    int left = window.left;
    int top = window.top;
    if (!previous) {
        left = workArea.right - width - 5;
        top = workArea.top + 5;
    } else {
        const SOrgRect& p = *previous;
        const bool inside =
            p.left >= 0 && p.top >= 0 && p.right <= workArea.right && p.bottom <= workArea.bottom;
        if (inside) {
            left = p.left - 30;
            top = p.top + 40;
            if (top > workArea.bottom - height)
                top = workArea.top;
        }
    }
    return SOrgRect{left, top, left + width, top + height};
}
