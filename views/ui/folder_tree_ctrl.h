#pragma once
// The folder tree at the left of the main window: the root "\" and every folder below it, a
// drop target for item and folder links, the source of folder drags, and the folder menu.

#include <QTreeWidget>
#include <functional>

class COrgDocument;

// The folder menu's commands, in menu order.
enum EOrgFolderMenuCommand {
    OrgFolderCreateSub = 10,
    OrgFolderMoveUp = 20,
    OrgFolderMoveDown = 30,
    OrgFolderDelete = 40,
    OrgFolderRename = 50,
    OrgFolderProperties = 60,
};

struct COrgFolderMenuEntry {
    int command;
    QString text;
    bool enabled;
};
// The folder menu for the folder at path: "Move up" and "Move down" follow its place among its
// siblings (both off for the root).
QList<COrgFolderMenuEntry> OrgFolderMenu(const QString& path, COrgDocument* doc = nullptr);
// Swaps a folder with its previous (up) or next sibling; false when there is none.
bool OrgMoveFolderAmongSiblings(const QString& path, bool up, COrgDocument* doc = nullptr);

class COrgTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit COrgTreeCtrl(QWidget* parent = nullptr);

    // Rebuilds the nodes from the open database, keeping the expansion and selecting path.
    void Rebuild(const QString& selectPath);
    QString CurrentPath() const;
    void SelectPath(const QString& path);
    QString PathOf(const QTreeWidgetItem* node) const;

    // Where the menu's commands and the drops go (the main window connects them).
    std::function<void(int command, const QString& path)> onMenuCommand;
    std::function<bool(const QString& text, int operation, const QString& targetPath)> onDrop;

signals:
    void FolderSelected(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    QTreeWidgetItem* NodeForPath(const QString& path) const;
    void ClearDropHighlight();

    QTreeWidgetItem* m_dropHighlight = nullptr;
    bool m_rebuilding = false;
};
