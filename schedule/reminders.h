#pragma once
// Reminders of tasks: when a task's reminder falls due, which tasks are due now, and what
// postponing and dismissing change. The windows that show due tasks (and the timer that asks)
// only call these.

#include "base/date_time.h"

#include <QString>
#include <vector>

class COrgDocument;
class COrgItem;

inline const QString kOrgVarReminderType = QStringLiteral("reminder_s_type");
inline const QString kOrgVarReminderCount = QStringLiteral("reminder_n_before_count");
inline const QString kOrgVarReminderUnits = QStringLiteral("reminder_s_before_units");
inline const QString kOrgVarReminderAt = QStringLiteral("reminder_d_at");
inline const QString kOrgVarReminderSound = QStringLiteral("org_reminder_s_sound_path");

inline const QString kOrgReminderPopup = QStringLiteral("popup");
inline const QString kOrgReminderNone = QStringLiteral("none");

// The trace line of a postponement stored with the wrong type.
inline const QString kOrgReminderAtTypeError = QStringLiteral("error: reminder_d_at is not type of double");

// The task's start less its lead time (minutes, hours or days, any letter case; another unit
// gives the start itself). False when the count or the units are missing or the start is not a
// valid date.
bool OrgGetReminderTime(const COrgItem& task, COrgDateTime& time);

// Any type but the empty text and "none" (in any letter case) turns the reminder on.
bool OrgIsReminderOn(const COrgItem& task);

// The tasks of the document whose reminder is due at now, in the order the reminders are shown:
// by priority as the lists sort it, ascending. The pointers point into the document: hold its
// lock while using them.
void OrgCollectDueReminders(const COrgDateTime& now, std::vector<COrgItem*>& due,
                            COrgDocument* doc = nullptr);
// The due rule for one item at now (anything but a task is never due).
bool OrgIsReminderDue(const COrgItem& item, const COrgDateTime& now);

// State changes behind the reminder windows' buttons. Each names the task by GUID and leaves a
// task that no longer exists alone (false).
// Postpones a task that does not repeat to when (its reminder turned on again); a repeating task
// is left as it is.
bool OrgPostponeReminder(const QString& guid, const COrgDateTime& when, COrgDocument* doc = nullptr);
// Postpones a task that does not repeat to now plus 15 minutes; a repeating task is left as it is.
bool OrgRemindIn15Minutes(const QString& guid, COrgDocument* doc = nullptr);
// Postpones a task that does not repeat to a time the user picks from the time menu (from now);
// false when the menu is cancelled or the task repeats.
bool OrgRemindAt(const QString& guid, COrgDocument* doc = nullptr);
// A repeating task: dismissed for the rest of today's occurrence, on the item in memory only, so
// reloading the database or a restart brings it back. Otherwise: its reminder is turned off (the
// task stays), which is saved.
bool OrgDontRemindAgain(const QString& guid, COrgDocument* doc = nullptr);
