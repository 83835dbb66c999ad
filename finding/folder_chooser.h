#pragma once
// The entries of the one-folder chooser of the search tool and the SmartBox: the root first, then
// every folder depth-first, each indented by one blank per level below the root.

#include <QString>
#include <vector>

class COrgDocument;

struct SOrgFolderChoice {
    QString text; // as the drop-down shows it
    QString path; // the folder's path ("\\" for the root)
    bool operator==(const SOrgFolderChoice&) const = default;
};

std::vector<SOrgFolderChoice> OrgFolderChoices(COrgDocument* doc = nullptr);

// The entry of a folder path (letter case aside), or -1.
int OrgFindFolderChoice(const std::vector<SOrgFolderChoice>& choices, const QString& path);
