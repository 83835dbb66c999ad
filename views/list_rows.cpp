#include "views/list_rows.h"

#include "base/merge_sort.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item_compare.h"

#include <algorithm>
#include <mutex>
#include <utility>

std::vector<const COrgItem*> OrgListCollectItems(COrgDocument* doc, const QString& folderPath, int itemType,
                                                 const std::function<bool(const COrgItem&)>& shown) {
    std::vector<const COrgItem*> items;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return items;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    const QString folder = OrgNormalizeFolderPath(folderPath);
    const int count = doc->GetItemCount();
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        if (itemType != 0 && item.GetType() != itemType)
            continue;
        if (!OrgFolderPathsShowIn(item.GetFolders(), folder))
            continue;
        if (shown && !shown(item))
            continue;
        items.push_back(&item);
    }
    return items;
}

void OrgListPostNotice(const QString& notice) {
    if (notice.isEmpty())
        return;
    if (COrgMainWindow* window = OrgMainWindow())
        window->SetAdvisorText(notice);
}

COrgItemListRows::COrgItemListRows(int listType) : m_listType(listType) {}

int COrgItemListRows::ColumnWidth(int column) const {
    if (column < 0 || column >= ColumnCount())
        return 0;
    return OrgListColumnWidth(m_columns[column].width);
}

QString COrgItemListRows::ColumnCaption(int column) const {
    if (column < 0 || column >= ColumnCount())
        return QString();
    return m_columns[column].Caption();
}

void COrgItemListRows::SetSort(const QString& variable, bool ascending) {
    m_sortVariable = variable;
    m_ascending = ascending;
}

SOrgColumnClickResult COrgItemListRows::ColumnClick(int column) {
    SOrgColumnClickResult result;
    if (column < 0 || column >= ColumnCount())
        return result;
    result.accepted = true;
    const QString previous = m_sortVariable;
    m_sortVariable = column == 0 ? QString() : m_columns[column].variable;
    if (m_sortVariable.compare(previous, Qt::CaseInsensitive) == 0)
        m_ascending = !m_ascending;
    if (column == 0) {
        if (m_listType == OrgItemToDo)
            result.notice = kOrgToDoListUnsortedNotice;
        else if (m_listType == OrgItemTask || m_listType == OrgItemNote || m_listType == OrgItemContact)
            result.notice = kOrgListUnsortedNotice;
    }
    return result;
}

void COrgItemListRows::Refill(const std::vector<const COrgItem*>& items) {
    m_indexValid = false;
    m_rowOf.clear();
    m_sorted = !m_sortVariable.isEmpty() && OrgColumnListFind(m_columns, m_sortVariable) >= 0;
    // Most refills follow a change to a few items, or to none.
    if (m_sorted && RefillFromHint(items))
        return;
    m_guidsFollowHint = false;
    QStringList guids;
    guids.reserve(static_cast<qsizetype>(items.size()));
    if (m_sorted) {
        std::vector<int> earlier;
        const std::vector<int> input = HintedOrder(items, earlier);
        // Items are read in store order, which is the order of their memory, and only then put
        // in the sort's order: on a long list, reading them in a scattered order costs more
        // than everything else the refill does.
        std::vector<COrgSortKey> byItem(items.size());
        std::vector<QString> guidOf(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const COrgItem* item = items[i];
            if (!item)
                continue;
            const int was = earlier[i];
            if (was >= 0 && m_hintKeys[was].StillFits(*item, m_sortVariable))
                byItem[i] = std::move(m_hintKeys[was]);
            else
                byItem[i] = COrgSortKey(*item, m_sortVariable);
            guidOf[i] = item->GetGuid();
        }
        const std::vector<int> order = OrgSortOrder(byItem, m_ascending, &input);
        m_hintItems = items;
        m_hintOrder = order;
        m_hintRows.assign(items.size(), -1);
        for (size_t row = 0; row < order.size(); ++row) {
            const int index = order[row];
            m_hintRows[index] = static_cast<int>(row);
            if (items[index])
                guids << std::move(guidOf[index]);
        }
        m_hintKeys.swap(byItem);
        m_guidsFollowHint = std::find(items.begin(), items.end(), nullptr) == items.end();
        // A hint is matched by addresses in order; lists given in another order keep none.
        if (!std::is_sorted(items.begin(), items.end(), std::less<const COrgItem*>()))
            m_hintItems.clear();
        m_hintVariable = m_sortVariable;
        m_hintAscending = m_ascending;
    } else {
        for (const COrgItem* item : items) {
            if (item)
                guids << item->GetGuid();
        }
    }
    m_guids.swap(guids);
}

