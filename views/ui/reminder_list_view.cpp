/*
 * Adapts an item list view to the reminder task-list interface. Tasks go in through ShowItems
 * under the reminder columns, and selection reads and writes pass straight to the list. The list's
 * selection and activation signals are forwarded to this object's callbacks. The list belongs to
 * the given parent, so this object keeps only the connections, which its destructor cuts.
 */
#include "views/ui/reminder_list_view.h"

#include "store/item_types.h"
#include "views/list_columns_default.h"
#include "views/ui/item_list_view.h"

#include <QHeaderView>
#include <QScrollBar>

COrgReminderListView::COrgReminderListView(QWidget* parent)
    : m_list(new COrgItemListView(OrgItemUndefined, parent)) {
    m_list->setObjectName(QStringLiteral("reminderList"));
    // No columns until the first tasks come: then they open wide enough for what they show.
    m_selectionConnection =
        QObject::connect(m_list, &COrgItemListView::SelectionChangedNotify, m_list, [this] {
            if (onSelectionChanged)
                onSelectionChanged();
        });
    m_activationConnection =
        QObject::connect(m_list, &COrgItemListView::ItemActivated, m_list, [this](const QString& guid) {
            // An empty GUID names no task, so it never reaches onActivated.
            if (onActivated && !guid.isEmpty())
                onActivated(guid);
        });
}

COrgReminderListView::~COrgReminderListView() {
    // The lambdas capture this, and the list can outlive this object under its parent, so both
    // connections are cut first.
    QObject::disconnect(m_selectionConnection);
    QObject::disconnect(m_activationConnection);
}

QWidget* COrgReminderListView::Widget() const {
    return m_list;
}

void COrgReminderListView::ShowTasks(const QStringList& guids) {
    m_list->ShowItems(OrgReminderListColumns(), guids);
}

QStringList COrgReminderListView::SelectedTasks() const {
    return m_list->SelectedGuids();
}

void COrgReminderListView::SelectTasks(const QStringList& guids) {
    m_list->SelectGuids(guids);
}

int COrgReminderListView::FullWidth() const {
    // Width is the columns plus a vertical scroll bar plus the frame on both sides, e.g. 400 + 17
    // + 2×1 = 419.
    return m_list->horizontalHeader()->length() + m_list->verticalScrollBar()->sizeHint().width() +
           2 * m_list->frameWidth();
}

std::unique_ptr<COrgReminderTaskList> OrgMakeReminderListView(QWidget* parent) {
    return std::make_unique<COrgReminderListView>(parent);
}
