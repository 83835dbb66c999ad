#pragma once
// Which columns a list shows and which user fields items may carry, per folder and item type,
// inherited down the folder tree. Both live in folder variables; a folder that stores nothing
// takes what its nearest ancestor stores (visible columns) or what all its ancestors define
// (user fields). Every read and write holds the document lock; nothing is cached.

#include "views/column_def.h"

class COrgDocument;

// "org_user_visible_columns_for_" / "org_user_defined_columns_for_" + "task", "todo", "note" or
// "contact"; the empty text for other item types.
QString OrgColumnsVisibleVarName(int itemType);
QString OrgColumnsUserDefinedVarName(int itemType);

// "directly in '<title>'" for the folder asked about, "inherited from '<title>'" for an ancestor.
QString OrgColumnsOriginText(const QString& folderTitle, bool direct);

// The program's own columns of a type: those of every type, then the type's own ones.
COrgColumnList OrgColumnsBuiltIn(int itemType);

// The visible columns of a folder: the nearest list stored on the way up to the root, or the
// list's defaults when none is (or the folder path does not resolve).
COrgColumnList OrgColumnsGetVisible(const QString& folderPath, int itemType, COrgDocument* doc = nullptr);
// The user fields of a folder: every folder from it up to the root is read, nearest first; a field
// defined again further up replaces the nearer one in place. Empty for a path that does not resolve.
COrgColumnList OrgColumnsGetUserDefined(const QString& folderPath, int itemType, COrgDocument* doc = nullptr);
// The built-in columns followed by the user fields (a user field named like a built-in column
// takes its place).
COrgColumnList OrgColumnsGetAvailable(const QString& folderPath, int itemType, COrgDocument* doc = nullptr);

// Stores the visible columns in the folder; with no list, removes the folder's own list so that
// its ancestors (or the defaults) apply again. False when the folder or type does not resolve.
bool OrgColumnsSaveVisible(const QString& folderPath, int itemType, const COrgColumnList* columns,
                           COrgDocument* doc = nullptr);
// Stores the list as the folder's user fields. A list holding any built-in column is refused with
// a message and nothing is stored. False when nothing was stored.
bool OrgColumnsSaveUserDefinedCols(const QString& folderPath, int itemType, const COrgColumnList& columns,
                                   COrgDocument* doc = nullptr);

// Names a user field may not have: anything starting with "org_", and the variables of the
// repetition and reminder rules (letter case ignored).
bool OrgColumnsIsReservedName(const QString& name);
