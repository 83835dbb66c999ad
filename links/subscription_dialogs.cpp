/*
 * Backs the subscriptions manager and the edit-subscription dialog with window-free models.
 * COrgSubscriptionsDialogModel copies the current table on construction, and New, Edit and Delete
 * change only that copy. Accept writes the copy back, refreshes the subscribed items and publishes
 * a tree change. COrgSubscriptionEditModel collects the document's folder paths under the document
 * lock, selects the record's destination among them, and Apply turns the edited fields back into a
 * record.
 */
#include "links/subscription_dialogs.h"

#include "links/subscriptions.h"
#include "platform/desktop.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"

#include <mutex>

// The list is built once, on the first call, and every later call returns the same static
// instance.
const QList<COrgListColumn>& OrgSubscriptionsColumns() {
    static const QList<COrgListColumn> columns = {
        {QStringLiteral("Title"), 100},
        {QStringLiteral("Source file"), 300},
        {QStringLiteral("Destination folder"), 50},
    };
    return columns;
}

// The reference binds to the given subscriptions or, when null, to the process-wide ones. The
// table is copied, so nothing reaches the current subscriptions before Accept.
COrgSubscriptionsDialogModel::COrgSubscriptionsDialogModel(COrgSubscriptions* current)
    : m_current(current ? *current : OrgSubscriptions()), m_table(m_current.Table()) {}

QStringList COrgSubscriptionsDialogModel::RowTexts(int row) const {
    // A negative or past-the-end row gives an empty list rather than reading out of bounds.
    if (row < 0 || row >= GetRowCount())
        return {};
    const COrgSubscription& s = m_table.at(row);
    return {s.title, s.sourcePath, s.destFolder};
}

void COrgSubscriptionsDialogModel::Append(const COrgSubscription& record) {
    m_table.append(record);
}

bool COrgSubscriptionsDialogModel::Replace(int row, const COrgSubscription& record) {
    if (row < 0 || row >= GetRowCount())
        return false;
    m_table[row] = record;
    return true;
}

bool COrgSubscriptionsDialogModel::Delete(int row) {
    if (row < 0 || row >= GetRowCount())
        return false;
    // Only a Yes answer removes the row; any other answer leaves the table unchanged and returns
    // false.
    if (OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to remove ") + m_table.at(row).title +
                                    QStringLiteral("?"),
                                QString(), EOrgMsgButtons::YesNo, EOrgMsgIcon::Question) != OrgIdYes)
        return false;
    m_table.removeAt(row);
    return true;
}

bool COrgSubscriptionsDialogModel::Accept(COrgDocument* doc) {
    // SetTable must come before Refresh, because Refresh merges the sources listed in m_current's
    // table.
    m_current.SetTable(m_table);
    const bool refreshed = m_current.Refresh(doc);
    // Subscribed items may have brought their folders.
    OrgPublishChange(SOrgChange::Tree(), doc);
    return refreshed;
}

COrgSubscriptionEditModel::COrgSubscriptionEditModel(const COrgSubscription& record, COrgDocument* docArg)
    : m_title(record.title), m_sourcePath(record.sourcePath), m_active(record.IsActive()), m_record(record) {
    // The lock is held while the folder tree is walked, so the collected paths come from a single
    // state of the tree.
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const COrgFolderTree& tree = doc->Tree();
    tree.Walk([&](COrgFolder* folder) {
        m_folderPaths.append(tree.GetPath(folder));
        return true;
    });
    // The first path that OrgFolderPathsEqual matches is selected. When nothing matches,
    // m_folderIndex stays -1.
    for (int i = 0; i < m_folderPaths.size(); ++i) {
        if (OrgFolderPathsEqual(m_folderPaths[i], record.destFolder)) {
            m_folderIndex = i;
            break;
        }
    }
}

COrgSubscription COrgSubscriptionEditModel::Apply() const {
    COrgSubscription record = m_record;
    record.title = m_title;
    record.sourcePath = m_sourcePath;
    // An index outside FolderPaths(), such as -1 for no selection, stores "\" as the destination
    // folder.
    record.destFolder = m_folderIndex >= 0 && m_folderIndex < m_folderPaths.size()
                            ? m_folderPaths[m_folderIndex]
                            : QStringLiteral("\\");
    record.SetActive(m_active);
    return record;
}
