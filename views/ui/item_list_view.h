#pragma once
// An item list of the main window (the task, to-do, note, contact and any-item lists): a
// virtual table over the rows the core gives for a folder, drawn by a delegate, sorted by its
// header, keeping selection and scroll by GUID across refills. It also carries the item context
// menu, item-link drags in and out, and the in-place title editor; what those do is the core's.

#include "views/column_def.h"

#include <QTableView>
#include <functional>
#include <memory>

class COrgItem;
class QMenu;

// Which items a refill shows beyond folder and type (the live filter, "Hide completed").
using COrgItemFilter = std::function<bool(const COrgItem&)>;

class COrgItemListView : public QTableView {
    Q_OBJECT
public:
    // listType: 1 task, 2 to-do, 3 note, 4 contact, 0 any item.
    explicit COrgItemListView(int listType, QWidget* parent = nullptr);
    ~COrgItemListView() override;

    int ListType() const;
    // Rebuilds the rows from the open database for a folder (and everything below it).
    void Refill(const QString& folderPath, const COrgItemFilter& filter = {});
    // Shows exactly these items, in this order (until a header click sorts them), under these
    // columns, in place of a folder's; selection and scrolling are kept as a refill keeps them.
    // Items that no longer exist are left out.
    void ShowItems(const COrgColumnList& columns, const QStringList& guids);
    // The folder of the last refill ("\\" before the first).
    QString FolderPath() const;
    QStringList SelectedGuids() const;
    QString CurrentGuid() const;
    void SelectGuid(const QString& guid);
    // Selects the listed ones of these items; the first of them becomes the current row.
    void SelectGuids(const QStringList& guids);
    // The item of a row in list order; empty outside the rows.
    QString GuidAt(int row) const;
    // Every listed item in list order.
    QStringList ShownGuids() const;
    // Lines per row, 1 to 6 (the details slider).
    void SetDetailsLevel(int level);
    int DetailsLevel() const;
    int RowCountShown() const;
    // True while a title is edited in place (its keys are the editor's).
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

    // The sort state the header clicks set: empty variable for the original order.
    QString SortVariable() const;
    bool SortAscending() const;
    // The column showing the title, -1 when the list has none.
    int TitleColumn() const;

    // The item context menu for the selected rows, built but not shown; the caller owns it.
    // Its entries run the core's commands for the selection it was built for.
    QMenu* BuildContextMenu(QWidget* parent = nullptr);
    // Opens the in-place title editor on the current row; false where titles are not edited here.
    bool EditCurrentTitle();
    // True when a background image was loaded (the option is read once, at construction).
    bool HasBackgroundImage() const;

    // Runs a command of the context menu on the items it was opened for; without it the core's
    // item dispatcher runs it. The main window routes them through its command router.
    std::function<void(const QStringList& guids, int command)> onCommand;

signals:
    void SelectionChangedNotify();
    void ItemActivated(const QString& guid);
    void EmptyAreaDoubleClicked();
    // The header's context menu asked for the visible-columns manager or the fields manager.
    void ColumnManagerRequested(bool visibleColumns);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Rebuilds the rows from what the list shows: a folder, or the items given to ShowItems.
    void Rebuild();
    void OnHeaderClicked(int column);
    void OnHeaderMenu();
    void UpdateSortIndicator();
    void TitleEditTimeout();
    void TitleCommitted();
    bool AcceptDrag(QDragMoveEvent* event);
    void SetDropHighlight(bool on);

    struct CPrivate;
    std::unique_ptr<CPrivate> d;
};
