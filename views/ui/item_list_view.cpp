#include "views/ui/item_list_view.h"

#include "platform/main_window_iface.h"
#include "store/document.h"
#include "store/item_commands.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "views/columns.h"
#include "views/list_rows.h"
#include "views/list_title_edit.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kDetailRole = Qt::UserRole + 1;
constexpr int kPriorityRole = Qt::UserRole + 2;
constexpr int kRepeatRole = Qt::UserRole + 3;
constexpr int kTypeIconRole = Qt::UserRole + 4;

QString TypeIconPath(int type) {
    switch (type) {
    case OrgItemTask:
        return QStringLiteral(":/icons/task.svg");
    case OrgItemToDo:
        return QStringLiteral(":/icons/todo.svg");
    case OrgItemNote:
        return QStringLiteral(":/icons/note.svg");
    case OrgItemContact:
        return QStringLiteral(":/icons/contact.svg");
    default:
        return QString();
    }
}

// A virtual table over the rows the core keeps: every data() call looks one row up in O(1).
class CListModel : public QAbstractTableModel {
public:
    explicit CListModel(int listType, QObject* parent) : QAbstractTableModel(parent), rows(listType) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows.RowCount(); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : rows.ColumnCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const SOrgListCell cell = rows.Cell(index.row(), index.column(), options);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.text;
        case Qt::ToolTipRole:
            return cell.text;
        case Qt::FontRole:
            if (rows.Emphasized(index.row())) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case kDetailRole:
            return index.column() == 0 ? rows.DetailText(index.row()) : QString();
        case kPriorityRole:
            return static_cast<int>(cell.priorityIcon);
        case kRepeatRole:
            return cell.repeatIcon;
        case kTypeIconRole: {
            if (!cell.typeIcon)
                return QString();
            const COrgItem* item = rows.ItemAt(index.row());
            return item ? TypeIconPath(item->GetType()) : QString();
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return rows.ColumnCaption(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
        if (index.column() == 0 && OrgListCanEditTitleInPlace(rows.ListType()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != 0)
            return false;
        if (!OrgListCommitTitleEdit(rows.GuidAt(index.row()), value.toString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }

    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        QStringList guids;
        for (const QModelIndex& index : indexes)
            if (index.column() == 0)
                guids << rows.GuidAt(index.row());
        auto* data = new QMimeData;
        data->setText(OrgItemLinksText(guids));
        return data;
    }

    void Reset() {
        beginResetModel();
        endResetModel();
    }

    COrgItemListRows rows;
    SOrgListCellOptions options;
};

// Draws a row's cells: type, priority and repetition icons before the title, the detail text
// below it when rows have room for more than one line, and the separator line.
class CListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int linesPerRow = 1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QRect rect = opt.rect;
        painter->save();
        if (opt.state & QStyle::State_Selected)
            painter->fillRect(rect, opt.palette.highlight());
        const QColor textColor = (opt.state & QStyle::State_Selected) ? opt.palette.highlightedText().color()
                                                                      : opt.palette.text().color();
        int x = rect.left() + 2;
        const int iconTop = rect.top() + 2;
        const QString typeIcon = index.data(kTypeIconRole).toString();
        if (!typeIcon.isEmpty()) {
            QIcon(typeIcon).paint(painter, QRect(x, iconTop, 16, 16));
            x += 18;
        }
        static const char* const priorityIcons[] = {
            nullptr, ":/icons/priority_low.svg", ":/icons/priority_medium.svg", ":/icons/priority_high.svg"};
        const int priority = index.data(kPriorityRole).toInt();
        if (priority > 0 && priority < 4) {
            QIcon(QString::fromLatin1(priorityIcons[priority])).paint(painter, QRect(x, iconTop, 16, 16));
            x += 18;
        }
        if (index.data(kRepeatRole).toBool()) {
            QIcon(QStringLiteral(":/icons/repeat.svg")).paint(painter, QRect(x, iconTop, 16, 16));
            x += 18;
        }
        painter->setPen(textColor);
        painter->setFont(opt.font);
        const int lineHeight = opt.fontMetrics.height();
        const QRect textRect(x, rect.top() + 2, rect.right() - x - 2, lineHeight);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
        const QString detail = index.data(kDetailRole).toString();
        if (linesPerRow > 1 && !detail.isEmpty()) {
            QFont small = opt.font;
            small.setBold(false);
            small.setPointSizeF(small.pointSizeF() * 0.9);
            painter->setFont(small);
            QColor dim = textColor;
            dim.setAlpha(170);
            painter->setPen(dim);
            const QRect detailRect(rect.left() + 20, rect.top() + lineHeight + 3, rect.width() - 24,
                                   rect.height() - lineHeight - 5);
            painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detail);
        }
        painter->setPen(opt.palette.mid().color());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }
};
} // namespace

