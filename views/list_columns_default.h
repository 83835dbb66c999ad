#pragma once
// The columns a list shows when no folder stores its own choice, and the fixed columns of the
// any-item list (search results, grouped reminders).

#include "views/column_def.h"

// The default visible columns of the list of one item type (task, to-do, note, contact); an
// empty list for other codes. Every column is built-in.
COrgColumnList OrgListDefaultColumns(int itemType);
// " " (no variable), "Item type", "Title", "Folders", "Created", "Modified", "Keywords".
COrgColumnList OrgAnyItemListColumns();
// The grouped reminder window's list: " " (no variable), "Completion %", "Priority %", "Title",
// "Start", "Folders", "Created", "Modified".
COrgColumnList OrgReminderListColumns();
