#pragma once
// Where the main window opens the item editors and the properties dialog: the editor of an
// item's type for a stored item or a new one, and the properties of an item or a folder.

#include <QString>
#include <memory>

class COrgDateTime;
class COrgDocument;
class COrgItem;
class COrgItemEditDlg;
class QWidget;

// The editor of the item's type (the note editor for an item of no type), not yet shown.
std::unique_ptr<COrgItemEditDlg> OrgCreateItemEditor(const COrgItem& item, bool newItem,
                                                     const QString& folder = QString(),
                                                     QWidget* parent = nullptr, COrgDocument* doc = nullptr);
// Edits the stored item with that GUID; true when it was saved with OK. An unknown GUID opens
// nothing.
bool OrgEditItem(QWidget* parent, const QString& guid, COrgDocument* doc = nullptr);
// A new item of a type, filed in folder, opened in its editor; a task starts at start when given
// (else a quarter of an hour from now) and may be marked temporary. Nothing is added on Cancel.
// Returns the saved item's GUID, empty when cancelled.
QString OrgEditNewItem(QWidget* parent, int type, const QString& folder, const COrgDateTime* start = nullptr,
                       bool temporary = false, COrgDocument* doc = nullptr);
// The properties of the item or folder with that GUID; true when OK was chosen.
bool OrgShowPropertiesDialog(QWidget* parent, const QString& guid, COrgDocument* doc = nullptr);
// The properties of the folder at a path; newPath receives its path after a rename.
bool OrgShowFolderPropertiesDialog(QWidget* parent, const QString& path, QString* newPath = nullptr,
                                   COrgDocument* doc = nullptr);
