/*
 * Tests the reminder rules: how a task's lead count and units become a reminder time, which tasks
 * OrgCollectDueReminders reports at a given moment, and how postponing (OrgRemindIn15Minutes,
 * OrgRemindAt) and dismissing (OrgDontRemindAgain) change that answer. The Reminders fixture gives
 * each test one document and a fake desktop that answers menus and records messages, and DueTitles
 * turns the due list into titles. Tests whose code reads the current time pin it with
 * COrgStoppedClock; the due checks pass the moment directly. Tasks are built with the Task, Remind
 * and Repeat helpers, which write the item's variables.
 */
#include "base/date_math.h"
#include "base/trace.h"
#include "editors/task_editor_rules.h"
#include "platform/fake_desktop.h"
#include "schedule/reminder_dispatch.h"
#include "schedule/reminders.h"
#include "schedule/schedule_fixtures.h"
#include "schedule/time_menu.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// m_guard is declared after m_ui, so it is built with the address of a fake that already exists
// and is destroyed before that fake.
class Reminders : public ::testing::Test {
protected:
    // Hands back the document's own item, so callers take the GUID from what the document holds
    // rather than from the local task.
    COrgItem& Add(const COrgItem& item) { return m_doc.AddItem(item); }
    // Titles come out in the order OrgCollectDueReminders fills the vector;
    // SortedByPriorityAscending depends on that order being kept.
    QStringList DueTitles(const COrgDateTime& now) {
        std::vector<COrgItem*> due;
        OrgCollectDueReminders(now, due, &m_doc);
        QStringList titles;
        for (const COrgItem* item : due)
            titles << item->GetTitle();
        return titles;
    }
    // Only membership is checked, so other due tasks in m_doc do not affect the answer.
    bool IsDue(const QString& title, const COrgDateTime& now) { return DueTitles(now).contains(title); }

