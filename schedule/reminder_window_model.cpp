/*
 * Computes what the reminder windows show and carries out their buttons. It takes the document's
 * lock for its own reads, and the reminders functions it calls change the tasks. The grouped
 * window passes the GUIDs it lists to OrgRefreshGroupedReminders. It passes its selection to
 * OrgGroupedReminderButtons and to the OrgGrouped actions, which count the tasks they changed and
 * beep when there is nothing to act on. OrgReminderNotice builds the desktop notification from the
 * same start text that a per-task window shows.
 */
#include "schedule/reminder_window_model.h"

#include "base/date_math.h"
#include "base/date_text.h"
#include "platform/desktop.h"
#include "schedule/reminders.h"
#include "schedule/repetition.h"
#include "schedule/time_menu.h"
#include "store/document.h"
#include "store/guid_key.h"

#include <QSet>
#include <vector>

namespace {
// A GUID with no item counts as not repeating.
bool IsRepeatingTask(COrgDocument* doc, const QString& guid) {
    const COrgItem* item = doc->FindItemByGuid(guid);
    return item && OrgIsRepeating(*item);
}
} // namespace

SOrgReminderWindowText OrgReminderWindowText(const COrgItem& task) {
    SOrgReminderWindowText text;
    const bool repeating = OrgIsRepeating(task);
    const int priority = task.GetPriority();
    text.caption = task.GetTitle();
    // The priority bands are up to 33, 34 to 66, and 67 upward. For example, 50 gives "normal
    // priority", and a repeating task adds ", recurring task".
    text.priorityLabel = priority <= 33   ? QStringLiteral("low priority")
                         : priority <= 66 ? QStringLiteral("normal priority")
                                          : QStringLiteral("high priority");
    if (repeating)
        text.priorityLabel += QStringLiteral(", ") + QStringLiteral("recurring task");
    // Uses the same 67 threshold as the high band above, so the tint and the label agree.
    text.highPriority = priority >= 67;
    // OrgPostponeReminder refuses repeating tasks, so the button would have no effect for them.
    text.postponeEnabled = !repeating;
    text.dontRemindTooltip = repeating
                                 ? QStringLiteral("Disables reminder for this recurrence only")
                                 : QStringLiteral("Disables reminder, but doesn't remove the item itself");
    // A repeating task keeps its first occurrence's start: the reminder is for today's.
    COrgDateTime when = task.GetTaskStart();
    if (repeating) {
        const COrgDateTime now = OrgNowWholeSeconds();
        // On a day that is not an occurrence, the stored start is shown. On an occurrence day, the
        // start's time of day is placed on today's date.
        if (OrgOccursOnDate(task, now)) {
            COrgDateTime end;
            OrgGetOccurrenceTimes(task, now, true, when, end);
        }
    }
    COrgDateFields start;
    // An invalid start leaves startText empty.
    if (when.GetFields(start)) {
        // For example, a start at 00:00:00 shows only the date.
        const bool midnight = start.hour == 0 && start.minute == 0 && start.second == 0;
        text.startText =
            OrgFormatDateTimePattern(when, midnight ? QStringLiteral("%x") : QStringLiteral("%x %X"));
    }
    return text;
}

bool OrgReminderEdit(const QString& guid, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    {
        std::lock_guard guard(doc->Lock());
        if (!doc->FindItemByGuid(guid))
            return false;
        // The result is not checked: a repeating task is not postponed, but its editor still opens
        // and the call returns true.
        OrgRemindIn15Minutes(guid, doc);
    }
    // As the item command "Open" does.
    if (COrgMainWindow* window = OrgMainWindow())
        window->OpenItemEditor(guid);
    return true;
}

SOrgGroupedButtons OrgGroupedReminderButtons(const QStringList& selected, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    SOrgGroupedButtons buttons;
    bool anyRepeating = false;
    // One repeating task in the selection disables both postpone buttons.
    for (const QString& guid : selected)
        anyRepeating = anyRepeating || IsRepeatingTask(doc, guid);
    // An empty selection disables every button.
    buttons.remindIn15 = !selected.isEmpty() && !anyRepeating;
    buttons.dontRemind = !selected.isEmpty();
    buttons.edit = selected.size() == 1;
    return buttons;
}

