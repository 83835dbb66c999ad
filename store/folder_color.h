#pragma once
// A folder's colour, chosen in its properties and shown in the folder tree. It is kept in the
// folder's variables: whether it is on, and the colour as 0xRRGGBB (kept while off, for the next
// time it is switched on).

#include <QString>
#include <optional>

class COrgDocument;
class COrgFolder;

inline const QString kOrgFolderColorVar = QStringLiteral("org_folder_n_color");
inline const QString kOrgFolderColorOnVar = QStringLiteral("org_folder_n_color_on");

struct SOrgFolderColor {
    bool on = false;
    quint32 rgb = 0xFFFFFF;
};

SOrgFolderColor OrgFolderColorOf(const COrgFolder& folder);
// The colour of the folder at path; nullopt when there is no such folder.
std::optional<SOrgFolderColor> OrgFolderColor(const QString& path, COrgDocument* doc = nullptr);
