#include "views/ui/item_list_view.h"

#include "app/item_commands.h"
#include "base/options.h"
#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "views/column_managers.h"
#include "views/columns.h"
#include "views/list_columns_default.h"
#include "views/list_rows.h"
#include "views/list_title_edit.h"
#include "views/ui/item_context_menu.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <array>

Q_DECLARE_METATYPE(SOrgListCell)

namespace {
constexpr int kDetailRole = Qt::UserRole + 1;
// The whole cell as the core describes it (SOrgListCell), so a paint asks for it once.
constexpr int kCellRole = Qt::UserRole + 2;
// The item's type, for the type icon of the title cell.
constexpr int kItemTypeRole = Qt::UserRole + 3;
constexpr int kEmphasisRole = Qt::UserRole + 4;
// Subscribed rows are written in this colour: they are another database's, read-only here.
const QColor kSubscribedTextColor(0, 110, 150);
// Set when the row's item has gone: the text drawn across the row (may be empty).
constexpr int kInvalidRole = Qt::UserRole + 5;

const QString kTitleVariable = QStringLiteral("org_title");
constexpr int kIconSize = 16;
// A column opens wide enough for the values of its first rows up to this width, so that dates and
// numbers are whole while titles and notes keep their stored width.
constexpr int kShortValueWidth = 240;
constexpr int kWidthSampleRows = 20;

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
        // Only the roles the delegate and the tooltips use do any work: a paint asks for many.
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return rows.Cell(index.row(), index.column(), options).text;
        case Qt::EditRole: {
            const COrgItem* item = rows.ItemAt(index.row());
            return item ? item->GetTitle() : QString();
        }
        case Qt::FontRole:
            if (rows.Emphasized(index.row())) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case kEmphasisRole:
            return rows.Emphasized(index.row());
        case kInvalidRole:
            return rows.ItemAt(index.row()) ? QVariant() : QVariant(rows.InvalidRowText());
        case kDetailRole:
            return rows.DetailText(index.row());
        case kCellRole:
            return QVariant::fromValue(rows.Cell(index.row(), index.column(), options));
        case kItemTypeRole: {
            const COrgItem* item = rows.ItemAt(index.row());
            return item ? item->GetType() : 0;
        }
        case Qt::ForegroundRole: {
            const COrgItem* item = rows.ItemAt(index.row());
            return item && item->IsSubscribed() ? QVariant(QBrush(kSubscribedTextColor)) : QVariant();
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
        // The root is no item: nothing is dragged from it. Drops on the empty area are the
        // view's own business (it takes item links anywhere), not the model's.
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
        if (index.column() == TitleColumn() && OrgListCanEditTitleInPlace(rows.ListType()) &&
            OrgChangeRefusal({rows.GuidAt(index.row())}).isEmpty())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole || index.column() != TitleColumn())
            return false;
        if (!OrgListCommitTitleEdit(rows.GuidAt(index.row()), value.toString()))
            return false;
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount({}) - 1));
        if (onTitleCommitted)
            onTitleCommitted();
        return true;
    }

    int TitleColumn() const { return OrgColumnListFind(rows.Columns(), kTitleVariable); }

    // The rows change between the two halves of the reset, so that whoever hears it begin (the
    // selection model, persistent indexes) still reads the rows it knew.
    void Refill(const COrgColumnList& columns, const SOrgListCellOptions& cellOptions,
                const std::vector<const COrgItem*>& items) {
        beginResetModel();
        rows.SetColumns(columns);
        options = cellOptions;
        rows.Refill(items);
        endResetModel();
    }

    COrgItemListRows rows;
    SOrgListCellOptions options;
    std::function<void()> onTitleCommitted;
};

