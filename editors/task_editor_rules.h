#pragma once
// The task editor's share of scheduling: what its reminder and repetition controls show when it
// opens, what they write when it saves, which of them are enabled, and the reminder sound
// choice. The editor window copies these to and from its controls.

#include <QString>

class COrgItem;

// The reminder controls as the editor shows them.
struct SOrgTaskReminderFields {
    QString type;  // text to select in the type list ("none", "popup")
    QString units; // text to select in the unit list
    qint32 count = 0;
};

// newTask: a task being created, whose type follows the option "show reminders by default"
// (org_opt_b_show_reminders_by_default), passed in as showByDefault.
SOrgTaskReminderFields OrgLoadReminderFields(const COrgItem& task, bool newTask, bool showByDefault);
// Saving always drops a postponement, so editing a task cancels it. An empty selected type is
// "none"; units and count are written only while the type is not "none".
void OrgSaveReminderFields(COrgItem& task, const QString& selectedType, const QString& units, qint32 count);

// The "&Repeating task" box: checked for any active value above 0 (only 1 makes the task repeat);
// saving writes 1 or 0.
bool OrgLoadRepeatingBox(const COrgItem& task);
void OrgSaveRepeatingBox(COrgItem& task, bool checked);

// The refresh run when the editor opens, the box is clicked, the reminder type changes or the
// repetition dialog closes.
struct SOrgTaskScheduleControls {
    QString repetitionSummary;
    bool reminderDetailsEnabled = false; // count, unit and the reminder "More..."
    bool repetitionMoreEnabled = false;  // the repetition "More..."
};
SOrgTaskScheduleControls OrgTaskScheduleControls(const COrgItem& task, bool repeatingChecked,
                                                 const QString& reminderType);