    COrgDocument m_doc;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

// Every row starts at 10:00 on 10 June 2024. Unit names match in any letter case ("HOURS"), an
// unknown unit ("weeks") leaves the start time unchanged, and a negative count moves the time
// after the start. Only the low 32 bits of the count are used: 0x10000000F keeps 0xF, which is 15
// minutes and gives 09:45.
TEST(ReminderTime, LeadTimeInEachUnit) {
    struct {
        const char* name;
        qint64 count;
        const char* units;
        const char* expect; // null: no reminder time
    } cases[] = {
        {"15 minutes", 15, "minutes", "2024-06-10 09:45:00"},
        {"1 day", 1, "days", "2024-06-09 10:00:00"},
        {"2 hours in capitals", 2, "HOURS", "2024-06-10 08:00:00"},
        {"weeks are not a unit", 3, "weeks", "2024-06-10 10:00:00"},
        {"negative lead is after the start", -30, "Minutes", "2024-06-10 10:30:00"},
        {"only the low 32 bits", 0x10000000FLL, "minutes", "2024-06-10 09:45:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COrgItem task = Task(QStringLiteral("t"), At(2024, 6, 10, 10));
        Remind(task, "popup", c.count, QString::fromLatin1(c.units));
        COrgDateTime time;
        // This must hold for every row, including "weeks", so an unknown unit still yields a time
        // rather than a failure.
        ASSERT_TRUE(OrgGetReminderTime(task, time));
        EXPECT_EQ(Ymdhms(time), QString::fromLatin1(c.expect));
    }
}

// Each step restores one piece, so at each check exactly one of count, units or a valid start is
// missing.
TEST(ReminderTime, NoneWithoutCountUnitsOrStart) {
    COrgItem task = Task(QStringLiteral("t"), At(2024, 6, 10, 10));
    COrgDateTime time;
    task.Vars().SetString(kOrgVarReminderUnits, "minutes");
    EXPECT_FALSE(OrgGetReminderTime(task, time));
    task.Vars().Remove(kOrgVarReminderUnits);
    task.Vars().SetInt64(kOrgVarReminderCount, 5);
    EXPECT_FALSE(OrgGetReminderTime(task, time));
    task.Vars().SetString(kOrgVarReminderUnits, "minutes");
    // Count and units are both present again here, so only the invalid start makes the call fail.
    task.SetTaskStart(COrgDateTime(0.0, COrgDateTime::Invalid));
    EXPECT_FALSE(OrgGetReminderTime(task, time));
}

// A task is due from its reminder time onward with no upper bound, so it is still due two days
// later. Completion 100 stops it but 99 does not. The type matches in any letter case, and "sound"
// counts while "none", an empty type or a missing type do not. To-dos never qualify, and without a
// count there is no computed time. A double postponement replaces the computed time in both
// directions.
TEST_F(Reminders, DueRule) {
    // Monday 10 June 2024.
    struct {
        const char* name;
        std::function<COrgItem()> task;
        COrgDateTime now;
        bool due;
    } cases[] = {
        {"15 minutes: a second early",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 15, "minutes");
             return t;
         },
         At(2024, 6, 10, 9, 44, 59), false},
        {"15 minutes: on time",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 15, "minutes");
             return t;
         },
         At(2024, 6, 10, 9, 45), true},
        {"15 minutes: long after",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 15, "minutes");
             return t;
         },
         At(2024, 6, 12, 9, 45), true},
        {"1 day: from yesterday at the start time",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 1, "days");
             return t;
         },
         At(2024, 6, 9, 10), true},
        {"1 day: not before",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 1, "days");
             return t;
         },
         At(2024, 6, 9, 9, 59, 59), false},
        {"completion 99",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 0, "minutes");
             // 99 still counts as open; the next row shows that 100 is the value that stops the
             // reminder.
             t.SetCompletion(99);
             return t;
         },
         At(2024, 6, 10, 11), true},
        {"completion 100",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 0, "minutes");
             t.SetCompletion(100);
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"type Popup",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "Popup", 0, "minutes");
             return t;
         },
         At(2024, 6, 10, 11), true},
        {"type sound",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "sound", 0, "minutes");
             return t;
         },
         At(2024, 6, 10, 11), true},
        {"type NONE",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "NONE", 0, "minutes");
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"empty type",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "", 0, "minutes");
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"no type",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 0, "minutes");
             t.Vars().Remove(kOrgVarReminderType);
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"a to-do is never reminded",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 0, "minutes");
             t.SetType(OrgItemToDo);
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"no count",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 0, "minutes");
             t.Vars().Remove(kOrgVarReminderCount);
             return t;
         },
         At(2024, 6, 10, 11), false},
        {"postponed into the future",
         [] {
             COrgItem t = Task("t", At(2024, 6, 10, 10));
             Remind(t, "popup", 15, "minutes");
             // The postponement to 12:00 overrides the computed 09:45, so at 11:59:59 the task is
             // not yet due.
             t.Vars().SetDouble(kOrgVarReminderAt, At(2024, 6, 10, 12).GetDouble());
             return t;
         },
         At(2024, 6, 10, 11, 59, 59), false},
        {"postponement passed, without count or units",
         [] {
             COrgItem t = Task("t", At(2024, 6, 20, 10));
             t.Vars().SetString(kOrgVarReminderType, "popup");
             // There is no count and no units: the postponement alone supplies the time, and the
             // start ten days later plays no part.
             t.Vars().SetDouble(kOrgVarReminderAt, At(2024, 6, 10, 12).GetDouble());
             return t;
         },
         At(2024, 6, 10, 12), true},
        {"daily, started last week at 18:00, just after midnight",
         [] {
             // The lead is measured from the stored start, 17:50 on 3 June, which has long passed.
             // So on any day the task occurs it is due from midnight, here 30 seconds after.
             COrgItem t = Task("t", At(2024, 6, 3, 18));
             Repeat(t, "day(s)");
             Remind(t, "popup", 10, "minutes");
             return t;
         },
         At(2024, 6, 10, 0, 0, 30), true},
        {"weekly on another day",
         [] {
             COrgItem t = Task("t", At(2024, 6, 3, 18));
             Repeat(t, "weekly");
             // Only Tuesday is listed and 10 June is a Monday, so the task is not due even at
             // 20:00.
             t.Vars().SetString(kOrgVarRepeatWeekdays, "tue,");
             Remind(t, "popup", 10, "minutes");
             return t;
         },
         At(2024, 6, 10, 20), false},
        {"repeating, first occurrence today, before its reminder",
         [] {
             // The start is today at 18:00, so the reminder is at 17:50 and 17:49 is one minute
             // early.
             COrgItem t = Task("t", At(2024, 6, 10, 18));
             Repeat(t, "day(s)");
             Remind(t, "popup", 10, "minutes");
             return t;
         },
         At(2024, 6, 10, 17, 49), false},
        {"repeating ignores a postponement",
         [] {
             COrgItem t = Task("t", At(2024, 6, 3, 18));
             Repeat(t, "day(s)");
             Remind(t, "popup", 10, "minutes");
             // A repeating task ignores the postponement to 30 June; on an occurrence day after
             // the computed time it is due.
             t.Vars().SetDouble(kOrgVarReminderAt, At(2024, 6, 30).GetDouble());
             return t;
         },
         At(2024, 6, 10, 8), true},
        {"repeating without units",
         [] {
             COrgItem t = Task("t", At(2024, 6, 3, 18));
             Repeat(t, "day(s)");
             Remind(t, "popup", 10, "minutes");
             // Without units OrgGetReminderTime fails, as in NoneWithoutCountUnitsOrStart, so the
             // task never becomes due.
             t.Vars().Remove(kOrgVarReminderUnits);
             return t;
         },
         At(2024, 6, 10, 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own document, so rows cannot see each other's tasks.
        COrgDocument doc;
        COrgItem task = c.task();
        // The row name becomes the title, which identifies the item if a row fails.
        task.SetTitle(QString::fromLatin1(c.name));
        doc.AddItem(task);
        std::vector<COrgItem*> due;
        OrgCollectDueReminders(c.now, due, &doc);
        EXPECT_EQ(due.size(), c.due ? 1u : 0u);
    }
}

