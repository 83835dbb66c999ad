#pragma once
// The folder tree of one database: a root titled "\" that owns every folder. Items name their
// folders by path ("\Work\Projects"); the root's path is "\".

#include "store/folder.h"

#include <functional>

// The root folder's title and path.
inline const QString kOrgRootPath = QStringLiteral("\\");

// Valid: not empty, no "\" or "/", and not beginning with "{" (never mistaken for a GUID).
bool OrgIsValidFolderTitle(const QString& title);

class COrgFolderTree {
public:
    COrgFolderTree();
    COrgFolderTree(const COrgFolderTree& other);
    COrgFolderTree& operator=(const COrgFolderTree& other);
    COrgFolderTree(COrgFolderTree&&) noexcept = default;
    COrgFolderTree& operator=(COrgFolderTree&&) noexcept = default;

    COrgFolder* GetRoot() { return m_root.get(); }
    const COrgFolder* GetRoot() const { return m_root.get(); }
    // Destroys every folder and leaves a fresh root.
    void Clear();

    // Child by title, without regard to case; an empty title finds nothing.
    static COrgFolder* FindChild(const COrgFolder* folder, const QString& title);
    COrgFolder* FindByGuid(const QString& guid) const;
    QString GetPath(const COrgFolder* folder) const;
    // The folder at a path, or null (nothing is created).
    COrgFolder* FindByPath(const QString& path) const;

    // The existing child of that title or a new one (new GUID, times now); null for an invalid title.
    COrgFolder* FindOrCreateChild(COrgFolder* parent, const QString& title);
    // Walks the titles of a path from start (the root by default), creating what is missing.
    // Null when a step fails; created tells whether a folder was made.
    COrgFolder* FindOrCreatePath(const QString& path, COrgFolder* start = nullptr, bool* created = nullptr);
    // Appends a deep copy of folder (its children included) to parent and returns the copy.
    COrgFolder* AddChild(COrgFolder* parent, const COrgFolder& folder);

    // Depth-first, parents before children, in children order; the visitor returns false to stop.
    void Walk(const std::function<bool(COrgFolder*)>& visitor) const;

    void Serialize(COrgArchive& archive);

    bool operator==(const COrgFolderTree& other) const { return *m_root == *other.m_root; }

private:
    void EnsureRootTitle() const;

    std::unique_ptr<COrgFolder> m_root;
};
