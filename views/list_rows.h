#pragma once
// The rows of one item list, without a screen: its columns, its sort state, the refill from the
// store, the column-click rule and how selection, focus and scrolling survive a refill. A row
// holds only an item's GUID; every use looks the item up again, so a row never outlives its
// item unnoticed. The list widget wraps this in a virtual table model: rows are read by index
// in O(1), and a refill of many thousands of rows costs milliseconds.

#include "store/guid_key.h"
#include "store/item_compare.h"
#include "views/column_def.h"
#include "views/list_cells.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

class COrgDocument;
class COrgItem;

// The advisor notices of a click on column 0.
inline const QString kOrgListUnsortedNotice =
    QStringLiteral("Now the items are unsorted (they're in original order).");
inline const QString kOrgToDoListUnsortedNotice =
    QStringLiteral("Now the items are unsorted. If you wanted to sort by 'completion' click the 'completion' "
                   "column instead.");

// Which rows were selected and focused and where the view stood, by GUID, before a refill.
struct SOrgListViewState {
    QString focusedGuid;
    QStringList selectedGuids;
    int topRow = 0;
    int horizontalScroll = 0;
};

// What to put back after a refill.
struct SOrgListRestore {
    std::vector<int> selectedRows; // ascending; rows whose items are still listed
    int focusedRow = -1;           // -1 when the focused item is no longer listed
    int topRow = 0;                // the same index as before, within the new row count
    int horizontalScroll = 0;
};

struct SOrgColumnClickResult {
    bool accepted = false; // false for a column outside the definitions: nothing changes
    QString notice;        // for the advisor window; empty when there is none
};

// The items of one type (0: every type) filed in a folder or below it, in store order, that the
// filter lets through (no filter: all). The caller holds the document lock while it uses them.
std::vector<const COrgItem*> OrgListCollectItems(COrgDocument* doc, const QString& folderPath, int itemType,
                                                 const std::function<bool(const COrgItem&)>& shown = {});

// Writes a notice to the main window's advisor (nothing without a main window or text).
void OrgListPostNotice(const QString& notice);

class COrgItemListRows {
public:
    // listType: the item type the list shows, 0 for the any-item list.
    explicit COrgItemListRows(int listType);

    int ListType() const { return m_listType; }

    void SetColumns(const COrgColumnList& columns) { m_columns = columns; }
    const COrgColumnList& Columns() const { return m_columns; }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The width the list shows: the stored width, or 100 when it is outside 0..2000.
    int ColumnWidth(int column) const;
    QString ColumnCaption(int column) const;

    // Empty: original order. Starts empty and ascending; kept for the life of the list.
    const QString& SortVariable() const { return m_sortVariable; }
    bool Ascending() const { return m_ascending; }
    void SetSort(const QString& variable, bool ascending);

    // A click on a column header. Column 0 returns to original order; any other column sorts by
    // its variable; the same variable twice turns the direction round. The caller refills next
    // and then posts the notice.
    SOrgColumnClickResult ColumnClick(int column);

    // Replaces the rows with the items given in store order, sorted when the sort variable names
    // one of the columns. The caller holds the document lock.
    void Refill(const std::vector<const COrgItem*>& items);
    // True when the last refill put the rows in order by the sort variable.
    bool IsSorted() const { return m_sorted; }

    int RowCount() const { return static_cast<int>(m_guids.size()); }
    const QString& GuidAt(int row) const;
    // The row of an item, or -1 (letter case of the GUID ignored).
    int RowOf(const QString& guid) const;
    // The row's item, looked up again in the document; null when it has gone.
    COrgItem* ItemAt(int row, COrgDocument* doc = nullptr) const;

    SOrgListViewState SaveState(const std::vector<int>& selectedRows, int focusedRow, int topRow,
                                int horizontalScroll = 0) const;
    SOrgListRestore RestoreState(const SOrgListViewState& state) const;

    // What a cell shows; an empty cell when the row's item has gone.
    SOrgListCell Cell(int row, int column, const SOrgListCellOptions& options,
                      COrgDocument* doc = nullptr) const;
    // Drawn across a row whose item has gone: "error, item invalid" in the to-do list, else nothing.
    QString InvalidRowText() const;
    QString DetailText(int row, COrgDocument* doc = nullptr) const;
    bool Emphasized(int row, COrgDocument* doc = nullptr) const;

private:
    void BuildIndex() const;
    // The items in the order the last sorted refill showed them, those it did not show last: the
    // sort's input. Most refills follow a small change, and a merge sort of rows nearly in order
    // costs little more than one comparison per row.
    // earlier[i] is the place in the last sorted refill of items[i], or -1.
    std::vector<int> HintedOrder(const std::vector<const COrgItem*>& items, std::vector<int>& earlier) const;
    // The refill of the same items as the last sorted one, by the same variable and direction,
    // when few of their values changed: the rows that kept their values stay in their order and
    // the others are put in among them. False, having changed nothing but refreshed keys, when
    // that does not apply.
    bool RefillFromHint(const std::vector<const COrgItem*>& items);

    int m_listType;
    COrgColumnList m_columns;
    QString m_sortVariable;
    bool m_ascending = true;
    bool m_sorted = false;
    QStringList m_guids;
    // The last sorted refill: its items in the order given (store order) and the row each got,
    // for the variable and direction it was sorted by. Only compared as addresses, never read:
    // an item that has gone costs a worse hint, not a wrong order.
    std::vector<const COrgItem*> m_hintItems;
    std::vector<int> m_hintRows;
    std::vector<int> m_hintOrder;        // item index of each row, the inverse of m_hintRows
    std::vector<COrgSortKey> m_hintKeys; // the key each was sorted by
    QString m_hintVariable;
    bool m_hintAscending = true;
    bool m_guidsFollowHint = false; // the rows are those of the last sorted refill
    // GUID (letter case ignored) to row, made on first use after a refill.
    mutable QHash<SOrgGuidKey, int> m_rowOf;
    mutable bool m_indexValid = false;
};
