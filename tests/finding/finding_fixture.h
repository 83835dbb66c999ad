#pragma once
// Small databases for the finding tests: items made in one line each, their folders made too.

#include "store/document.h"
#include "store/folder_tree.h"
#include "support/item_builder.h"

// Adds a copy of item, first making its folders in the tree, where scoped searches look for them.
inline QString OrgTestAddItem(COrgDocument& doc, const COrgItem& item) {
    for (const QString& folder : item.GetFolders())
        doc.Tree().FindOrCreatePath(folder);
    return doc.AddItem(item).GetGuid();
}

inline QByteArray OrgTestRtf(const char* text) {
    return QByteArray("{\\rtf1\\ansi ") + text + "}";
}