bool COrgItemListRows::RefillFromHint(const std::vector<const COrgItem*>& items) {
    const size_t count = items.size();
    if (count == 0 || !m_guidsFollowHint || m_guids.size() != static_cast<qsizetype>(count) ||
        m_hintVariable != m_sortVariable || m_hintAscending != m_ascending || m_hintItems != items ||
        m_hintOrder.size() != count || m_hintKeys.size() != count)
        return false;
    // Which values changed, reading the items in store order (the order of their memory). The
    // rows keep their GUID texts where the items still hold the same ones: copying a hundred
    // thousand of them again costs more than the rest of the refill.
    std::vector<int> changed;
    std::vector<char> isChanged(count, 0);
    std::vector<char> guidKept(count, 1);
    bool allGuidsKept = true;
    for (size_t i = 0; i < count; ++i) {
        const COrgItem* item = items[i];
        // A gone item's key is equal to every other, which no insertion can honour.
        if (!item)
            return false;
        const QString& shown = m_guids.at(m_hintRows[i]);
        const QString& guid = item->GetGuid();
        if (shown.constData() != guid.constData() || shown.size() != guid.size()) {
            guidKept[i] = 0;
            allGuidsKept = false;
        }
        if (m_hintKeys[i].StillFits(*item, m_sortVariable))
            continue;
        COrgSortKey key(*item, m_sortVariable);
        if (key.SameValue(m_hintKeys[i]))
            continue;
        m_hintKeys[i] = std::move(key);
        isChanged[i] = 1;
        changed.push_back(static_cast<int>(i));
    }
    // Past a few changes a whole sort costs no more.
    if (changed.size() > count / 8)
        return false;
    if (changed.empty() && allGuidsKept)
        return true; // the rows as they stand are the answer
    // The order a whole sort would give: by value, and rows of equal value in the order they had,
    // which is the order the sort would have met them in.
    const auto compare = [this](int a, int b) {
        const int byValue = OrgCompareSortKeys(m_hintKeys[a], m_hintKeys[b], m_ascending);
        return byValue != 0 ? byValue : m_hintRows[a] - m_hintRows[b];
    };
    OrgMergeSort(changed, compare);
    std::vector<int> order;
    order.reserve(count);
    std::vector<int> kept;
    kept.reserve(count - changed.size());
    for (int index : m_hintOrder) {
        if (!isChanged[index])
            kept.push_back(index);
    }
    size_t from = 0;
    for (int index : changed) {
        // The first kept row that comes after the changed one; the changed rows are in order, so
        // each search starts where the last one ended.
        size_t low = from;
        size_t high = kept.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (compare(kept[middle], index) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(from),
                     kept.begin() + static_cast<std::ptrdiff_t>(low));
        order.push_back(index);
        from = low;
    }
    order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(from), kept.end());
    QStringList guids;
    guids.reserve(static_cast<qsizetype>(count));
    for (size_t row = 0; row < count; ++row) {
        const int index = order[row];
        if (guidKept[index])
            guids << std::move(m_guids[m_hintRows[index]]);
        else
            guids << items[index]->GetGuid();
    }
    for (size_t row = 0; row < count; ++row)
        m_hintRows[order[row]] = static_cast<int>(row);
    m_hintOrder.swap(order);
    m_guids.swap(guids);
    return true;
}

std::vector<int> COrgItemListRows::HintedOrder(const std::vector<const COrgItem*>& items,
                                               std::vector<int>& earlier) const {
    earlier.assign(items.size(), -1);
    std::vector<int> input(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        input[i] = static_cast<int>(i);
    const std::less<const COrgItem*> before;
    // The items of both refills are matched by one walk, which needs both in address order, as
    // the store gives them; any other order goes to the sort as it came.
    if (m_hintItems.empty() || m_hintVariable != m_sortVariable || m_hintAscending != m_ascending ||
        !std::is_sorted(items.begin(), items.end(), before))
        return input;
    std::vector<int> atRow(m_hintItems.size(), -1);
    std::vector<int> unseen;
    size_t hint = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        while (hint < m_hintItems.size() && before(m_hintItems[hint], items[i]))
            ++hint;
        if (hint < m_hintItems.size() && m_hintItems[hint] == items[i] && items[i]) {
            earlier[i] = static_cast<int>(hint);
            atRow[static_cast<size_t>(m_hintRows[hint++])] = static_cast<int>(i);
        } else {
            unseen.push_back(static_cast<int>(i));
        }
    }
    size_t next = 0;
    for (int index : atRow) {
        if (index >= 0)
            input[next++] = index;
    }
    for (int index : unseen)
        input[next++] = index;
    return input;
}

const QString& COrgItemListRows::GuidAt(int row) const {
    static const QString none;
    if (row < 0 || row >= RowCount())
        return none;
    return m_guids[row];
}

