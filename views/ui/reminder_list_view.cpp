#include "views/ui/reminder_list_view.h"

#include "store/item_types.h"
#include "views/list_columns_default.h"
#include "views/ui/item_list_view.h"

COrgReminderListView::COrgReminderListView(QWidget* parent)
    : m_list(new COrgItemListView(OrgItemUndefined, parent)) {
    m_list->setObjectName(QStringLiteral("reminderList"));
    m_list->ShowItems(OrgReminderListColumns(), {});
    m_selectionConnection =
        QObject::connect(m_list, &COrgItemListView::SelectionChangedNotify, m_list, [this] {
            if (onSelectionChanged)
                onSelectionChanged();
        });
    m_activationConnection =
        QObject::connect(m_list, &COrgItemListView::ItemActivated, m_list, [this](const QString& guid) {
            if (onActivated && !guid.isEmpty())
                onActivated(guid);
        });
}

COrgReminderListView::~COrgReminderListView() {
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

std::unique_ptr<COrgReminderTaskList> OrgMakeReminderListView(QWidget* parent) {
    return std::make_unique<COrgReminderListView>(parent);
}