// Draws a row's cells: type, priority and repetition icons, the one-line text with an ellipsis,
// the detail text across the whole row below the cells when rows have room for it, and the
// separator line. Text spanning the row is drawn by every cell, each clipped to itself, since
// a table paints cell by cell.
class CListDelegate : public QStyledItemDelegate {
public:
    CListDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {
        static const char* const paths[] = {nullptr,
                                            ":/icons/task.svg",
                                            ":/icons/todo.svg",
                                            ":/icons/note.svg",
                                            ":/icons/contact.svg",
                                            ":/icons/priority_low.svg",
                                            ":/icons/priority_medium.svg",
                                            ":/icons/priority_high.svg",
                                            ":/icons/repeat.svg"};
        for (size_t i = 1; i < std::size(paths); ++i)
            m_icons[i] = QIcon(QString::fromLatin1(paths[i]));
    }

    int linesPerRow = 1;
    int lineHeight = kIconSize; // one line of a row: the small-icon height, or the font's if taller

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect rect = option.rect;
        painter->save();
        painter->setClipRect(rect);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(rect, option.palette.highlight());
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor textColor = selected               ? option.palette.highlightedText().color()
                                 : foreground.isValid() ? foreground.value<QBrush>().color()
                                                        : option.palette.text().color();
        const QRect row = RowRect(rect);
        const QRect firstLine(rect.left(), rect.top(), rect.width(), qMin(rect.height(), lineHeight + 2));
        painter->setPen(textColor);

        const QVariant invalid = index.data(kInvalidRole);
        if (invalid.isValid()) {
            // The item went away after the refill: the cells show nothing, the to-do list says so.
            const QString text = invalid.toString();
            if (!text.isEmpty()) {
                painter->setFont(option.font);
                painter->drawText(QRect(row.left() + 4, firstLine.top(), row.width() - 8, firstLine.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        } else {
            PaintCell(painter, option, index, firstLine, textColor);
            if (OrgListShowsDetail(linesPerRow, rect.height()))
                PaintDetail(painter, option, index, row, firstLine, textColor);
        }
        painter->setPen(SeparatorColor(option.palette));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("titleEditor"));
        editor->setFrame(true);
        editor->setFont(option.font);
        (void)index;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // Over the title text, starting where the text does, a little taller than one line.
        const QRect cell = option.rect;
        const int height = qMax(lineHeight + 4, editor->sizeHint().height());
        editor->setGeometry(cell.left() + kOrgListTitleTextIndent, cell.top() - 2,
                            qMax(40, cell.width() - kOrgListTitleTextIndent), height);
    }

private:
    // The whole row in viewport coordinates, from the first visual column to the last.
    QRect RowRect(const QRect& cell) const {
        const QHeaderView* header = m_view->horizontalHeader();
        int left = cell.left();
        int right = cell.right();
        if (header->count() > 0) {
            const int first = header->logicalIndex(0);
            const int last = header->logicalIndex(header->count() - 1);
            left = m_view->columnViewportPosition(first);
            right = m_view->columnViewportPosition(last) + m_view->columnWidth(last) - 1;
        }
        return QRect(QPoint(left, cell.top()),
                     QPoint(qMax(right, m_view->viewport()->width()), cell.bottom()));
    }

    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& line, const QColor& textColor) const {
        int x = line.left() + 2;
        const int iconTop = line.top() + (line.height() - kIconSize) / 2;
        const auto drawIcon = [&](int slot) {
            m_icons[static_cast<size_t>(slot)].paint(painter, QRect(x, iconTop, kIconSize, kIconSize));
            x += kIconSize + 2;
        };
        const SOrgListCell cell = index.data(kCellRole).value<SOrgListCell>();
        if (cell.typeIcon) {
            const int type = index.data(kItemTypeRole).toInt();
            if (type >= OrgItemTask && type <= OrgItemContact)
                drawIcon(type);
        }
        if (cell.priorityIcon != EOrgPriorityIcon::None)
            drawIcon(4 + static_cast<int>(cell.priorityIcon));
        if (cell.repeatIcon)
            drawIcon(8);
        const QString& text = cell.text;
        if (text.isEmpty())
            return;
        QFont font = option.font;
        if (index.data(kEmphasisRole).toBool())
            font.setBold(true);
        painter->setFont(font);
        painter->setPen(textColor);
        const QFontMetrics metrics(font);
        const QRect textRect(x, line.top(), line.right() - x - 2, line.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }

    void PaintDetail(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& row, const QRect& firstLine, const QColor& textColor) const {
        QString detail = index.data(kDetailRole).toString();
        if (detail.isEmpty())
            return;
        detail.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).remove(QLatin1Char('\r'));
        QFont font = option.font;
        font.setBold(false);
        painter->setFont(font);
        QColor dim = textColor;
        dim.setAlpha(160);
        painter->setPen(dim);
        const QRect area(row.left() + 22, firstLine.bottom() + 1, row.width() - 26,
                         option.rect.bottom() - firstLine.bottom() - 2);
        const QFontMetrics metrics(font);
        QStringList lines = detail.split(QLatin1Char('\n'));
        int y = area.top();
        for (const QString& text : lines) {
            if (y >= area.bottom())
                break;
            painter->drawText(QRect(area.left(), y, area.width(), metrics.height()),
                              Qt::AlignLeft | Qt::AlignTop,
                              metrics.elidedText(text, Qt::ElideRight, area.width()));
            y += metrics.height();
        }
    }

