/*
 * Reads a folder's colour from its variables, either from a folder given directly or by path in a
 * document.
 */
#include "store/folder_color.h"

#include "store/document.h"

#include <mutex>

SOrgFolderColor OrgFolderColorOf(const COrgFolder& folder) {
    SOrgFolderColor color;
    const COrgVarSet& vars = folder.Vars();
    color.on = vars.Find(kOrgFolderColorOnVar) && vars.GetInt64(kOrgFolderColorOnVar) != 0;
    if (vars.Find(kOrgFolderColorVar))
        color.rgb = static_cast<quint32>(vars.GetInt64(kOrgFolderColorVar)) & 0xFFFFFFu;
    return color;
}

std::optional<SOrgFolderColor> OrgFolderColor(const QString& path, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    // The lock is held through both the lookup and the read of the folder's variables.
    std::lock_guard guard(doc->Lock());
    const COrgFolder* folder = doc->Tree().FindByPath(path);
    if (!folder)
        return std::nullopt;
    return OrgFolderColorOf(*folder);
}
