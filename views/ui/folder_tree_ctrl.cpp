/*
 * Shows the open database's folders in a tree whose nodes carry their folder path, and offers free
 * functions for the folder menu and for moving a folder among its siblings. Rebuild recreates
 * every node under the document lock, restores expansion by case-insensitive path and reselects a
 * path. Meanwhile m_rebuilding keeps FolderSelected from firing for these programmatic changes.
 * Drags out carry a folder link as text. Drags in highlight the node under the pointer, turn the
 * modifier keys into an operation and pass the text, operation and target path to onDrop. Menu
 * choices go to onMenuCommand.
 */
#include "views/ui/folder_tree_ctrl.h"

#include "store/change_guard.h"
#include "store/document.h"
#include "store/folder_color.h"
#include "store/folder_path.h"
#include "store/item_links.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QStyle>

namespace {
// Every lookup of a node goes through this path, never through the shown title.
constexpr int kPathRole = Qt::UserRole + 1;

// A coloured folder shows its colour in place of the folder picture.
QIcon IconOf(const COrgFolder& folder, const QIcon& plain) {
    const SOrgFolderColor color = OrgFolderColorOf(folder);
    if (!color.on)
        return plain;
    // A 14-pixel swatch. The rectangle from 0 to 13 puts its grey one-pixel border on the swatch's
    // outer pixels.
    QPixmap swatch(14, 14);
    swatch.fill(QColor(static_cast<QRgb>(color.rgb)));
    QPainter painter(&swatch);
    painter.setPen(QColor(90, 90, 90));
    painter.drawRect(0, 0, 13, 13);
    return QIcon(swatch);
}

// Depth first, in the tree's child order; each node takes its path from tree.GetPath.
void AddChildren(QTreeWidgetItem* node, const COrgFolder* folder, const COrgFolderTree& tree,
                 const QIcon& icon) {
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        const COrgFolder* child = folder->GetChild(i);
        auto* item = new QTreeWidgetItem(node, QStringList{child->GetTitle()});
        item->setData(0, kPathRole, tree.GetPath(child));
        item->setIcon(0, IconOf(*child, icon));
        AddChildren(item, child, tree, icon);
    }
}
} // namespace

QList<COrgFolderMenuEntry> OrgFolderMenu(const QString& path, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const COrgFolder* folder = doc->Tree().FindByPath(path);
    const COrgFolder* parent = folder ? folder->GetParent() : nullptr;
    // For example, the third of three children has at 2: up is on, and down is off because 2 is
    // not below 3 - 1. The root or an unknown path has no parent, so both are off.
    const int at = parent ? parent->IndexOfChild(folder) : -1;
    const bool canUp = parent && at > 0;
    const bool canDown = parent && at >= 0 && at < parent->GetChildCount() - 1;
    return {{OrgFolderCreateSub, QStringLiteral("Create subfolder"), true},
            {OrgFolderMoveUp, QStringLiteral("Move up"), canUp},
            {OrgFolderMoveDown, QStringLiteral("Move down"), canDown},
            {OrgFolderDelete, QStringLiteral("Delete"), true},
            {OrgFolderRename, QStringLiteral("Rename"), true},
            {OrgFolderProperties, QStringLiteral("Properties"), true}};
}

bool OrgMoveFolderAmongSiblings(const QString& path, bool up, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // Nothing moves if OrgRefuseChange refuses the change.
    if (OrgRefuseChange({}, doc))
        return false;
    COrgFolder* folder = doc->Tree().FindByPath(path);
    COrgFolder* parent = folder ? folder->GetParent() : nullptr;
    if (!parent)
        return false;
    const int at = parent->IndexOfChild(folder);
    const int to = up ? at - 1 : at + 1;
    if (at < 0 || to < 0 || to >= parent->GetChildCount())
        return false;
    // Taking first shifts the later siblings down, so inserting at to swaps neighbours. For
    // example, at 1 down with three children: [a,b,c] becomes [a,c] and then [a,c,b].
    parent->InsertChild(to, parent->TakeChild(at));
    return true;
}

COrgTreeCtrl::COrgTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(QSize(16, 16));
    setObjectName(QStringLiteral("folderTree"));
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Only a user's change emits; Rebuild and SelectPath set m_rebuilding around their own.
        if (current && !m_rebuilding)
            emit FolderSelected(PathOf(current));
    });
}

void COrgTreeCtrl::Rebuild(const QString& selectPath) {
    m_rebuilding = true;
    // Paths are lower-cased so expansion survives a change of case in a folder's title.
    QSet<QString> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(PathOf(*it).toLower());
    clear();
    // clear() deleted the highlighted node, so the pointer is dropped.
    m_dropHighlight = nullptr;
    COrgDocument* doc = OrgGetCurDoc();
    {
        std::lock_guard guard(doc->Lock());
        const QIcon icon(QStringLiteral(":/icons/folder.svg"));
        auto* root = new QTreeWidgetItem(this, QStringList{QStringLiteral("\\")});
        root->setData(0, kPathRole, QStringLiteral("\\"));
        root->setIcon(0, IconOf(*doc->Tree().GetRoot(), icon));
        AddChildren(root, doc->Tree().GetRoot(), doc->Tree(), icon);
        root->setExpanded(true);
    }
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (expanded.contains(PathOf(*it).toLower()))
            (*it)->setExpanded(true);
    // Called while m_rebuilding is still true, so this selection emits nothing.
    SelectPath(selectPath);
    m_rebuilding = false;
}