    static QColor SeparatorColor(const QPalette& palette) {
        const QColor base = palette.base().color();
        const SOrgRgb rgb = OrgListSeparatorColor({base.red(), base.green(), base.blue()});
        return QColor(rgb.red, rgb.green, rgb.blue);
    }

    QTableView* m_view;
    std::array<QIcon, 9> m_icons;
};

Qt::DropAction DropActionFor(int operation) {
    switch (operation) {
    case OrgOpCopy:
        return Qt::CopyAction;
    case OrgOpAdd:
        return Qt::LinkAction;
    default:
        return Qt::MoveAction;
    }
}

int DropOperationFor(Qt::KeyboardModifiers keys) {
    return OrgDropOperation(keys & Qt::ShiftModifier, keys & Qt::ControlModifier, keys & Qt::AltModifier);
}

bool CarriesItemLinks(const QMimeData* data) {
    QList<COrgItemLink> links;
    return data && data->hasText() && OrgParseItemLinks(data->text(), links);
}
} // namespace

struct COrgItemListView::CPrivate {
    explicit CPrivate(int listType) : titleTrigger(listType) {}

    CListModel* model = nullptr;
    CListDelegate* delegate = nullptr;
    QString folder = QStringLiteral("\\");
    COrgItemFilter filter;
    // ShowItems: these items under these columns, in place of a folder's.
    bool fixedItems = false;
    COrgColumnList fixedColumns;
    QStringList fixedGuids;
    int refills = 0;

    COrgTitleEditTrigger titleTrigger;
    QTimer titleTimer;
    QElapsedTimer clock;

    QPixmap background;
    // The columns were sized to rows they showed; until then (an empty list) a refill with the
    // same columns sizes them again, so a first task's times are not cut off.
    bool fittedToRows = false;
    bool dropHighlight = false;
};

COrgItemListView::COrgItemListView(int listType, QWidget* parent)
    : QTableView(parent), d(std::make_unique<CPrivate>(listType)) {
    d->model = new CListModel(listType, this);
    d->delegate = new CListDelegate(this);
    d->model->onTitleCommitted = [this] {
        // The editor is still closing when the title is stored; refill once it has gone.
        QMetaObject::invokeMethod(
            this, [this] { TitleCommitted(); }, Qt::QueuedConnection);
    };
    setModel(d->model);
    setItemDelegate(d->delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The title editor opens on the list's own timing (a slow second click) or F2.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(false);
    SetDetailsLevel(1);

    d->clock.start();
    d->titleTimer.setSingleShot(true);
    d->titleTimer.setTimerType(Qt::PreciseTimer);
    connect(&d->titleTimer, &QTimer::timeout, this, [this] { TitleEditTimeout(); });

    if (OrgGetOptions().GetBool(kOrgOptShowBkgImagesOnLists)) {
        // Only a picture installed in "images" is drawn; without one the list stays plain.
        if (const QString file = OrgListBackgroundPath(listType); !file.isEmpty())
            d->background.load(file);
    }

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClicked(column); });
    // The lists of one item type choose their columns; the any-item list's are fixed.
    if (listType != OrgItemUndefined) {
        horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
                [this] { OnHeaderMenu(); });
    }
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit ItemActivated(d->model->rows.GuidAt(index.row())); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelectionChangedNotify(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Moving to another row forgets a click that was about to open the title editor.
        d->titleTrigger.Cancel();
        d->titleTimer.stop();
        emit SelectionChangedNotify();
    });
}

