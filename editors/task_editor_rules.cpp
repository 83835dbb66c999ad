/*
 * Converts between a task's reminder and repetition variables and the values the editor's controls
 * hold. It also works out which schedule controls are enabled. The load functions read the task
 * without changing it, and the save functions write only the variables they name.
 */
#include "editors/task_editor_rules.h"

#include "base/paths.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/item.h"

#include <QFileInfo>

SOrgTaskReminderFields OrgLoadReminderFields(const COrgItem& task, bool newTask, bool showByDefault) {
    SOrgTaskReminderFields fields;
    const COrgVarSet& vars = task.Vars();
    fields.type = vars.GetString(kOrgVarReminderType);
    if (fields.type.isEmpty())
        fields.type = kOrgReminderNone;
    // For a new task, the stored type is ignored, and the option alone decides between popup and
    // none.
    if (newTask)
        fields.type = showByDefault ? kOrgReminderPopup : kOrgReminderNone;
    fields.units = vars.GetString(kOrgVarReminderUnits);
    if (fields.units.isEmpty())
        fields.units = QStringLiteral("Minutes");
    const COrgVar* count = vars.Find(kOrgVarReminderCount);
    // A task without a stored count shows 0.
    fields.count = count ? count->GetInt32() : 0;
    return fields;
}

void OrgSaveReminderFields(COrgItem& task, const QString& selectedType, const QString& units, qint32 count) {
    COrgVarSet& vars = task.Vars();
    const QString type = selectedType.isEmpty() ? kOrgReminderNone : selectedType;
    vars.SetString(kOrgVarReminderType, type);
    // The reminder time is removed on every save, whatever type is chosen.
    vars.Remove(kOrgVarReminderAt);
    // The test ignores case, so "None" also counts as none; in that case the units and count stay
    // as they were stored.
    if (type.compare(kOrgReminderNone, Qt::CaseInsensitive) != 0) {
        vars.SetString(kOrgVarReminderUnits, units);
        vars.SetInt64(kOrgVarReminderCount, count);
    }
}

bool OrgLoadRepeatingBox(const COrgItem& task) {
    const COrgVar* active = task.Vars().Find(kOrgVarRepeatActive);
    // For example, a stored 2 checks the box, and saving then writes 1.
    return active && active->GetInt64() > 0;
}

void OrgSaveRepeatingBox(COrgItem& task, bool checked) {
    task.Vars().SetInt64(kOrgVarRepeatActive, checked ? 1 : 0);
}

SOrgTaskScheduleControls OrgTaskScheduleControls(const COrgItem& task, bool repeatingChecked,
                                                 const QString& reminderType) {
    SOrgTaskScheduleControls controls;
    controls.repetitionSummary = OrgRepetitionSummary(task, repeatingChecked);
    // The same case-insensitive test as in saving decides whether the reminder details are
    // enabled.
    controls.reminderDetailsEnabled = reminderType.compare(kOrgReminderNone, Qt::CaseInsensitive) != 0;
    controls.repetitionMoreEnabled = repeatingChecked;
    return controls;
}