QString COrgTreeCtrl::PathOf(const QTreeWidgetItem* node) const {
    return node ? node->data(0, kPathRole).toString() : QString();
}

QString COrgTreeCtrl::CurrentPath() const {
    return PathOf(currentItem());
}

QTreeWidgetItem* COrgTreeCtrl::NodeForPath(const QString& path) const {
    // A linear scan comparing with OrgFolderPathsEqual; the first match wins.
    for (QTreeWidgetItemIterator it(const_cast<COrgTreeCtrl*>(this)); *it; ++it)
        if (OrgFolderPathsEqual(PathOf(*it), path))
            return *it;
    return nullptr;
}

void COrgTreeCtrl::SelectPath(const QString& path) {
    // An empty path means the root, and an unknown one falls back to the first top-level node.
    QTreeWidgetItem* node = NodeForPath(path.isEmpty() ? QStringLiteral("\\") : path);
    if (!node)
        node = topLevelItem(0);
    if (!node)
        return;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    // The old flag is restored, not cleared, since Rebuild calls this with it already set.
    const bool wasRebuilding = m_rebuilding;
    m_rebuilding = true;
    setCurrentItem(node);
    m_rebuilding = wasRebuilding;
    scrollToItem(node);
}

void COrgTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // A keyboard menu acts on the current node and opens at its centre; a mouse menu acts on the
    // node under the pointer.
    QTreeWidgetItem* node =
        event->reason() == QContextMenuEvent::Keyboard ? currentItem() : itemAt(event->pos());
    if (!node)
        return;
    const QString path = PathOf(node);
    QMenu menu(this);
    for (const COrgFolderMenuEntry& entry : OrgFolderMenu(path)) {
        QAction* action = menu.addAction(entry.text);
        action->setEnabled(entry.enabled);
        action->setData(entry.command);
    }
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(visualItemRect(node).center())
                          : event->globalPos();
    // The command id rides in the action's data; the path was read before exec.
    if (QAction* chosen = menu.exec(at); chosen && onMenuCommand)
        onMenuCommand(chosen->data().toInt(), path);
}

void COrgTreeCtrl::ClearDropHighlight() {
    if (m_dropHighlight)
        m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight = nullptr;
}

void COrgTreeCtrl::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying text are accepted.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void COrgTreeCtrl::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    // The highlight moves only when the node under the pointer changes.
    if (node != m_dropHighlight) {
        ClearDropHighlight();
        m_dropHighlight = node;
        if (node)
            node->setBackground(0, palette().highlight().color().lighter(160));
    }
    if (!node || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const int op =
        OrgDropOperation(event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier,
                         event->modifiers() & Qt::AltModifier);
    // OrgDropOperation's 5 is shown as a copy, 4 as a link and anything else as a move.
    event->setDropAction(op == 5 ? Qt::CopyAction : op == 4 ? Qt::LinkAction : Qt::MoveAction);
    event->accept();
}

void COrgTreeCtrl::dragLeaveEvent(QDragLeaveEvent* event) {
    ClearDropHighlight();
    QTreeWidget::dragLeaveEvent(event);
}

void COrgTreeCtrl::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    // Cleared before onDrop, since the drop may rebuild the tree and delete the node.
    ClearDropHighlight();
    if (!node || !onDrop) {
        event->ignore();
        return;
    }
    const int op =
        OrgDropOperation(event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier,
                         event->modifiers() & Qt::AltModifier);
    // The tree was rebuilt by the drop; the event must not touch its items any more.
    const bool done = onDrop(event->mimeData()->text(), op, PathOf(node));
    // The drop is accepted but reported as IgnoreAction, so the drag itself does not act as a
    // move, copy or link.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    (void)done;
}

void COrgTreeCtrl::startDrag(Qt::DropActions) {
    QTreeWidgetItem* node = currentItem();
    if (!node)
        return;
    COrgDocument* doc = OrgGetCurDoc();
    QString link;
    {
        std::lock_guard guard(doc->Lock());
        const COrgFolder* folder = doc->Tree().FindByPath(PathOf(node));
        if (!folder)
            return;
        // The link is built under the lock; a folder missing from the tree starts no drag.
        link = OrgMakeItemLink(doc->GetMainFilePath(), folder->GetGuid(), true, folder->GetTitle());
    }
    auto* data = new QMimeData;
    data->setText(link + QStringLiteral("\r\n"));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Offers move, copy and link with move as the default, regardless of the actions passed in.
    drag->exec(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction, Qt::MoveAction);
}
