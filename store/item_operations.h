#pragma once
// The store-level operations behind every change of folder membership and of the folder tree:
// delete, remove from the current folder, move, add, copy; rename, move and delete a folder.
// Each takes the database's lock for its whole run and records an undo entry before it changes
// anything.

#include <QString>
#include <QStringList>

class COrgDocument;

enum EOrgOperation {
    OrgOpDelete = 1, // items deleted completely; a folder deleted
    OrgOpRemove = 2, // items removed from the source folder only
    OrgOpMove = 3,   // items or a folder moved to the target
    OrgOpAdd = 4,    // the target folder added to the items' folders
    OrgOpCopy = 5,   // items copied into the target folder
    OrgOpRename = 6, // folder rename (OrgOperationFolderRename)
};

enum EOrgOperationFlag {
    OrgOpFlagRefresh = 1,   // refresh the main window when something changed
    OrgOpFlagBelow = 2,     // removing a folder entry also removes entries below it
    OrgOpFlagKeepTitle = 4, // a copy keeps its title (no "Copy of ")
};

// Returns true when at least one item changed. changed receives the GUIDs of the items moved,
// added or created by a copy.
bool OrgOperationItems(const QStringList& guids, int code, const QString& sourceFolder,
                       const QString& targetFolder, int flags, COrgDocument* doc = nullptr,
                       QStringList* changed = nullptr);
bool OrgOperationFolderRename(const QString& oldPath, const QString& newPath, int flags,
                              COrgDocument* doc = nullptr);
bool OrgOperationFolder(const QString& path, int code, const QString& targetFolder, int flags,
                        COrgDocument* doc = nullptr);

// The GUIDs of the items filed in a folder or below it.
QStringList OrgItemsInFolder(const QString& folderPath, COrgDocument* doc = nullptr);

// The "New folder" command: a subfolder of parentPath. Shows "Unacceptable folder name",
// "internal error #1at53a" (no such parent) or the name-taken message; returns the new path or
// the empty text.
QString OrgCreateFolderCommand(const QString& parentPath, const QString& title, COrgDocument* doc = nullptr);
