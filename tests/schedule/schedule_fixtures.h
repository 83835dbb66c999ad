#pragma once
// Small builders shared by the scheduling tests: dates, tasks and a stopped clock.

#include "base/date_time.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/item.h"
#include "support/item_builder.h"

#include <QDateTime>

inline COrgDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return COrgDateTime::FromFields(y, mo, d, h, mi, s);
}

inline QString Ymdhms(const COrgDateTime& date) {
    return date.ToQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A task from start to end (an hour later when not given).
inline COrgTestItem Task(const QString& title, const COrgDateTime& start,
                         const COrgDateTime& end = COrgDateTime()) {
    return COrgTestItem(OrgItemTask, title)
        .From(start)
        .To(end == COrgDateTime() ? COrgDateTime(start.GetDouble() + 1.0 / 24) : end);
}

inline void Repeat(COrgItem& task, const QString& type, qint64 count = 1) {
    task.Vars().SetInt64(kOrgVarRepeatActive, 1);
    task.Vars().SetString(kOrgVarRepeatType, type);
    task.Vars().SetInt64(kOrgVarRepeatCount, count);
}

inline void Remind(COrgItem& task, const QString& type, qint64 count, const QString& units) {
    task.Vars().SetString(kOrgVarReminderType, type);
    task.Vars().SetInt64(kOrgVarReminderCount, count);
    task.Vars().SetString(kOrgVarReminderUnits, units);
}

// Stops the clock at a time for the life of the object; Set moves it.
class COrgStoppedClock {
public:
    explicit COrgStoppedClock(const COrgDateTime& at) { Set(at); }
    ~COrgStoppedClock() { OrgSetNowForTests({}); }
    COrgStoppedClock(const COrgStoppedClock&) = delete;
    COrgStoppedClock& operator=(const COrgStoppedClock&) = delete;
    void Set(const COrgDateTime& at) {
        const QDateTime when = at.ToQDateTime();
        OrgSetNowForTests([when] { return when; });
    }
};