// A postponement stored as a string rather than a double is never due, and the call emits exactly
// one trace line. Postponing afterwards writes a double, 15 minutes after the stopped clock, so
// the task is due at 08:15.
TEST_F(Reminders, PostponementOfAnotherTypeIsTracedAndNeverDue) {
    COrgItem task = Task("broken", At(2024, 6, 10, 10));
    Remind(task, "popup", 15, "minutes");
    task.Vars().SetString(kOrgVarReminderAt, "45000");
    const QString guid = Add(task).GetGuid();
    QStringList trace;
    // The listener captures trace by reference, so it is cleared on the next line before trace
    // leaves scope; lines emitted after that are not collected.
    OrgSetTraceListener([&](const QString& line) { trace << line; });
    EXPECT_FALSE(IsDue("broken", At(2024, 6, 11)));
    OrgSetTraceListener({});
    EXPECT_EQ(trace, QStringList{kOrgReminderAtTypeError});

    // Postponing replaces it with a double.
    COrgStoppedClock clock(At(2024, 6, 11, 8));
    ASSERT_TRUE(OrgRemindIn15Minutes(guid, &m_doc));
    EXPECT_TRUE(IsDue("broken", At(2024, 6, 11, 8, 15)));
}

// All three tasks remind at 10:00 (lead 0) and are added as high, low, normal. The result follows
// ascending priority numbers, not the order they were added.
TEST_F(Reminders, SortedByPriorityAscending) {
    for (auto [title, priority] : {std::pair{"high", 80}, {"low", 10}, {"normal", 50}}) {
        COrgItem task = Task(title, At(2024, 6, 10, 10));
        Remind(task, "popup", 0, "minutes");
        task.SetPriority(priority);
        Add(task);
    }
    EXPECT_EQ(DueTitles(At(2024, 6, 10, 10)), (QStringList{"low", "normal", "high"}));
}

