#pragma once
// A new item as the program makes it, whichever command asks for one (a menu, the SmartBox, the
// calendar, the agenda, a conversion): a fresh GUID, its type, title and folder, and for a task a
// start with an end a quarter of an hour later.

#include "store/item.h"

// A new task lasts this long unless the user says otherwise.
inline constexpr int kOrgNewTaskMinutes = 15;

// Starts the task at start, or a quarter of an hour from now (whole seconds) when none is given,
// and ends it a quarter of an hour later.
void OrgSetNewTaskTimes(COrgItem& task, const COrgDateTime* start = nullptr);
// A new item filed in folderPath (the root when empty).
COrgItem OrgMakeNewItem(int type, const QString& folderPath, const QString& title,
                        const COrgDateTime* start = nullptr);
