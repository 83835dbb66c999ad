/*
 * Moves a task's repetition variables into the dialog's fields and back. Load remembers the task
 * and resets every field to its default before reading the stored type. Accept then writes only
 * the variables of the checked mode into that same task, leaving the variables of the other modes
 * as they were. Accept does nothing and returns false until Load has been given a task.
 */
#include "editors/repetition_dialog_model.h"

#include "platform/desktop.h"
#include "schedule/repetition.h"
#include "store/item.h"

namespace {
// The edits are read as the program always read numbers typed there: the leading signed
// integer, cut to 32 bits.
qint32 EditNumber(const QString& text) {
    // For example, "5" gives 5, 4294967297 gives 1 and 4294967295 gives -1, because only the low
    // 32 bits are kept and they are read as signed.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(OrgTextToInt64(text))));
}
} // namespace

const std::array<QString, 3>& COrgRepetitionDialogModel::Units() {
    // This order is the order of the unit list.
    static const std::array<QString, 3> units = {kOrgRepeatDays, kOrgRepeatWeeks, kOrgRepeatYears};
    return units;
}

bool COrgRepetitionDialogModel::Load(COrgItem* task) {
    m_task = task;
    if (!task)
        return false;
    const QString type = OrgRepeatType(*task);
    QString lowered = type.toLower();
    // A task whose type is "none" opens with the interval choice checked, in days, showing the
    // stored count.
    if (lowered == kOrgRepeatNone)
        lowered = kOrgRepeatDays;

    mode = EMode::None;
    unit = kOrgRepeatDays;
    countText = QStringLiteral("1");
    weekdays.fill(false);
    monthDayText.clear();

    // Units are matched against the lowercased type, while weekly and monthly below are matched
    // against the type exactly as stored.
    for (const QString& u : Units()) {
        if (lowered == u) {
            mode = EMode::Interval;
            unit = u;
            countText = QString::number(OrgRepeatCount(*task));
        }
    }
    if (type == kOrgRepeatWeekly) {
        mode = EMode::Weekly;
        const QString days = task->Vars().GetString(kOrgVarRepeatWeekdays);
        for (int i = 0; i < 7; ++i)
            weekdays[i] = days.contains(QLatin1String(kOrgRepeatWeekdayNames[i]));
    }
    if (type == kOrgRepeatMonthly) {
        mode = EMode::Monthly;
        const COrgVar* day = task->Vars().Find(kOrgVarRepeatMonthDay);
        // A task with no stored day of the month shows 1.
        monthDayText = QString::number(day ? day->GetInt64() : 1);
    }
    return true;
}

bool COrgRepetitionDialogModel::Accept() {
    if (!m_task)
        return false;
    COrgVarSet& vars = m_task->Vars();
    switch (mode) {
    case EMode::Interval: {
        vars.SetString(kOrgVarRepeatType, unit);
        const qint32 count = EditNumber(countText);
        // Only zero is refused; a negative count passes on to be stored.
        if (count == 0) {
            OrgDesktop().MessageBox(QStringLiteral("Every 0 ") + unit +
                                    QStringLiteral("\r\nI can't do that."));
            return false;
        }
        // Stored as its 32 bits without sign extension, as the program always stored it; the rule
        // reads the low 32 bits back as signed, so the value means the same.
        vars.SetInt64(kOrgVarRepeatCount, static_cast<qint64>(static_cast<quint32>(count)));
        break;
    }
    case EMode::Weekly: {
        vars.SetString(kOrgVarRepeatType, kOrgRepeatWeekly);
        QString days;
        for (int i = 0; i < 7; ++i) {
            if (weekdays[i])
                days += QLatin1String(kOrgRepeatWeekdayNames[i]) + QLatin1Char(',');
        }
        vars.SetString(kOrgVarRepeatWeekdays, days);
        break;
    }
    case EMode::Monthly: {
        vars.SetString(kOrgVarRepeatType, kOrgRepeatMonthly);
        const qint32 day = EditNumber(monthDayText);
        // The day is checked only against 1 to 31, whatever the month.
        if (day < 1 || day > 31) {
            OrgDesktop().MessageBox(QStringLiteral("Error in \"day of month\""));
            return false;
        }
        vars.SetInt64(kOrgVarRepeatMonthDay, day);
        break;
    }
    // With no choice checked, nothing is written and OK succeeds.
    case EMode::None:
        break;
    }
    return true;
}