// The task starts with type "none"; postponing turns it on as "popup" and stores 12:15 from the
// clock at 12:00.
TEST_F(Reminders, RemindIn15MinutesThenEditorSaveDropsIt) {
    COrgItem task = Task("call", At(2024, 6, 1, 10));
    Remind(task, "none", 15, "minutes");
    const QString guid = Add(task).GetGuid();
    COrgStoppedClock clock(At(2024, 6, 10, 12));

    // The GUID is lower-cased, so the lookup must not depend on letter case.
    ASSERT_TRUE(OrgRemindIn15Minutes(guid.toLower(), &m_doc));
    const COrgItem& stored = *m_doc.FindItemByGuid(guid);
    EXPECT_EQ(stored.Vars().GetString(kOrgVarReminderType), "popup");
    EXPECT_FALSE(IsDue("call", At(2024, 6, 10, 12, 14, 59)));
    // 12:15:00 is the exact boundary: one second earlier was not due.
    EXPECT_TRUE(IsDue("call", At(2024, 6, 10, 12, 15)));

    // The editor's save drops the postponement: the long-passed computed time is due again.
    OrgSaveReminderFields(*m_doc.FindItemByGuid(guid), "popup", "minutes", 15);
    // Saving the editor fields removes the postponement variable altogether.
    EXPECT_EQ(stored.Vars().Find(kOrgVarReminderAt), nullptr);
    // The computed time, 09:45 on 1 June, passed long ago, so 12:01 is already due.
    EXPECT_TRUE(IsDue("call", At(2024, 6, 10, 12, 1)));

    EXPECT_FALSE(OrgRemindIn15Minutes("{00000000-0000-0000-0000-000000000000}", &m_doc));
}

// For a repeating task both postponement calls refuse: they return false, show no menu and leave
// the stored variables as they were.
TEST_F(Reminders, RepeatingTasksAreNotPostponed) {
    COrgItem task = Task("daily", At(2024, 6, 1, 10));
    Repeat(task, "day(s)");
    Remind(task, "popup", 15, "minutes");
    const QString guid = Add(task).GetGuid();
    // The snapshot of the local task's variables is compared with the stored item at the end.
    const COrgVarSet before = task.Vars();
    // The queued answer would feed a menu if one appeared; Calls() staying empty shows that none
    // did.
    m_ui.QueueAnswer(0);

    EXPECT_FALSE(OrgRemindIn15Minutes(guid, &m_doc));
    EXPECT_FALSE(OrgRemindAt(guid, &m_doc));
    EXPECT_TRUE(m_ui.Calls().empty()); // no menu was shown
    EXPECT_EQ(m_doc.FindItemByGuid(guid)->Vars(), before);
}

// Dismissing a repeating task keeps its type, silences it for the rest of the dismissal day and
// lets it be due again after midnight. The dismissal lives on the item: it survives copy
// assignment but is left out of the bytes, so a reloaded document reminds again.
TEST_F(Reminders, DismissingARepeatingTaskLastsUntilMidnight) {
    COrgItem task = Task("standup", At(2024, 6, 3, 9));
    Repeat(task, "day(s)");
    Remind(task, "popup", 5, "minutes");
    const QString guid = Add(task).GetGuid();
    // The stopped clock fixes which day the dismissal belongs to.
    COrgStoppedClock clock(At(2024, 6, 10, 9, 1));

    // With a lead of 5 minutes the reminder time is 08:55, so at 09:01 the task is due.
    ASSERT_TRUE(IsDue("standup", At(2024, 6, 10, 9, 1)));
    ASSERT_TRUE(OrgDontRemindAgain(guid, &m_doc));
    EXPECT_EQ(m_doc.FindItemByGuid(guid)->Vars().GetString(kOrgVarReminderType), "popup");
    EXPECT_FALSE(IsDue("standup", At(2024, 6, 10, 23, 59, 59)));
    EXPECT_TRUE(IsDue("standup", At(2024, 6, 11, 0, 0, 30)));

    // An editor writes back a copy: the dismissal stays with the task.
    COrgItem copy = *m_doc.FindItemByGuid(guid);
    *m_doc.FindItemByGuid(guid) = copy;
    EXPECT_FALSE(IsDue("standup", At(2024, 6, 10, 12)));

    // It is never saved: the database read again (as after a restart) reminds again today.
    COrgDocument reloaded;
    // This round-trips through bytes the way a restart would read the database again.
    ASSERT_TRUE(reloaded.FromBytes(m_doc.ToBytes()));
    std::vector<COrgItem*> due;
    OrgCollectDueReminders(At(2024, 6, 10, 12), due, &reloaded);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0]->GetReminderDismissed(), 0);
    // Identical bytes show that the dismissal adds nothing to the saved form.
    EXPECT_EQ(m_doc.ToBytes(), reloaded.ToBytes());
}