struct COrgItemListView::CPrivate {
    CListModel* model = nullptr;
    CListDelegate* delegate = nullptr;
    QString folder = QStringLiteral("\\");
    COrgItemFilter filter;
};

COrgItemListView::COrgItemListView(int listType, QWidget* parent)
    : QTableView(parent), d(std::make_unique<CPrivate>()) {
    d->model = new CListModel(listType, this);
    d->delegate = new CListDelegate(this);
    setModel(d->model);
    setItemDelegate(d->delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    SetDetailsLevel(1);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const SOrgColumnClickResult result = d->model->rows.ColumnClick(column);
        if (!result.accepted)
            return;
        Refill(d->folder, d->filter);
        OrgListPostNotice(result.notice);
    });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit ItemActivated(d->model->rows.GuidAt(index.row())); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelectionChangedNotify(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit SelectionChangedNotify(); });
}

COrgItemListView::~COrgItemListView() = default;

int COrgItemListView::ListType() const {
    return d->model->rows.ListType();
}

void COrgItemListView::Refill(const QString& folderPath, const COrgItemFilter& filter) {
    d->folder = folderPath;
    d->filter = filter;
    std::vector<int> selectedRows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selectedRows.push_back(index.row());
    const int top = rowAt(0);
    const SOrgListViewState state =
        d->model->rows.SaveState(selectedRows, currentIndex().row(), qMax(0, top));
    COrgDocument* doc = OrgGetCurDoc();
    {
        std::lock_guard guard(doc->Lock());
        d->model->rows.SetColumns(OrgColumnsGetVisible(folderPath, ListType() ? ListType() : 0, doc));
        d->model->options = OrgListCellOptionsFromSettings();
        d->model->rows.Refill(OrgListCollectItems(doc, folderPath, ListType(), filter));
    }
    const QSignalBlocker blocker(selectionModel());
    d->model->Reset();
    for (int c = 0; c < d->model->rows.ColumnCount(); ++c)
        setColumnWidth(c, d->model->rows.ColumnWidth(c));
    const SOrgListRestore restore = d->model->rows.RestoreState(state);
    QItemSelection selection;
    for (int row : restore.selectedRows)
        selection.select(d->model->index(row, 0),
                         d->model->index(row, qMax(0, d->model->columnCount({}) - 1)));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (restore.focusedRow >= 0)
        selectionModel()->setCurrentIndex(d->model->index(restore.focusedRow, 0),
                                          QItemSelectionModel::NoUpdate);
    if (restore.topRow > 0 && restore.topRow < d->model->rows.RowCount())
        scrollTo(d->model->index(restore.topRow, 0), QAbstractItemView::PositionAtTop);
}

QStringList COrgItemListView::SelectedGuids() const {
    QStringList guids;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        guids << d->model->rows.GuidAt(index.row());
    return guids;
}

QString COrgItemListView::CurrentGuid() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !selectionModel()->isRowSelected(index.row(), {}))
        return SelectedGuids().value(0);
    return d->model->rows.GuidAt(index.row());
}

void COrgItemListView::SelectGuid(const QString& guid) {
    const int row = d->model->rows.RowOf(guid);
    if (row < 0)
        return;
    // selectRow would read the modifier keys held at this moment (Ctrl toggles, Shift extends);
    // choosing an item from code must give exactly that item.
    const QModelIndex index = d->model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void COrgItemListView::SetDetailsLevel(int level) {
    d->delegate->linesPerRow = qBound(1, level, 6);
    verticalHeader()->setDefaultSectionSize(OrgListRowHeight(d->delegate->linesPerRow, 16));
    viewport()->update();
}

int COrgItemListView::RowCountShown() const {
    return d->model->rows.RowCount();
}
