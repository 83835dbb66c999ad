#pragma once
// The "Folder \ item Properties" dialog without its window: what it shows for an item or a folder,
// the folder's colour, and OK for a folder (a changed title renames it, the colour is stored).

#include "store/folder_color.h"

#include <QString>

class COrgDocument;

inline const QString kOrgPropertiesCaption = QStringLiteral("Folder \\ item Properties");
inline const QString kOrgPropertiesInternalError = QStringLiteral("Internal error #27fh2");
inline const QString kOrgPropertiesFolderMissing =
    QStringLiteral("internal error: COrgItemPropertiesDlg::OnBnClickedOk, folder guid's not found");
inline const QString kOrgPropertiesRootRename = QStringLiteral("You can't rename '' (root) folder");
inline const QString kOrgPropertiesBadName = QStringLiteral("Unacceptable folder name");
inline const QString kOrgPropertiesInvalidDate = QStringLiteral("Invalid DateTime");

struct SOrgPropertiesFields {
    bool found = false;
    bool isFolder = false;
    QString guid;
    QString title;
    bool titleEditable = true; // not for the root
    QString type;              // "Folder" or the item type's display name
    QString fullPath;          // the folder's path; an item's folders
    QString created;
    QString modified;
    QString variables; // the variable dump
    SOrgFolderColor color;
};

// The fields of the item or folder with that GUID; found false when there is neither.
SOrgPropertiesFields OrgPropertiesFields(const QString& guid, COrgDocument* doc = nullptr);
// The fields of the folder at a path (the root of an old file may have no GUID to name it by).
SOrgPropertiesFields OrgFolderPropertiesFields(const QString& path, COrgDocument* doc = nullptr);

// OK for a folder: renames it when the title changed (with the rename's own messages) and stores
// the colour. False keeps the dialog open. newPath receives the folder's path afterwards.
bool OrgFolderPropertiesAccept(const QString& folderPath, const QString& title, const SOrgFolderColor& color,
                               COrgDocument* doc = nullptr, QString* newPath = nullptr);