// For a plain task, dismissing sets the type to "none" and leaves the postponement variable where
// it is; the type alone keeps the task from being due. The item count stays at one, and the change
// survives a reload.
TEST_F(Reminders, DismissingAPlainTaskTurnsItsReminderOff) {
    COrgItem task = Task("dentist", At(2024, 6, 10, 10));
    Remind(task, "popup", 15, "minutes");
    task.Vars().SetDouble(kOrgVarReminderAt, At(2024, 6, 10, 11).GetDouble());
    const QString guid = Add(task).GetGuid();
    ASSERT_TRUE(OrgDontRemindAgain(guid, &m_doc));
    const COrgItem& stored = *m_doc.FindItemByGuid(guid);
    EXPECT_EQ(stored.Vars().GetString(kOrgVarReminderType), "none");
    EXPECT_NE(stored.Vars().Find(kOrgVarReminderAt), nullptr);
    EXPECT_FALSE(IsDue("dentist", At(2024, 6, 11)));
    EXPECT_EQ(m_doc.GetItemCount(), 1);
    EXPECT_FALSE(OrgDontRemindAgain("{00000000-0000-0000-0000-000000000000}", &m_doc));

    // This one is the task's own state: it is saved and stays off after the database is read again.
    COrgDocument reloaded;
    ASSERT_TRUE(reloaded.FromBytes(m_doc.ToBytes()));
    std::vector<COrgItem*> due;
    OrgCollectDueReminders(At(2024, 6, 11), due, &reloaded);
    EXPECT_TRUE(due.empty());
    EXPECT_EQ(reloaded.FindItemByGuid(guid)->Vars().GetString(kOrgVarReminderType), "none");
}

// The clock is stopped at 14:20 on 10 June. OrgRemindAt asks the fake desktop for a menu choice
// and stores the chosen moment as a double postponement.
TEST_F(Reminders, RemindAtUsesTheChosenMoment) {
    COrgItem task = Task("report", At(2024, 6, 1, 10));
    Remind(task, "popup", 15, "minutes");
    const QString guid = Add(task).GetGuid();
    COrgStoppedClock clock(At(2024, 6, 10, 14, 20));

    // A cancelled menu changes nothing.
    EXPECT_FALSE(OrgRemindAt(guid, &m_doc));
    // No postponement variable is written when the menu is cancelled.
    EXPECT_EQ(m_doc.FindItemByGuid(guid)->Vars().Find(kOrgVarReminderAt), nullptr);

    // The entry for 08:00 tomorrow gives 11 June 08:00.
    m_ui.ChooseMenuEntry("Tomorow at > 08:00:00");
    ASSERT_TRUE(OrgRemindAt(guid, &m_doc));
    EXPECT_EQ(Ymdhms(COrgDateTime(m_doc.FindItemByGuid(guid)->Vars().GetDouble(kOrgVarReminderAt))),
              "2024-06-11 08:00:00");

    // Hours "0" is now itself: due at the next check.
    m_ui.ChooseMenuEntry("(Hours) from now > 0");
    ASSERT_TRUE(OrgRemindAt(guid, &m_doc));
    // Zero hours from now stores 14:20 itself, so the task is due at that same moment.
    EXPECT_TRUE(IsDue("report", At(2024, 6, 10, 14, 20)));

    // A queued answer of 5000 makes the call fail, and the fake records exactly one message.
    m_ui.QueueAnswer(5000);
    EXPECT_FALSE(OrgRemindAt(guid, &m_doc));
    EXPECT_EQ(m_ui.Messages(), QStringList{"err#17ds4"});
}