COrgItemListView::~COrgItemListView() = default;

int COrgItemListView::ListType() const {
    return d->model->rows.ListType();
}

QString COrgItemListView::FolderPath() const {
    return d->folder;
}

void COrgItemListView::Refill(const QString& folderPath, const COrgItemFilter& filter) {
    d->folder = folderPath;
    d->filter = filter;
    d->fixedItems = false;
    d->fixedColumns.clear();
    d->fixedGuids.clear();
    Rebuild();
}

void COrgItemListView::ShowItems(const COrgColumnList& columns, const QStringList& guids) {
    d->fixedItems = true;
    d->fixedColumns = columns;
    d->fixedGuids = guids;
    Rebuild();
}

void COrgItemListView::Rebuild() {
    ++d->refills;
    // A refill takes the editor away with the rows; what was typed is stored first, as if the
    // editor had lost the focus.
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex().siblingAtColumn(TitleColumn()))) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    d->titleTrigger.Cancel();
    d->titleTimer.stop();
    std::vector<int> selectedRows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selectedRows.push_back(index.row());
    const SOrgListViewState state = d->model->rows.SaveState(
        selectedRows, currentIndex().row(), qMax(0, rowAt(0)), horizontalScrollBar()->value());
    COrgDocument* doc = OrgGetCurDoc();
    bool sameColumns = false;
    // Columns are set up again only when they changed: widths the user dragged stay while the
    // list refills after every change.
    std::vector<int> widths;
    const QSignalBlocker blocker(selectionModel());
    {
        std::lock_guard guard(doc->Lock());
        // The any-item list shows items of every type and folder: its columns are fixed.
        const COrgColumnList columns = d->fixedItems ? d->fixedColumns
                                       : ListType() == OrgItemUndefined
                                           ? OrgAnyItemListColumns()
                                           : OrgColumnsGetVisible(d->folder, ListType(), doc);
        sameColumns = d->model->rows.ColumnCount() > 0 && columns == d->model->rows.Columns();
        for (int c = 0; sameColumns && c < d->model->rows.ColumnCount(); ++c)
            widths.push_back(columnWidth(c));
        std::vector<const COrgItem*> items;
        if (d->fixedItems) {
            items.reserve(static_cast<size_t>(d->fixedGuids.size()));
            for (const QString& guid : d->fixedGuids)
                if (const COrgItem* item = doc->FindItemByGuid(guid))
                    items.push_back(item);
        } else {
            items = OrgListCollectItems(doc, d->folder, ListType(), d->filter);
        }
        d->model->Refill(columns, OrgListCellOptionsFromSettings(), items);
    }
    QFont emphasis = font();
    emphasis.setBold(true);
    const QFontMetrics cellMetrics(emphasis);
    const int sampleRows = qMin(d->model->rowCount({}), kWidthSampleRows);
    // Widths the user set are kept once the columns have been sized to rows.
    const bool keepWidths = sameColumns && (d->fittedToRows || sampleRows == 0);
    if (!sameColumns || sampleRows > 0)
        d->fittedToRows = sampleRows > 0;
    for (int c = 0; c < d->model->rows.ColumnCount(); ++c) {
        if (keepWidths) {
            setColumnWidth(c, widths[static_cast<size_t>(c)]);
            continue;
        }
        // A stored width narrower than its caption ("Completion %" comes at 50) would show a
        // clipped header nobody can read; such a column opens wide enough for its caption.
        const QString caption = d->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int captionWidth = horizontalHeader()->fontMetrics().horizontalAdvance(caption) + 16;
        // Short values (dates, numbers, phone numbers) are read whole, not cut to "Sun 13-Dec-2…";
        // long ones (titles, notes) keep the stored width and their ellipsis.
        int contentWidth = 0;
        for (int r = 0; r < sampleRows; ++r) {
            const SOrgListCell cell = d->model->rows.Cell(r, c, d->model->options);
            const int icons = (cell.typeIcon ? 1 : 0) + (cell.repeatIcon ? 1 : 0) +
                              (cell.priorityIcon != EOrgPriorityIcon::None ? 1 : 0);
            contentWidth =
                qMax(contentWidth, cellMetrics.horizontalAdvance(cell.text) + 12 + icons * (kIconSize + 4));
        }
        setColumnWidth(
            c, std::max({d->model->rows.ColumnWidth(c), captionWidth, qMin(contentWidth, kShortValueWidth)}));
    }
    UpdateSortIndicator();
    const SOrgListRestore restore = d->model->rows.RestoreState(state);
    // Neighbouring rows go in as one range, so a large selection costs little.
    QItemSelection selection;
    const int lastColumn = qMax(0, d->model->columnCount({}) - 1);
    for (size_t i = 0; i < restore.selectedRows.size();) {
        size_t j = i;
        while (j + 1 < restore.selectedRows.size() &&
               restore.selectedRows[j + 1] == restore.selectedRows[j] + 1)
            ++j;
        selection.select(d->model->index(restore.selectedRows[i], 0),
                         d->model->index(restore.selectedRows[j], lastColumn));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (restore.focusedRow >= 0)
        selectionModel()->setCurrentIndex(d->model->index(restore.focusedRow, 0),
                                          QItemSelectionModel::NoUpdate);
    // The scroll bars learn the new row count here, not later, so the old place can be set.
    updateGeometries();
    verticalScrollBar()->setValue(0);
    if (restore.topRow > 0 && restore.topRow < d->model->rows.RowCount())
        scrollTo(d->model->index(restore.topRow, 0), QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(restore.horizontalScroll);
    viewport()->update();
    // Items that left the list also left the selection: whoever shows the selection must hear.
    if (static_cast<qsizetype>(restore.selectedRows.size()) != state.selectedGuids.size() ||
        (restore.focusedRow < 0 && !state.focusedGuid.isEmpty())) {
        QMetaObject::invokeMethod(this, &COrgItemListView::SelectionChangedNotify, Qt::QueuedConnection);
    }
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

void COrgItemListView::SelectGuids(const QStringList& guids) {
    QItemSelection selection;
    int first = -1;
    const int lastColumn = qMax(0, d->model->columnCount({}) - 1);
    for (const QString& guid : guids) {
        const int row = d->model->rows.RowOf(guid);
        if (row < 0)
            continue;
        if (first < 0)
            first = row;
        selection.select(d->model->index(row, 0), d->model->index(row, lastColumn));
    }
    if (first < 0)
        return;
    selectionModel()->setCurrentIndex(d->model->index(first, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    scrollTo(d->model->index(first, 0));
}

QString COrgItemListView::GuidAt(int row) const {
    return d->model->rows.GuidAt(row);
}

QStringList COrgItemListView::ShownGuids() const {
    QStringList guids;
    for (int row = 0; row < RowCountShown(); ++row)
        guids << GuidAt(row);
    return guids;
}

void COrgItemListView::SetDetailsLevel(int level) {
    d->delegate->linesPerRow = qBound(1, level, 6);
    // Fonts on this desktop may be taller than the small icons; a line must hold either.
    const int smallIcon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    d->delegate->lineHeight = qMax(smallIcon > 0 ? smallIcon : kIconSize, fontMetrics().height());
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(
        OrgListRowHeight(d->delegate->linesPerRow, d->delegate->lineHeight));
    viewport()->update();
}

int COrgItemListView::DetailsLevel() const {
    return d->delegate->linesPerRow;
}

int COrgItemListView::RowCountShown() const {
    return d->model->rows.RowCount();
}

QString COrgItemListView::SortVariable() const {
    return d->model->rows.SortVariable();
}

bool COrgItemListView::SortAscending() const {
    return d->model->rows.Ascending();
}

int COrgItemListView::TitleColumn() const {
    return d->model->TitleColumn();
}

bool COrgItemListView::HasBackgroundImage() const {
    return !d->background.isNull();
}

void COrgItemListView::OnHeaderClicked(int column) {
    const SOrgColumnClickResult result = d->model->rows.ColumnClick(column);
    if (!result.accepted) {
        UpdateSortIndicator(); // the header may have turned its arrow on its own
        return;
    }
    Rebuild();
    OrgListPostNotice(result.notice);
}

void COrgItemListView::UpdateSortIndicator() {
    const int column =
        d->model->rows.IsSorted() ? OrgColumnListFind(d->model->rows.Columns(), SortVariable()) : -1;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column,
                                             SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// ---- context menu ----

void COrgItemListView::OnHeaderMenu() {
    const int chosen =
        OrgDesktop().ChooseFromMenu({{kOrgListHeaderVisibleColumns, {}}, {kOrgListHeaderFieldsManager, {}}});
    if (chosen == 0 || chosen == 1)
        emit ColumnManagerRequested(chosen == 0);
}

QMenu* COrgItemListView::BuildContextMenu(QWidget* parent) {
    // The any-item list shows items from anywhere: it offers "Locate item" and keeps away from
    // the commands that act on the current folder.
    return OrgBuildItemContextMenu(SelectedGuids(), ListType() == OrgItemUndefined, parent,
                                   [this](const QStringList& guids, int command) {
                                       if (onCommand)
                                           onCommand(guids, command);
                                       else
                                           OrgItemsCommand(guids, command);
                                   });
}

void COrgItemListView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A click on a row outside the selection makes that row the selection; a click on
        // empty space keeps the selection, and the menu is for it.
        const QModelIndex hit = indexAt(viewport()->mapFromGlobal(global));
        if (hit.isValid() && !selectionModel()->isRowSelected(hit.row(), {}))
            selectionModel()->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    } else if (currentIndex().isValid()) {
        global = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    } else {
        global = viewport()->mapToGlobal(QPoint(8, 8));
    }
    std::unique_ptr<QMenu> menu(BuildContextMenu(nullptr));
    menu->exec(global);
    event->accept();
}

// ---- in-place title editing ----

void COrgItemListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const QModelIndex focused = currentIndex();
        const bool onFocusedTitle = event->modifiers() == Qt::NoModifier && hit.isValid() &&
                                    focused.isValid() && hit.row() == focused.row() &&
                                    hit.column() == TitleColumn() &&
                                    selectionModel()->isRowSelected(hit.row(), {});
        d->titleTimer.stop();
        d->titleTrigger.Press(d->clock.elapsed(), onFocusedTitle);
    } else if (event->button() == Qt::RightButton && !hit.isValid()) {
        // The context menu on empty space is for the rows that are selected: keep them.
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void COrgItemListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const qint64 now = d->clock.elapsed();
    const qint64 due = d->titleTrigger.Release(now, QApplication::doubleClickInterval());
    if (due >= 0)
        d->titleTimer.start(static_cast<int>(qMax<qint64>(0, due - now)));
}

void COrgItemListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: the item opens, nothing is edited.
    d->titleTrigger.Press(d->clock.elapsed(), false);
    d->titleTimer.stop();
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        emit EmptyAreaDoubleClicked();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void COrgItemListView::TitleEditTimeout() {
    const qint64 now = d->clock.elapsed();
    if (d->titleTrigger.Due(now)) {
        EditCurrentTitle();
    } else if (d->titleTrigger.IsWaiting()) {
        // A timer may fire a little early; wait for the rest.
        d->titleTimer.start(1);
    }
}

void COrgItemListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && state() != EditingState) {
        if (EditCurrentTitle()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool COrgItemListView::EditCurrentTitle() {
    const int column = TitleColumn();
    const QModelIndex current = currentIndex();
    if (column < 0 || !current.isValid() || !OrgListCanEditTitleInPlace(ListType()))
        return false;
    // Said at once, rather than an editor that would take a title and then drop it.
    if (OrgRefuseChange({d->model->rows.GuidAt(current.row())}))
        return true;
    const QModelIndex title = d->model->index(current.row(), column);
    scrollTo(title);
    return edit(title, QAbstractItemView::AllEditTriggers, nullptr);
}

void COrgItemListView::TitleCommitted() {
    Rebuild();
    // The title is part of what the main window shows for the selection.
    emit SelectionChangedNotify();
}

// ---- drag and drop ----

void COrgItemListView::startDrag(Qt::DropActions) {
    const QStringList guids = SelectedGuids();
    if (guids.isEmpty())
        return;
    const QString links = OrgItemLinksText(guids);
    if (links.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(links);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Whatever the drop did, it did in the store and the lists were refilled: the rows are
    // never taken out here, as a model-based move would do.
    drag->exec(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction, Qt::MoveAction);
}

bool COrgItemListView::AcceptDrag(QDragMoveEvent* event) {
    if (!CarriesItemLinks(event->mimeData())) {
        event->ignore();
        return false;
    }
    event->setDropAction(DropActionFor(DropOperationFor(event->modifiers())));
    event->accept();
    return true;
}

void COrgItemListView::dragEnterEvent(QDragEnterEvent* event) {
    SetDropHighlight(AcceptDrag(event));
}

void COrgItemListView::dragMoveEvent(QDragMoveEvent* event) {
    AcceptDrag(event);
}

void COrgItemListView::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropHighlight(false);
    event->accept();
}

void COrgItemListView::dropEvent(QDropEvent* event) {
    SetDropHighlight(false);
    if (!CarriesItemLinks(event->mimeData())) {
        event->ignore();
        return;
    }
    // Neither the any-item list nor a list of given items stands for a folder to file into.
    if (ListType() == OrgItemUndefined || d->fixedItems) {
        OrgDesktop().MessageBox(QStringLiteral("You can't drop any objects here"));
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    const int operation = DropOperationFor(event->modifiers());
    const QString text = event->mimeData()->text();
    const COrgMainWindow* window = OrgMainWindow();
    const QString source = window ? window->CurrentFolderPath() : d->folder;
    const QString target = d->folder;
    QStringList changed;
    const int refillsBefore = d->refills;
    const bool done = OrgItemsOperation(text, operation, source, target, OrgOpFlagRefresh, nullptr, &changed);
    event->setDropAction(DropActionFor(operation));
    event->accept();
    if (!done)
        return;
    // The main window refills the list it shows; one that is not shown refills itself.
    if (d->refills == refillsBefore)
        Rebuild();
    SelectGuids(changed);
}

void COrgItemListView::SetDropHighlight(bool on) {
    if (d->dropHighlight == on)
        return;
    d->dropHighlight = on;
    viewport()->update();
}

// ---- background and highlight ----

void COrgItemListView::paintEvent(QPaintEvent* event) {
    if (!d->background.isNull()) {
        QPainter painter(viewport());
        const qreal ratio = d->background.devicePixelRatio();
        const QSize size = (QSizeF(d->background.size()) / ratio).toSize();
        const QRect area = viewport()->rect();
        const QPoint at(area.right() - size.width() - 12, area.bottom() - size.height() - 12);
        painter.drawPixmap(at, d->background);
    }
    QTableView::paintEvent(event);
    if (d->dropHighlight) {
        QPainter painter(viewport());
        QPen pen(palette().highlight().color(), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    }
}

void COrgItemListView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The scroll moves the pixels already drawn, the watermark with them; it stays in its corner.
    if (!d->background.isNull())
        viewport()->update();
}
