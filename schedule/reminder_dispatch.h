#pragma once
// From the timer to the reminder windows. The main window calls OrgCheckReminders with a reason
// and the windows it can make; the reasons go to the one-window-per-task dispatcher and to the
// grouped one, and only the one chosen by the option "group reminders" acts. The windows
// implement the small interfaces below and are found through the registry.

#include "base/geometry.h"
#include "store/change_notice.h"

#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

class COrgDocument;
class COrgItem;

// Reasons: a database was opened, the timer's 45-second check, the database is closing (or the
// program ends), and the tray's "Minimize all reminders".
inline const QString kOrgReminderOpened = QStringLiteral("opened");
inline const QString kOrgReminderTimer = QStringLiteral("timer");
inline const QString kOrgReminderClosing = QStringLiteral("closing");
inline const QString kOrgReminderMinimize = QStringLiteral("minimize");

// One open reminder window of a task.
class COrgReminderWindow {
public:
    virtual ~COrgReminderWindow() = default;
    // Where the window is on the screen (the next window is placed from it).
    virtual SOrgRect WindowRect() const = 0;
    // Closes the window as its close box does (which postpones a task that does not repeat by 15
    // minutes). The window must unregister itself before this returns.
    virtual void CloseWindow() = 0;
    virtual void MinimizeWindow() = 0;
    // A check found the task still due: back on top of other windows, without taking the focus
    // (a minimized window stays minimized).
    virtual void RaiseWindow() = 0;
    // The task changed and is still due: show it as it is now.
    virtual void RefreshWindow(const COrgItem& task) = 0;
    // The task went away or is no longer due: the window goes without changing it. It must
    // unregister itself before this returns.
    virtual void DropWindow() = 0;
};

// The windows the desktop program makes for reminders: one per task, or the one grouped window.
class COrgReminderWindows {
public:
    virtual ~COrgReminderWindows() = default;
    // Creates a window for a due task, places it (OrgPlaceReminderWindow, from the rectangle of
    // the most recently registered window when there is one) and shows it on top without taking
    // the focus. The dispatcher registers it. Null when no window could be made.
    virtual COrgReminderWindow* CreateReminderWindow(const COrgItem& task,
                                                     const std::optional<SOrgRect>& previous) = 0;
    // "opened": make the grouped window (hidden) unless it exists; it refreshes itself from then on.
    virtual void EnsureGroupedWindow() = 0;
    // "closing": empty the grouped window's list.
    virtual void ClearGroupedList() = 0;
    // "minimize": the grouped window out of the way (it stays minimized while it refreshes).
    virtual void MinimizeGroupedWindow() = 0;
    // Tasks changed (all when `all`): a grouped window that lists one of them refreshes at once.
    virtual void RefreshGroupedWindow(const QStringList& changed, bool all) = 0;
};

// Whether reminders are grouped: the option, read on first use and kept for the whole run (a
// change takes effect after a restart).
bool OrgIsReminderGroupingOn();
// Tests: forget the answer so the next call reads the option again.
void OrgResetReminderGroupingForTests();

// The main window's entry point; windows null when none can be made (before the main window
// exists), which still closes and minimizes the open ones.
void OrgCheckReminders(const QString& reason, COrgReminderWindows* windows, COrgDocument* doc = nullptr);
// The per-task dispatcher (does nothing while grouping is on): "timer" opens a window for each
// due task that has none, in the due order, and raises the windows of the others; "closing"
// closes every window (at most 1000 close requests); "minimize" minimizes them. Holds the
// registry's lock for its whole run.
void OrgSingleReminderDispatch(const QString& reason, COrgReminderWindows* windows,
                               COrgDocument* doc = nullptr);
// The grouped dispatcher (does nothing while grouping is off): "opened" makes the window,
// "closing" empties it, "minimize" minimizes it; the window refreshes itself on its own timer.
void OrgGroupedReminderDispatch(const QString& reason, COrgReminderWindows* windows);

// A change notice of the open database. A per-task window of a changed task shows it anew while
// it is still due, and goes without touching it when the task was deleted or is no longer due
// (completed, dismissed or postponed elsewhere, its reminder turned off or moved later). With
// grouping on, the grouped window is told instead.
void OrgReminderTasksChanged(const SOrgChange& change, COrgReminderWindows* windows,
                             COrgDocument* doc = nullptr);

// The registry of open per-task windows: (GUID, window) pairs in the order they were opened.
// GUIDs are matched without regard to letter case.
std::recursive_mutex& OrgReminderRegistryLock();
COrgReminderWindow* OrgFindReminderWindow(const QString& guid);
// Appends the pair unless the GUID already has a window (then false).
bool OrgRegisterReminderWindow(const QString& guid, COrgReminderWindow* window);
void OrgUnregisterReminderWindow(COrgReminderWindow* window);
// The task GUID of a window; empty when it is not registered.
QString OrgReminderWindowGuid(const COrgReminderWindow* window);
int OrgReminderWindowCount();
// The most recently registered window, or null.
COrgReminderWindow* OrgLastReminderWindow();

// Where a new per-task window goes, keeping its size. The first one sits 5 pixels inside the
// top-right corner of the work area; each next one 30 pixels left of and 40 below the previous
// one, back at the top when it would run past the bottom. When the previous window is not wholly
// inside the work area, the new one keeps its own (template) position.
SOrgRect OrgPlaceReminderWindow(const std::optional<SOrgRect>& previous, const SOrgRect& workArea,
                                const SOrgRect& window);
