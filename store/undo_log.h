#pragma once
// The activity log: copies of items taken before they were deleted, removed or changed, kept for
// the whole run (not per database) so that an action can be undone by writing the copies back.

#include "store/item.h"

#include <QList>
#include <mutex>
#include <vector>

class COrgDocument;

enum EOrgUndoKind { OrgUndoNone = 0, OrgUndoDelete = 1, OrgUndoRemove = 2, OrgUndoModify = 3 };

QString OrgUndoKindName(int kind);

struct COrgUndoEntry {
    int kind = OrgUndoNone;
    std::vector<COrgItem> items;
};

class COrgUndoLog {
public:
    // Appends an entry (oldest first) and returns its position.
    int Record(std::vector<COrgItem> items, int kind);
    // Restores the entry into doc (null: the current database) and drops it; beeps and returns
    // false for a position outside the log. A failed restore keeps the entry.
    bool Undo(int position, COrgDocument* doc = nullptr, bool refresh = true);
    // Drops the newest entry when it is the one at position (an operation that changed nothing).
    void DropIfLast(int position);

    int GetCount() const;
    // "Delete 3 items ("a", "b", "c")", cut at 220 characters.
    QString Describe(int position) const;
    QStringList DescribeAll() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<COrgUndoEntry> m_entries;
};

COrgUndoLog& OrgUndoLog();

// Writes item copies back: existing items are overwritten, missing ones re-created with their
// folders. False when a folder could not be made (its name is unacceptable).
bool OrgRestoreItems(const std::vector<COrgItem>& items, COrgDocument* doc, bool refresh);
// Makes every folder of a path exist below the root; an empty path is the root. Shows
// "#349sdhj3, Unacceptable folder name" and returns false for a name that cannot be a folder.
bool OrgMakeFolderPathExist(const QString& path, COrgDocument* doc);
