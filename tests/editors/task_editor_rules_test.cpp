// The task editor's scheduling rules: the reminder and repetition controls and the reminder
// sound choice.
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
    SOrgTaskReminderFields fields = OrgLoadReminderFields(task, false, true);
    EXPECT_EQ(fields.type, "none");
    EXPECT_EQ(fields.units, "Minutes");
    EXPECT_EQ(fields.count, 0);
    EXPECT_EQ(OrgLoadReminderFields(task, true, true).type, "popup");
    EXPECT_EQ(OrgLoadReminderFields(task, true, false).type, "none");

    task.Vars().SetDouble(kOrgVarReminderAt, 45000.0);
    OrgSaveReminderFields(task, "popup", "hours", -2);
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderType), "popup");
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderUnits), "hours");
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderCount)->GetType(), OrgVarInt64);
    EXPECT_EQ(task.Vars().GetInt64(kOrgVarReminderCount), -2);
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderAt), nullptr);
    fields = OrgLoadReminderFields(task, false, false);
    EXPECT_EQ(fields.type, "popup");
    EXPECT_EQ(fields.units, "hours");
    EXPECT_EQ(fields.count, -2);

    // Nothing selected is "none", and the lead time is left as it was.
    task.Vars().SetDouble(kOrgVarReminderAt, 45000.0);
    OrgSaveReminderFields(task, "", "days", 9);
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderType), "none");
    EXPECT_EQ(task.Vars().GetString(kOrgVarReminderUnits), "hours");
    EXPECT_EQ(task.Vars().GetInt64(kOrgVarReminderCount), -2);
    EXPECT_EQ(task.Vars().Find(kOrgVarReminderAt), nullptr);
}

TEST(TaskEditorRules, RepeatingBoxAndControls) {
    COrgItem task = Task("t", At(2024, 6, 10, 10));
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
    SOrgTaskScheduleControls controls = OrgTaskScheduleControls(task, true, "popup");
    EXPECT_EQ(controls.repetitionSummary, "Repeating: active. Weekly (fri).");
    EXPECT_TRUE(controls.reminderDetailsEnabled);
    EXPECT_TRUE(controls.repetitionMoreEnabled);
    controls = OrgTaskScheduleControls(task, false, "none");
    EXPECT_EQ(controls.repetitionSummary, "");
    EXPECT_FALSE(controls.reminderDetailsEnabled);
    EXPECT_FALSE(controls.repetitionMoreEnabled);
}

TEST(ReminderSound, ChoiceRoundTrip) {
    struct {
        const char* stored;
        EOrgReminderSound choice;
        const char* play;
    } cases[] = {
        {"", EOrgReminderSound::Default, "reminder.wav"},
        {"none", EOrgReminderSound::None, ""},
        {"/home/a/bell.wav", EOrgReminderSound::Custom, "/home/a/bell.wav"},
        {"None", EOrgReminderSound::Custom, "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(OrgReminderSoundChoice(stored), c.choice);
        EXPECT_EQ(OrgReminderSoundValue(c.choice, stored), stored);
        EXPECT_EQ(OrgReminderSoundToPlay(c.choice, stored), QString::fromLatin1(c.play));
    }
}

TEST(ReminderSound, ResolvesBesideTheProgramThenInSounds) {
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(program.path()).mkdir("sounds"));
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(program.filePath("reminder.wav")));
    ASSERT_TRUE(touch(program.filePath("sounds/bell.wav")));
    ASSERT_TRUE(touch(program.filePath("sounds/chime.mp3")));
    ASSERT_TRUE(touch(elsewhere.filePath("custom.wav")));
    const QString sounds = program.filePath("sounds");

    struct {
        QString name;
        QString expect;
    } cases[] = {
        {"reminder.wav", program.filePath("reminder.wav")},
        {"reminder", program.filePath("reminder.wav")},
        {"bell", sounds + "/bell.wav"},
        {"chime.mp3", sounds + "/chime.mp3"},
        {elsewhere.filePath("custom"), elsewhere.filePath("custom.wav")},
        {"/nowhere/at/all/bell.wav", sounds + "/bell.wav"},
        {"C:\\Media\\bell", sounds + "/bell.wav"},
        {"missing", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(QDir::cleanPath(OrgResolveSoundFile(c.name, program.path())),
                  c.expect.isEmpty() ? QString() : QDir::cleanPath(c.expect));
    }
}
