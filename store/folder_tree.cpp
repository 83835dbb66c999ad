/*
 * Keeps the tree behind one owned root and finds folders by title, path or GUID. Titles match
 * without regard to case at each level. Paths are split at backslashes with empty parts skipped,
 * so "\Work\\x\" and "Work\x" reach the same folder. Copies deep-copy the root and everything
 * under it.
 */
#include "store/folder_tree.h"

#include "store/archive.h"

#include <vector>

bool OrgIsValidFolderTitle(const QString& title) {
    return !title.isEmpty() && !title.contains(QLatin1Char('\\')) && !title.contains(QLatin1Char('/')) &&
           !title.startsWith(QLatin1Char('{'));
}

COrgFolderTree::COrgFolderTree() {
    // Clear builds the root, so a constructed tree always has one, titled "\".
    Clear();
}

COrgFolderTree::COrgFolderTree(const COrgFolderTree& other)
    : m_root(std::make_unique<COrgFolder>(*other.m_root)) {}

COrgFolderTree& COrgFolderTree::operator=(const COrgFolderTree& other) {
    if (this != &other)
        m_root = std::make_unique<COrgFolder>(*other.m_root);
    return *this;
}

void COrgFolderTree::Clear() {
    m_root = std::make_unique<COrgFolder>();
    m_root->SetTitle(kOrgRootPath);
}

// The method is const yet sets the title: the tree's constness does not reach the folder the
// pointer owns.
void COrgFolderTree::EnsureRootTitle() const {
    // Some old files carry a root without a title.
    if (m_root->GetTitle().isEmpty())
        m_root->SetTitle(kOrgRootPath);
}

// Linear scan; the first match in child order wins.
COrgFolder* COrgFolderTree::FindChild(const COrgFolder* folder, const QString& title) {
    if (!folder || title.isEmpty())
        return nullptr;
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        COrgFolder* child = folder->GetChild(i);
        if (child->GetTitle().compare(title, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

COrgFolder* COrgFolderTree::FindByGuid(const QString& guid) const {
    if (guid.isEmpty())
        return nullptr; // a root read from an old file may have no GUID; nothing names it
    COrgFolder* found = nullptr;
    // Returning false stops the walk at the first folder, in Walk order, whose GUID equals guid.
    Walk([&](COrgFolder* folder) {
        if (folder->GetGuid() == guid) {
            found = folder;
            return false;
        }
        return true;
    });
    return found;
}

QString COrgFolderTree::GetPath(const COrgFolder* folder) const {
    EnsureRootTitle();
    if (!folder)
        return QString();
    QStringList titles;
    // The loop stops below the root, whose title is never joined. For "Projects" under "Work",
    // titles becomes [Work, Projects] and the result is "\Work\Projects"; for the root it is "\".
    for (const COrgFolder* f = folder; f && f->GetParent(); f = f->GetParent())
        titles.prepend(f->GetTitle());
    return kOrgRootPath + titles.join(QLatin1Char('\\'));
}

COrgFolder* COrgFolderTree::FindByPath(const QString& path) const {
    EnsureRootTitle();
    COrgFolder* folder = m_root.get();
    // A path with no titles, such as "" or "\", yields the root itself.
    for (const QString& title : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        folder = FindChild(folder, title);
        if (!folder)
            return nullptr;
    }
    return folder;
}

COrgFolder* COrgFolderTree::FindOrCreateChild(COrgFolder* parent, const QString& title) {
    if (!parent)
        return nullptr;
    // An existing child is found before the title is checked, so only new folders must pass
    // OrgIsValidFolderTitle.
    if (COrgFolder* existing = FindChild(parent, title))
        return existing;
    if (!OrgIsValidFolderTitle(title))
        return nullptr;
    auto folder = std::make_unique<COrgFolder>();
    folder->SetTitle(title);
    folder->CreateGuid();
    return parent->AppendChild(std::move(folder));
}

COrgFolder* COrgFolderTree::FindOrCreatePath(const QString& path, COrgFolder* start, bool* created) {
    EnsureRootTitle();
    if (created)
        *created = false;
    COrgFolder* folder = start ? start : m_root.get();
    for (const QString& title : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        COrgFolder* next = FindChild(folder, title);
        if (!next) {
            next = FindOrCreateChild(folder, title);
            // Folders made by earlier steps stay in the tree when a later step fails.
            if (!next)
                return nullptr;
            if (created)
                *created = true;
        }
        folder = next;
    }
    return folder;
}

COrgFolder* COrgFolderTree::AddChild(COrgFolder* parent, const COrgFolder& folder) {
    if (!parent)
        return nullptr;
    return parent->AppendChild(std::make_unique<COrgFolder>(folder));
}

void COrgFolderTree::Walk(const std::function<bool(COrgFolder*)>& visitor) const {
    // An explicit stack: a deep tree must not exhaust the call stack.
    std::vector<COrgFolder*> stack{m_root.get()};
    while (!stack.empty()) {
        COrgFolder* folder = stack.back();
        stack.pop_back();
        if (!visitor(folder))
            return;
        // Children are pushed last to first, so child 0 is popped next and the walk runs parents
        // first, in child order.
        for (int i = folder->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(folder->GetChild(i));
    }
}

void COrgFolderTree::Serialize(COrgArchive& ar) {
    // Reading goes into a fresh root that replaces the old one only once the read returns. A read
    // that throws therefore leaves the current tree in place.
    if (ar.IsLoading()) {
        auto root = std::make_unique<COrgFolder>(COrgForReading{});
        root->Serialize(ar);
        m_root = std::move(root);
        return;
    }
    m_root->Serialize(ar);
}
