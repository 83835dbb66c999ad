#pragma once
// The grouped reminder window's list of due tasks: the any-item list under the reminder columns.

#include "schedule/ui/reminder_task_list.h"

#include <QMetaObject>

class COrgItemListView;

class COrgReminderListView : public COrgReminderTaskList {
public:
    explicit COrgReminderListView(QWidget* parent);
    ~COrgReminderListView() override;

    QWidget* Widget() const override;
    void ShowTasks(const QStringList& guids) override;
    QStringList SelectedTasks() const override;
    void SelectTasks(const QStringList& guids) override;
    int FullWidth() const override;

    COrgItemListView* List() const { return m_list; }

private:
    COrgItemListView* m_list; // owned by its parent
    // The list may outlive this object while its parent is torn down.
    QMetaObject::Connection m_selectionConnection;
    QMetaObject::Connection m_activationConnection;
};

// For the main window to hand to the reminder windows.
std::unique_ptr<COrgReminderTaskList> OrgMakeReminderListView(QWidget* parent);
