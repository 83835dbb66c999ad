#pragma once
// The one grouped reminder window: every due task in a list, and the four actions for the
// selected ones. It refreshes itself every 15 seconds from its own timer, shows itself while there
// are due tasks and hides while there are none; closing it only hides it until the next refresh
// that finds tasks due. Like the per-task windows it is a top-level window kept above the others
// that appears without taking the keyboard focus.

#include "schedule/ui/reminder_task_list.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class COrgDocument;
class QLabel;
class QPushButton;
class QTimer;

class COrgRemindersGroupedDlg : public QDialog {
    Q_OBJECT
public:
    // doc null: the open database. Made hidden; its timer starts at once.
    explicit COrgRemindersGroupedDlg(const COrgReminderTaskListFactory& makeList,
                                     COrgDocument* doc = nullptr);
    ~COrgRemindersGroupedDlg() override;

    // One tick of the 500 ms timer (public so tests drive it): the buttons follow the selection,
    // and every 30th tick the list is refreshed.
    void OnTick();
    // Collects the due tasks again, keeping the selection; flashes when a task is new and shows or
    // hides the window.
    void Refresh();
    // "closing": the list is emptied (and the window, having nothing to show, hidden).
    void Clear();

    // The buttons, on the selected tasks.
    void RemindIn15Minutes();
    void RemindAt();
    void DontRemindAgain();
    void Edit();

    COrgReminderTaskList& List() const { return *m_list; }
    const QStringList& Listed() const { return m_listed; }

    // Tasks that were not listed before a refresh (for the sound and the desktop notice).
    std::function<void(const QStringList& added)> onTasksAdded;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Esc and the close box: hidden until the next refresh that finds tasks due.
    void reject() override;

private:
    void UpdateButtons();
    // The first time the window shows: wide enough for its columns, in the top-right corner
    // where the per-task windows would be. Later it stays where the user put it.
    void FitAndPlace();
    // After an action that changed tasks.
    void RefreshIfChanged(int changed);

    COrgDocument* m_doc;
    std::unique_ptr<COrgReminderTaskList> m_list;
    QStringList m_listed;
    int m_ticks = 0;
    bool m_placed = false;
    QTimer* m_timer = nullptr;
    QLabel* m_selectedLabel = nullptr;
    QPushButton* m_remindIn15 = nullptr;
    QPushButton* m_remindAt = nullptr;
    QPushButton* m_dontRemind = nullptr;
    QPushButton* m_edit = nullptr;
};
