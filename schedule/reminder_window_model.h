#pragma once
// What the reminder windows show and do, without the windows: the texts and states of a
// per-task window, and the grouped window's refresh, buttons and actions. The windows draw these
// and route their buttons here.

#include <QString>
#include <QStringList>
#include <vector>

class COrgDocument;
class COrgItem;

// A per-task window's contents.
struct SOrgReminderWindowText {
    QString caption;           // the task's title
    QString priorityLabel;     // tooltip of the icon strip
    bool highPriority = false; // tinted background, kOrgHighPriorityReminderColor
    bool postponeEnabled = false;
    QString dontRemindTooltip;
    // The start in the locale's date and time, the time left out at midnight; for a repeating
    // task, the start of today's occurrence.
    QString startText;
};
inline constexpr int kOrgHighPriorityReminderColor[3] = {255, 239, 225};
SOrgReminderWindowText OrgReminderWindowText(const COrgItem& task);

// "Edit" (in both kinds of window): postpones a task that does not repeat by 15 minutes, then
// opens it in its editor. False when the task is gone.
bool OrgReminderEdit(const QString& guid, COrgDocument* doc = nullptr);

// The grouped window's buttons for a selection of tasks.
struct SOrgGroupedButtons {
    bool remindIn15 = false; // also "Remind in...": a selection without repeating tasks
    bool dontRemind = false;
    bool edit = false; // exactly one selected
};
SOrgGroupedButtons OrgGroupedReminderButtons(const QStringList& selected, COrgDocument* doc = nullptr);

// One refresh of the grouped window (every 15 seconds, and after each action).
struct SOrgGroupedRefresh {
    QStringList due;     // GUIDs of the due tasks, in order: the new list
    QStringList added;   // those of them that were not listed
    bool anyNew = false; // a due task that was not listed: flash the caption
    bool visible = false;
    QString caption; // "Reminders [n]"
};
SOrgGroupedRefresh OrgRefreshGroupedReminders(const QStringList& listed, COrgDocument* doc = nullptr);

// The grouped window's actions on the selected tasks. Each beeps when there is nothing to act
// on and returns how many tasks it changed (the window refreshes when that is more than 0).
int OrgGroupedRemindIn15Minutes(const QStringList& selected, COrgDocument* doc = nullptr);
// One time menu for all of them.
int OrgGroupedRemindAt(const QStringList& selected, COrgDocument* doc = nullptr);
int OrgGroupedDontRemindAgain(const QStringList& selected, COrgDocument* doc = nullptr);
bool OrgGroupedEdit(const QStringList& selected, COrgDocument* doc = nullptr);

// The desktop notification for tasks that have just become due (shown while the main window is
// out of sight): one task gives its title and start; several give their count and titles, the
// first five of them.
struct SOrgReminderNotice {
    QString summary;
    QString body;
};
SOrgReminderNotice OrgReminderNotice(const std::vector<const COrgItem*>& tasks);
