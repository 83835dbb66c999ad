// The task editor's scheduling rules: the reminder and repetition controls.
#include "base/paths.h"
#include "editors/task_editor_rules.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "schedule/schedule_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TaskEditorRules, ReminderFieldsOpenAndSave) {
    COrgItem task = Task("t", At(2024, 6, 10, 10));
    // With no stored type, the two flags choose the default: "popup" only when both are true,
    // otherwise "none". Units default to "Minutes" and the count to 0.
    SOrgTaskReminderFields fields = OrgLoadReminderFields(task, false, true);
    EXPECT_EQ(fields.type, "none");
    EXPECT_EQ(fields.units, "Minutes");
    EXPECT_EQ(fields.count, 0);
    EXPECT_EQ(OrgLoadReminderFields(task, true, true).type, "popup");
    EXPECT_EQ(OrgLoadReminderFields(task, true, false).type, "none");

    // The stored reminder time is removed by each save below, whatever type is chosen.
    task.Vars().SetDouble(kOrgVarReminderAt, 45000.0);
    // Save keeps a negative count as it is, stored as a 64-bit integer rather than text.
    OrgSaveReminderFields(task, "popup", "hours", -2);
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderType), "popup");
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderUnits), "hours");
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderCount)->GetType(), OrgVarInt64);
    EXPECT_EQ(task.Vars().GetInt64(kOrgVarReminderCount), -2);
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderAt), nullptr);
    // Once a type is stored it wins over the flags: with both false, "popup" still loads.
    fields = OrgLoadReminderFields(task, false, false);
    EXPECT_EQ(fields.type, "popup");
    EXPECT_EQ(fields.units, "hours");
    EXPECT_EQ(fields.count, -2);

    // Nothing selected is "none", and the lead time is left as it was.
    task.Vars().SetDouble(kOrgVarReminderAt, 45000.0);
    // Units and count from the previous save stay; "days" and 9 are not written.
    OrgSaveReminderFields(task, "", "days", 9);
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderType), "none");
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderUnits), "hours");
    EXPECT_EQ(task.Vars().GetInt64(kOrgVarReminderCount), -2);
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderAt), nullptr);
}

TEST(TaskEditorRules, RepeatingBoxAndControls) {
    COrgItem task = Task("t", At(2024, 6, 10, 10));
    // The box reads any nonzero active value as ticked, but OrgIsRepeating does not count 2 as
    // repeating. Saving the box as ticked writes a value it does count, and unticking writes 0.
    EXPECT_FALSE(OrgLoadRepeatingBox(task));
    task.Vars().SetInt64(kOrgVarRepeatActive, 2);
    EXPECT_TRUE(OrgLoadRepeatingBox(task));
    EXPECT_FALSE(OrgIsRepeating(task));
    OrgSaveRepeatingBox(task, true);
    EXPECT_TRUE(OrgIsRepeating(task));
    OrgSaveRepeatingBox(task, false);
    EXPECT_EQ(task.Vars().GetInt64(kOrgVarRepeatActive), 0);

    task.Vars().SetString(kOrgVarRepeatType, "weekly");
    task.Vars().SetString(kOrgVarRepeatWeekdays, "fri,");
    // The summary follows the box state passed in, not the stored value, which is 0 here. Passing
    // true with "popup" enables both buttons; false with "none" disables both and blanks the
    // summary.
    SOrgTaskScheduleControls controls = OrgTaskScheduleControls(task, true, "popup");
    EXPECT_EQ(controls.repetitionSummary, "Repeating: active. Weekly (fri).");
    EXPECT_TRUE(controls.reminderDetailsEnabled);
    EXPECT_TRUE(controls.repetitionMoreEnabled);
    controls = OrgTaskScheduleControls(task, false, "none");
    EXPECT_EQ(controls.repetitionSummary, "");
    EXPECT_FALSE(controls.reminderDetailsEnabled);
    EXPECT_FALSE(controls.repetitionMoreEnabled);
}
