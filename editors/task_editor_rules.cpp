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
    if (newTask)
        fields.type = showByDefault ? kOrgReminderPopup : kOrgReminderNone;
    fields.units = vars.GetString(kOrgVarReminderUnits);
    if (fields.units.isEmpty())
        fields.units = QStringLiteral("Minutes");
    const COrgVar* count = vars.Find(kOrgVarReminderCount);
    fields.count = count ? count->GetInt32() : 0;
    return fields;
}

void OrgSaveReminderFields(COrgItem& task, const QString& selectedType, const QString& units, qint32 count) {
    COrgVarSet& vars = task.Vars();
    const QString type = selectedType.isEmpty() ? kOrgReminderNone : selectedType;
    vars.SetString(kOrgVarReminderType, type);
    vars.Remove(kOrgVarReminderAt);
    if (type.compare(kOrgReminderNone, Qt::CaseInsensitive) != 0) {
        vars.SetString(kOrgVarReminderUnits, units);
        vars.SetInt64(kOrgVarReminderCount, count);
    }
}

bool OrgLoadRepeatingBox(const COrgItem& task) {
    const COrgVar* active = task.Vars().Find(kOrgVarRepeatActive);
    return active && active->GetInt64() > 0;
}

void OrgSaveRepeatingBox(COrgItem& task, bool checked) {
    task.Vars().SetInt64(kOrgVarRepeatActive, checked ? 1 : 0);
}

SOrgTaskScheduleControls OrgTaskScheduleControls(const COrgItem& task, bool repeatingChecked,
                                                 const QString& reminderType) {
    SOrgTaskScheduleControls controls;
    controls.repetitionSummary = OrgRepetitionSummary(task, repeatingChecked);
    controls.reminderDetailsEnabled = reminderType.compare(kOrgReminderNone, Qt::CaseInsensitive) != 0;
    controls.repetitionMoreEnabled = repeatingChecked;
    return controls;
}

EOrgReminderSound OrgReminderSoundChoice(const QString& storedPath) {
    if (storedPath.isEmpty())
        return EOrgReminderSound::Default;
    if (storedPath == kOrgReminderNone)
        return EOrgReminderSound::None;
    return EOrgReminderSound::Custom;
}

QString OrgReminderSoundValue(EOrgReminderSound choice, const QString& customText) {
    switch (choice) {
    case EOrgReminderSound::Default:
        return QString();
    case EOrgReminderSound::None:
        return kOrgReminderNone;
    case EOrgReminderSound::Custom:
        return customText;
    }
    return QString();
}

QString OrgReminderSoundToPlay(EOrgReminderSound choice, const QString& customText) {
    switch (choice) {
    case EOrgReminderSound::Default:
        return kOrgDefaultReminderSound;
    case EOrgReminderSound::Custom:
        return customText;
    case EOrgReminderSound::None:
        break;
    }
    return QString();
}

QString OrgResolveSoundFile(const QString& nameArg, const QString& programFolderArg) {
    if (nameArg.trimmed().isEmpty())
        return QString();
    const QString programFolder = programFolderArg.isEmpty() ? OrgGetProgramFolder() : programFolderArg;
    // Names may come from databases made on Windows, with backslashes.
    const qsizetype cut = qMax(nameArg.lastIndexOf(QLatin1Char('/')), nameArg.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = nameArg.mid(cut + 1);
    QString name = nameArg;
    if (!fileName.contains(QLatin1Char('.')))
        name += QStringLiteral(".wav");
    const bool absolute = OrgIsAbsolutePath(name);

    const QString asGiven = absolute ? name : OrgPathJoin(programFolder, name);
    if (QFileInfo(asGiven).isFile())
        return asGiven;
    const QString inSounds = OrgPathJoin(OrgPathJoin(programFolder, QStringLiteral("sounds")),
                                         absolute ? name.mid(cut + 1) : name);
    if (QFileInfo(inSounds).isFile())
        return inSounds;
    return QString();
}
