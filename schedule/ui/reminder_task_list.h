#pragma once
// The list the grouped reminder window shows its due tasks in. The program's item lists are
// windows of a later folder (views/ui), so the main window makes one and hands it in through
// this interface.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

class COrgReminderTaskList {
public:
    virtual ~COrgReminderTaskList() = default;

    // The list's widget, a child of the parent it was made for.
    virtual QWidget* Widget() const = 0;
    // Shows these tasks, in this order; the tasks still shown stay selected.
    virtual void ShowTasks(const QStringList& guids) = 0;
    virtual QStringList SelectedTasks() const = 0;
    virtual void SelectTasks(const QStringList& guids) = 0;
    // The width in pixels the list needs to show its columns side by side.
    virtual int FullWidth() const = 0;

    // Set by the window: the selection changed; a task was double-clicked.
    std::function<void()> onSelectionChanged;
    std::function<void(const QString& guid)> onActivated;
};

using COrgReminderTaskListFactory = std::function<std::unique_ptr<COrgReminderTaskList>(QWidget* parent)>;
