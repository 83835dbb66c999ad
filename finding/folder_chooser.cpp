/*
 * Builds the chooser entries from the document's folder tree under the document lock, with the
 * root entry always first; with no document only the root entry is returned. Each folder's path
 * and depth come from its parent's entry in a hash that fills during the walk. The lookup scans
 * the entries in order and the first match wins.
 */
#include "finding/folder_chooser.h"

#include "store/document.h"
#include "store/folder_path.h"

#include <QHash>
#include <mutex>

std::vector<SOrgFolderChoice> OrgFolderChoices(COrgDocument* doc) {
    std::vector<SOrgFolderChoice> choices = {{kOrgRootPath, kOrgRootPath}};
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return choices;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const COrgFolder* root = doc->Tree().GetRoot();
    // The walk visits parents before children, so each path extends one already made.
    QHash<const COrgFolder*, std::pair<QString, int>> placed;
    placed.insert(root, {QString(), 0});
    doc->Tree().Walk([&](COrgFolder* folder) {
        if (folder == root)
            return true;
        const auto parent = placed.value(folder->GetParent());
        // The root is stored with an empty path, so a top folder "Work" gets "\Work" at depth 1,
        // shown as " Work", and its child "A" gets "\Work\A" at depth 2.
        const QString path = parent.first + QLatin1Char('\\') + folder->GetTitle();
        const int depth = parent.second + 1;
        placed.insert(folder, {path, depth});
        choices.push_back({QString(depth, QLatin1Char(' ')) + folder->GetTitle(), path});
        return true;
    });
    return choices;
}

int OrgFindFolderChoice(const std::vector<SOrgFolderChoice>& choices, const QString& path) {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (OrgFolderPathsEqual(choices[i].path, path))
            return static_cast<int>(i);
    }
    return -1;
}
