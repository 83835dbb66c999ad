#pragma once
// The sweep that deletes finished tasks marked "A&uto remove" (the temporary-task bit of the
// flags word), run by the main window's timer every 30 minutes.

#include "base/date_time.h"

#include <QStringList>

class COrgDocument;

// How long after its end a marked task is kept: 5 minutes.
inline constexpr qint64 kOrgAutoRemoveGraceSeconds = 300;

// GUIDs, in store order, of the marked tasks whose end plus the grace lies before now. The caller
// holds the document's lock (or owns the document alone). A repeating task counts from its
// stored, first end.
QStringList OrgSelectExpiredTemporaryTasks(const COrgDocument& doc, const COrgDateTime& now);

// The whole sweep with the clock's time: selects under the lock, traces "cleaing, will be
// removed:" and the title for each, and deletes them all in one item operation (one undo step).
// Returns how many were removed; the caller refreshes the views.
int OrgRemoveExpiredTemporaryTasks(COrgDocument* doc = nullptr);