SOrgGroupedRefresh OrgRefreshGroupedReminders(const QStringList& listed, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    SOrgGroupedRefresh refresh;
    // Listed GUIDs match without regard to case.
    QSet<SOrgGuidKey> known;
    for (const QString& guid : listed)
        known.insert(SOrgGuidKey{guid});
    const auto isListed = [&](const QString& guid) { return known.contains(SOrgGuidKey{guid}); };
    {
        std::lock_guard guard(doc->Lock());
        std::vector<COrgItem*> due;
        OrgCollectDueReminders(OrgNowWholeSeconds(), due, doc);
        // The due list is already sorted by priority, so added keeps that order.
        for (const COrgItem* task : due) {
            refresh.due << task->GetGuid();
            if (!isListed(task->GetGuid()))
                refresh.added << task->GetGuid();
        }
        refresh.anyNew = !refresh.added.isEmpty();
    }
    // With nothing due the window hides. With 3 due, the caption reads "Reminders [3]".
    refresh.visible = !refresh.due.isEmpty();
    refresh.caption = QStringLiteral("Reminders [%1]").arg(refresh.due.size());
    return refresh;
}

// There is no separate empty check: an empty selection, or one made only of repeating tasks,
// postpones nothing and so beeps.
int OrgGroupedRemindIn15Minutes(const QStringList& selected, COrgDocument* doc) {
    int postponed = 0;
    for (const QString& guid : selected)
        postponed += OrgRemindIn15Minutes(guid, doc) ? 1 : 0;
    if (postponed == 0)
        OrgDesktop().Beep();
    return postponed;
}

int OrgGroupedRemindAt(const QStringList& selected, COrgDocument* docArg) {
    // The check comes before the menu, so no menu is shown for an empty selection.
    if (selected.isEmpty()) {
        OrgDesktop().Beep();
        return 0;
    }
    COrgDateTime chosen;
    // A negative result means the menu was cancelled: this returns 0 without a beep, and no lock
    // is held while the menu runs.
    if (OrgShowTimeMenu(nullptr, chosen) < 0)
        return 0;
    int postponed = 0;
    for (const QString& guid : selected)
        postponed += OrgPostponeReminder(guid, chosen, docArg) ? 1 : 0;
    return postponed;
}

int OrgGroupedDontRemindAgain(const QStringList& selected, COrgDocument* doc) {
    if (selected.isEmpty()) {
        OrgDesktop().Beep();
        return 0;
    }
    int changed = 0;
    for (const QString& guid : selected)
        changed += OrgDontRemindAgain(guid, doc) ? 1 : 0;
    return changed;
}

bool OrgGroupedEdit(const QStringList& selected, COrgDocument* doc) {
    // Only the first selected task is edited; a task that is gone beeps.
    if (selected.isEmpty() || !OrgReminderEdit(selected.first(), doc)) {
        OrgDesktop().Beep();
        return false;
    }
    return true;
}

SOrgReminderNotice OrgReminderNotice(const std::vector<const COrgItem*>& tasks) {
    constexpr size_t kTitlesShown = 5;
    SOrgReminderNotice notice;
    if (tasks.empty())
        return notice;
    if (tasks.size() == 1) {
        // An untitled single task is shown as "Reminder".
        notice.summary =
            tasks.front()->GetTitle().isEmpty() ? QStringLiteral("Reminder") : tasks.front()->GetTitle();
        notice.body = OrgReminderWindowText(*tasks.front()).startText;
        return notice;
    }
    notice.summary = QStringLiteral("%1 reminders").arg(tasks.size());
    QStringList lines;
    // For example, 8 tasks give the summary "8 reminders", five titles, and "and 3 more".
    for (size_t i = 0; i < tasks.size() && i < kTitlesShown; ++i)
        lines << tasks[i]->GetTitle();
    if (tasks.size() > kTitlesShown)
        lines << QStringLiteral("and %1 more").arg(tasks.size() - kTitlesShown);
    notice.body = lines.join(QLatin1Char('\n'));
    return notice;
}
