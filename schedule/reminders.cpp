#include "schedule/reminders.h"

#include "base/date_math.h"
#include "base/trace.h"
#include "schedule/repetition.h"
#include "schedule/time_menu.h"
#include "store/document.h"
#include "store/item_compare.h"

#include <mutex>

namespace {
constexpr qint64 kPostponeMinutes = 15;

bool DismissedOn(const COrgItem& item, const COrgOccurrenceDay& today) {
    if (item.GetReminderDismissed() == 0 || !item.GetReminderDismissedAt().IsValid())
        return false;
    qint64 day = 0;
    return OrgDayNumber(item.GetReminderDismissedAt(), day) && day == today.DayNumber();
}

// The due rule for one task at now (whose day is today). What it reads of the variables comes
// decoded from the item (OrgTaskFacts), so a scan of a large database touches little but the
// items themselves.
bool IsDue(const COrgItem& item, qint64 nowSeconds, const COrgOccurrenceDay& today) {
    if (item.GetType() != OrgItemTask || item.GetCompletion() >= 100)
        return false;
    const SOrgTaskFacts facts = OrgTaskFacts(item);
    if (!facts.reminderOn)
        return false;
    if (facts.rule.IsRepeating()) {
        // The reminder time belongs to the first occurrence, so on every later occurrence day it
        // has passed: a repeating task is due from the first check of each of its days.
        if (!facts.rule.OccursOn(today))
            return false;
        if (!facts.hasReminderTime || nowSeconds < facts.reminderSeconds)
            return false;
        return !DismissedOn(item, today);
    }
    switch (facts.at) {
    case SOrgTaskFacts::AtWrongType:
        OrgTrace(kOrgReminderAtTypeError);
        return false;
    case SOrgTaskFacts::AtTime:
        return nowSeconds >= facts.atSeconds;
    case SOrgTaskFacts::AtNone:
        break;
    }
    return facts.hasReminderTime && nowSeconds >= facts.reminderSeconds;
}

} // namespace

bool OrgGetReminderTime(const COrgItem& task, COrgDateTime& time) {
    const COrgVar* units = task.Vars().Find(kOrgVarReminderUnits);
    const COrgVar* count = task.Vars().Find(kOrgVarReminderCount);
    if (!units || !count)
        return false;
    const COrgDateTime& start = task.GetTaskStart();
    if (!start.IsValid())
        return false;
    const qint64 n = count->GetInt32();
    const QString unit = units->GetString();
    qint64 minutes = 0;
    if (unit.compare(QLatin1String("minutes"), Qt::CaseInsensitive) == 0)
        minutes = n;
    else if (unit.compare(QLatin1String("hours"), Qt::CaseInsensitive) == 0)
        minutes = n * 60;
    else if (unit.compare(QLatin1String("days"), Qt::CaseInsensitive) == 0)
        minutes = n * 1440;
    time = minutes == 0 ? start : OrgAddMinutes(start, -minutes);
    return true;
}

bool OrgIsReminderOn(const COrgItem& task) {
    const COrgVar* type = task.Vars().Find(kOrgVarReminderType);
    if (!type)
        return false;
    const QString text = type->GetString();
    return !text.isEmpty() && text.compare(kOrgReminderNone, Qt::CaseInsensitive) != 0;
}

void OrgCollectDueReminders(const COrgDateTime& now, std::vector<COrgItem*>& due, COrgDocument* docArg) {
    due.clear();
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    const COrgOccurrenceDay today(now);
    const qint64 nowSeconds = OrgLinearSeconds(now);
    std::lock_guard guard(doc->Lock());
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        COrgItem& item = doc->GetItemAt(i);
        if (IsDue(item, nowSeconds, today))
            due.push_back(&item);
    }
    OrgSortItems(due, QStringLiteral("org_priority"), true);
}

bool OrgIsReminderDue(const COrgItem& item, const COrgDateTime& now) {
    return IsDue(item, OrgLinearSeconds(now), COrgOccurrenceDay(now));
}

bool OrgPostponeReminder(const QString& guid, const COrgDateTime& when, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    COrgItem* item = doc->FindItemByGuid(guid);
    if (!item || OrgIsRepeating(*item))
        return false;
    item->Vars().SetString(kOrgVarReminderType, kOrgReminderPopup);
    item->Vars().SetDouble(kOrgVarReminderAt, when.GetDouble());
    return true;
}

bool OrgRemindIn15Minutes(const QString& guid, COrgDocument* doc) {
    return OrgPostponeReminder(guid, OrgAddMinutes(OrgNowWholeSeconds(), kPostponeMinutes), doc);
}

bool OrgRemindAt(const QString& guid, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    {
        std::lock_guard guard(doc->Lock());
        const COrgItem* item = doc->FindItemByGuid(guid);
        if (!item || OrgIsRepeating(*item))
            return false;
    }
    // The menu runs the event loop: no lock is held and no item pointer kept across it, since the
    // timer may save, sweep or refresh meanwhile.
    COrgDateTime chosen;
    if (OrgShowTimeMenu(nullptr, chosen) < 0)
        return false;
    return OrgPostponeReminder(guid, chosen, doc);
}

bool OrgDontRemindAgain(const QString& guid, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    COrgItem* item = doc->FindItemByGuid(guid);
    if (!item)
        return false;
    if (OrgIsRepeating(*item))
        item->SetReminderDismissal(1, OrgNowWholeSeconds());
    else
        item->Vars().SetString(kOrgVarReminderType, kOrgReminderNone);
    return true;
}
