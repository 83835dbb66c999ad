#include "views/list_rows.h"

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
    // The root holds every item; checking each of its paths would only cost time.
    const bool everywhere = folder == QLatin1String("\\");
    const int count = doc->GetItemCount();
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        if (itemType != 0 && item.GetType() != itemType)
            continue;
        if (!everywhere) {
            const QStringList& paths = item.GetFolders();
            if (std::none_of(paths.begin(), paths.end(),
                             [&](const QString& path) { return OrgFolderPathIsAtOrBelow(path, folder); }))
                continue;
        }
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
    QStringList guids;
    guids.reserve(static_cast<qsizetype>(items.size()));
    m_sorted = !m_sortVariable.isEmpty() && OrgColumnListFind(m_columns, m_sortVariable) >= 0;
    if (m_sorted) {
        std::vector<COrgSortKey> keys;
        keys.reserve(items.size());
        for (const COrgItem* item : items)
            keys.push_back(item ? COrgSortKey(*item, m_sortVariable) : COrgSortKey());
        for (int index : OrgSortOrder(std::move(keys), m_ascending)) {
            if (items[index])
                guids << items[index]->GetGuid();
        }
    } else {
        for (const COrgItem* item : items) {
            if (item)
                guids << item->GetGuid();
        }
    }
    m_guids.swap(guids);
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
        m_rowOf.insert(SGuidKey{m_guids[row]}, static_cast<int>(row));
    m_indexValid = true;
}

int COrgItemListRows::RowOf(const QString& guid) const {
    if (guid.isEmpty() || m_guids.isEmpty())
        return -1;
    BuildIndex();
    return m_rowOf.value(SGuidKey{guid}, -1);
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
        for (qsizetype row = 0; row < m_guids.size() && left > 0; ++row) {
            const QString& rowGuid = m_guids[row];
            for (qsizetype i = 0; i < wanted.size(); ++i) {
                if (found[i] < 0 && !wanted[i].isEmpty() && SGuidKey::Same(wanted[i], rowGuid)) {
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