void COrgItemListRows::BuildIndex() const {
    if (m_indexValid)
        return;
    m_rowOf.clear();
    m_rowOf.reserve(m_guids.size());
    // Backwards, so that of two rows with one GUID the first is found, as a scan would.
    for (qsizetype row = m_guids.size() - 1; row >= 0; --row)
        m_rowOf.insert(SOrgGuidKey{m_guids[row]}, static_cast<int>(row));
    m_indexValid = true;
}

int COrgItemListRows::RowOf(const QString& guid) const {
    if (guid.isEmpty() || m_guids.isEmpty())
        return -1;
    BuildIndex();
    return m_rowOf.value(SOrgGuidKey{guid}, -1);
}

COrgItem* COrgItemListRows::ItemAt(int row, COrgDocument* doc) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    doc = OrgDocOrCurrent(doc);
    return doc ? doc->FindItemByGuid(m_guids[row]) : nullptr;
}

SOrgListViewState COrgItemListRows::SaveState(const std::vector<int>& selectedRows, int focusedRow,
                                              int topRow, int horizontalScroll) const {
    SOrgListViewState state;
    for (int row : selectedRows) {
        if (row >= 0 && row < RowCount())
            state.selectedGuids << m_guids[row];
    }
    state.focusedGuid = GuidAt(focusedRow);
    state.topRow = std::max(0, topRow);
    state.horizontalScroll = horizontalScroll;
    return state;
}

SOrgListRestore COrgItemListRows::RestoreState(const SOrgListViewState& state) const {
    SOrgListRestore restore;
    // A selection of a few rows is found by one pass over the rows; only a large one is worth
    // the index of every row.
    QStringList wanted = state.selectedGuids;
    wanted << state.focusedGuid;
    std::vector<int> found(static_cast<size_t>(wanted.size()), -1);
    if (m_indexValid || wanted.size() > 16) {
        for (qsizetype i = 0; i < wanted.size(); ++i)
            found[i] = RowOf(wanted[i]);
    } else {
        qsizetype left = 0;
        for (const QString& guid : wanted)
            left += guid.isEmpty() ? 0 : 1;
        // The GUIDs saved before the refill share their text with the items' own, and so with
        // the new rows: matching those by address reads no row's text, which on a long list is
        // most of the cost. What is left is found by comparing texts.
        for (qsizetype row = 0; row < m_guids.size() && left > 0; ++row) {
            const QChar* rowData = m_guids[row].constData();
            for (qsizetype i = 0; i < wanted.size(); ++i) {
                if (found[i] < 0 && !wanted[i].isEmpty() && wanted[i].constData() == rowData &&
                    wanted[i].size() == m_guids[row].size()) {
                    found[i] = static_cast<int>(row);
                    --left;
                }
            }
        }
        for (qsizetype row = 0; row < m_guids.size() && left > 0; ++row) {
            const QString& rowGuid = m_guids[row];
            for (qsizetype i = 0; i < wanted.size(); ++i) {
                if (found[i] < 0 && !wanted[i].isEmpty() && SOrgGuidKey::Same(wanted[i], rowGuid)) {
                    found[i] = static_cast<int>(row);
                    --left;
                }
            }
        }
    }
    restore.focusedRow = found.back();
    found.pop_back();
    for (int row : found) {
        if (row >= 0)
            restore.selectedRows.push_back(row);
    }
    std::sort(restore.selectedRows.begin(), restore.selectedRows.end());
    restore.selectedRows.erase(std::unique(restore.selectedRows.begin(), restore.selectedRows.end()),
                               restore.selectedRows.end());
    // The view keeps its place by position, as the list did before: the rows above the top one
    // may have changed, but the view does not jump.
    restore.topRow = std::clamp(state.topRow, 0, std::max(0, RowCount() - 1));
    restore.horizontalScroll = state.horizontalScroll;
    return restore;
}

SOrgListCell COrgItemListRows::Cell(int row, int column, const SOrgListCellOptions& options,
                                    COrgDocument* doc) const {
    if (column < 0 || column >= ColumnCount())
        return {};
    const COrgItem* item = ItemAt(row, doc);
    if (!item)
        return {};
    return OrgListCell(*item, m_columns[column].variable, options);
}

QString COrgItemListRows::InvalidRowText() const {
    return m_listType == OrgItemToDo ? kOrgListInvalidItemText : QString();
}

QString COrgItemListRows::DetailText(int row, COrgDocument* doc) const {
    const COrgItem* item = ItemAt(row, doc);
    return item ? OrgListDetailText(*item) : QString();
}

bool COrgItemListRows::Emphasized(int row, COrgDocument* doc) const {
    const COrgItem* item = ItemAt(row, doc);
    return item && OrgListRowEmphasized(*item);
}
