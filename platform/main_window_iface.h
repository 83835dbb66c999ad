#pragma once
// How the core reaches the main window: refreshes, the current place and selection, editors,
// the status line. The main window implements it; tests use COrgFakeMainWindow.

#include <QString>
#include <QStringList>

class COrgMainWindowIface {
public:
    virtual ~COrgMainWindowIface() = default;

    virtual void RefreshContents() = 0;
    virtual void RefreshFolderTree() = 0;
    // Path of the folder selected in the tree ("\\" for the root).
    virtual QString CurrentFolderPath() const = 0;
    // Item type shown by the current list (0 for the any-item list).
    virtual int CurrentListType() const = 0;
    // GUIDs of the selected items of the current list, in list order.
    virtual QStringList CurrentSelection() const = 0;
    virtual void OpenItemEditor(const QString& guid) = 0;
    virtual void ShowItemProperties(const QString& guid) = 0;
    // Selects a folder in the tree (after a rename or move).
    virtual void GoToFolder(const QString& path) = 0;
    virtual void LocateItem(const QString& guid) = 0;
    // GUID of the item the lists show as current, empty when none.
    virtual QString CurrentItemGuid() const = 0;
    // The set of open views (panes), as the main window stores it.
    virtual qint64 VisibleViews() const = 0;
    // Returns to the folder, item and views stored in the database's recent-place variables.
    virtual void RestoreRecentPlace() = 0;
    virtual void SetStatusLine(const QString& text) = 0;
    virtual void SetAdvisorText(const QString& text) = 0;
};

// The installed main window, or nullptr while there is none (command-line tools, start-up).
COrgMainWindowIface* OrgMainWindow();
void OrgSetMainWindow(COrgMainWindowIface* window);
