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

// The "Reminder options" dialog's sound choice, kept in org_reminder_s_sound_path: empty for
// the default sound, "none" for silence, else a file.
enum class EOrgReminderSound { Default, None, Custom };
inline const QString kOrgDefaultReminderSound = QStringLiteral("reminder.wav");
inline const QString kOrgSoundFileTitle = QStringLiteral("Locate sound file");
inline const QString kOrgSoundFileFilter = QStringLiteral(".wav files|*.wav||");

EOrgReminderSound OrgReminderSoundChoice(const QString& storedPath);
// What OK stores for a choice (customText is the edit's text).
QString OrgReminderSoundValue(EOrgReminderSound choice, const QString& customText);
// What "&Play" plays before resolving: the shipped sound, the edit's path, or nothing.
QString OrgReminderSoundToPlay(EOrgReminderSound choice, const QString& customText);

// The file to play for a sound name: ".wav" is added when the name has no extension; a name
// that names no file is looked for in "sounds" under the program folder. A relative name is
// taken relative to the program folder (where the shipped sounds are), not to whatever folder
// the program was started from. Empty when no file is found. An empty programFolder means the
// running executable's folder.
QString OrgResolveSoundFile(const QString& name, const QString& programFolder = QString());
