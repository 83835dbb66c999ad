/*
 * Tests how due reminders are turned into windows, or into one grouped window, and how those
 * windows react to task changes, minimizing and closing. Fake windows stand in for the real ones:
 * closing one postpones its task by 15 minutes and unregisters it, while dropping only
 * unregisters. The fake host creates windows at positions from the real placement function and
 * keeps every window it ever made so tests can inspect them afterwards. Each fixture test runs
 * against an options file in a temporary directory, with the grouping setting re-read and the
 * clock stopped at 10 June 2024 12:00.
 */
#include "base/options.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "schedule/reminder_dispatch.h"
#include "schedule/reminder_window_model.h"
#include "schedule/schedule_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The work area is 1600 x 1000, and the placement cases below are worked against it.
const SOrgRect kWorkArea{0, 0, 1600, 1000};
const SOrgRect kTemplate{50, 60, 350, 160}; // 300 x 100 where the template puts it

// A window that behaves as the real one: closing postpones its task and unregisters it.
class COrgFakeReminderWindow : public COrgReminderWindow {
public:
    // The stuck flag is fixed at creation and decides whether a close request is ignored.
    COrgFakeReminderWindow(QString guid, SOrgRect rect, COrgDocument* doc, bool stuck)
        : m_guid(std::move(guid)), m_rect(rect), m_doc(doc), m_stuck(stuck) {}
    SOrgRect WindowRect() const override { return m_rect; }
    // Every request is counted, even one that is ignored, so the closing test can see how often
    // dispatch asked.
    void CloseWindow() override {
        ++m_closeRequests;
        if (m_stuck)
            return;
        // The task is postponed before the window leaves the registry, mirroring what the real
        // window does on close.
        OrgRemindIn15Minutes(m_guid, m_doc);
        OrgUnregisterReminderWindow(this);
    }
    void MinimizeWindow() override { ++m_minimized; }
    void RaiseWindow() override { ++m_raised; }
    void RefreshWindow(const COrgItem& task) override { m_shownTitles << task.GetTitle(); }
    // Dropping marks the window and unregisters it without postponing the task, which lets tests
    // tell a drop from a close.
    void DropWindow() override {
        m_dropped = true;
        OrgUnregisterReminderWindow(this);
    }

    QString m_guid;
    SOrgRect m_rect;
    COrgDocument* m_doc;
    bool m_stuck;
    int m_closeRequests = 0;
    int m_minimized = 0;
    int m_raised = 0;
    QStringList m_shownTitles; // refreshes, in order
    bool m_dropped = false;
};

class COrgFakeWindowHost : public COrgReminderWindows {
public:
    explicit COrgFakeWindowHost(COrgDocument* doc) : m_doc(doc) {}
    // Each window takes the host's current stuck setting and is placed from the previous window's
    // rectangle. It stays owned by the host even after it unregisters itself.
    COrgReminderWindow* CreateReminderWindow(const COrgItem& task,
                                             const std::optional<SOrgRect>& previous) override {
        m_windows.push_back(std::make_unique<COrgFakeReminderWindow>(
            task.GetGuid(), OrgPlaceReminderWindow(previous, kWorkArea, kTemplate), m_doc, m_stuck));
        return m_windows.back().get();
    }
    void EnsureGroupedWindow() override { ++m_groupedMade; }
    void ClearGroupedList() override { ++m_groupedCleared; }
    void MinimizeGroupedWindow() override { ++m_groupedMinimized; }
    // Records "all" for a full refresh, or else the changed GUIDs joined by commas, so a test can
    // compare the sequence of notices.
    void RefreshGroupedWindow(const QStringList& changed, bool all) override {
        m_groupedChanges << (all ? QStringLiteral("all") : changed.join(QLatin1Char(',')));
    }

    // Compares GUIDs exactly and returns null when the host never created a window for that GUID.
    COrgFakeReminderWindow* WindowOf(const QString& guid) const {
        for (const auto& window : m_windows)
            if (window->m_guid == guid)
                return window.get();
        return nullptr;
    }

    COrgDocument* m_doc;
    bool m_stuck = false;
    std::vector<std::unique_ptr<COrgFakeReminderWindow>> m_windows;
    int m_groupedMade = 0;
    int m_groupedCleared = 0;
    int m_groupedMinimized = 0;
    QStringList m_groupedChanges;
};

class ReminderDispatch : public ::testing::Test {
protected:
    // Options go to a file inside the temporary directory, and the grouping setting is reset so
    // that each test reads the option afresh.
    void SetUp() override {
        OrgSetOptionsFileForTests(m_dir.filePath("org_options.ini"));
        OrgResetOptionsForTests();
        OrgResetReminderGroupingForTests();
    }
    void TearDown() override {
        // Windows still registered are removed first, so the next test starts with an empty
        // registry.
        for (auto& window : m_host.m_windows)
            OrgUnregisterReminderWindow(window.get());
        OrgResetReminderGroupingForTests();
        OrgResetOptionsForTests();
        OrgSetOptionsFileForTests(QString());
    }
    // The option alone is not enough: the grouping setting is read once, so it must be reset for
    // the new value to take effect.
    void Group(bool on) {
        OrgGetOptions().SetBool(kOrgOptGroupReminders, on);
        OrgResetReminderGroupingForTests();
    }
    // The task starts on 3 June at 09:00, a week before the stopped clock. With a popup reminder
    // at 0 minutes, it is already due at the first check.
    QString AddDue(const QString& title, int priority = 50, bool repeating = false) {
        COrgItem task = Task(title, At(2024, 6, 3, 9));
        Remind(task, "popup", 0, "minutes");
        task.SetPriority(priority);
        if (repeating)
            Repeat(task, "day(s)");
        return m_doc.AddItem(task).GetGuid();
    }
    QString Rect(int i) const {
        const SOrgRect& r = m_host.m_windows[i]->m_rect;
        return QStringLiteral("%1,%2 %3x%4").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height());
    }

    // Member order matters: the document is declared before the host that points to it, and the
    // desktop before the guard that installs it.
    QTemporaryDir m_dir;
    COrgDocument m_doc;
    COrgFakeWindowHost m_host{&m_doc};
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgStoppedClock m_clock{At(2024, 6, 10, 12)};
};
} // namespace

// The first window's right edge sits 5 px inside the area (1600 - 5 = 1595) and its top is 5. Each
// next window is placed 30 px left and 40 px down.
TEST_F(ReminderDispatch, OneWindowPerDueTaskStackedFromTheTopRight) {
    AddDue("a", 10);
    AddDue("b", 20);
    AddDue("c", 30);
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    ASSERT_EQ(m_host.m_windows.size(), 3u);
    EXPECT_EQ(Rect(0), "1295,5 300x100");
    EXPECT_EQ(Rect(1), "1265,45 300x100");
    EXPECT_EQ(Rect(2), "1235,85 300x100");
    EXPECT_EQ(OrgReminderWindowCount(), 3);

    // However many checks pass, a task keeps its one window, brought back on top each time.
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    EXPECT_EQ(m_host.m_windows.size(), 3u);
    for (const auto& window : m_host.m_windows)
        EXPECT_EQ(window->m_raised, 2);
    // With grouping off, the grouped window is never made or cleared.
    EXPECT_EQ(m_host.m_groupedMade + m_host.m_groupedCleared, 0);
}

TEST_F(ReminderDispatch, ChangedTasksAreShownAnewOrTheirWindowsGo) {
    const QString renamed = AddDue("renamed");
    const QString completed = AddDue("completed");
    const QString switchedOff = AddDue("switched off");
    const QString deleted = AddDue("deleted");
    const QString daily = AddDue("daily", 50, true);
    const QString untouched = AddDue("untouched");
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    ASSERT_EQ(OrgReminderWindowCount(), 6);

    // Nothing is said about the untouched task's change, so its window must not be refreshed.
    m_doc.FindItemByGuid(renamed)->SetTitle("renamed again");
    m_doc.FindItemByGuid(completed)->SetCompletion(100);
    m_doc.FindItemByGuid(switchedOff)->Vars().SetString(kOrgVarReminderType, "none");
    m_doc.FindItemByGuid(untouched)->SetTitle("changed, but nobody said so");
    ASSERT_TRUE(OrgDontRemindAgain(daily, &m_doc));
    m_doc.RemoveItemsAt({m_doc.FindItemByGuid(deleted)->GetIndex()});
    // GUIDs in notices may come in any letter case.
    OrgReminderTasksChanged(SOrgChange::Items({renamed.toLower(), completed, switchedOff, deleted, daily}),
                            &m_host, &m_doc);

    EXPECT_EQ(m_host.WindowOf(renamed)->m_shownTitles, QStringList{"renamed again"});
    EXPECT_FALSE(m_host.WindowOf(renamed)->m_dropped);
    for (const QString& gone : {completed, switchedOff, deleted, daily}) {
        EXPECT_TRUE(m_host.WindowOf(gone)->m_dropped);
        EXPECT_EQ(m_host.WindowOf(gone)->m_closeRequests, 0); // dropped, not postponed
    }
    // The completed task's window was dropped rather than closed, so no postponement time was
    // stored on it.
    EXPECT_FALSE(m_doc.FindItemByGuid(completed)->Vars().Find(kOrgVarReminderAt));
    EXPECT_TRUE(m_host.WindowOf(untouched)->m_shownTitles.isEmpty());
    EXPECT_EQ(OrgReminderWindowCount(), 2);

    // "Anything may have changed" looks at every open window.
    m_doc.FindItemByGuid(untouched)->SetCompletion(100);
    // A full-change notice revisits each open window: the renamed one is refreshed a second time
    // and the now-completed one is dropped.
    OrgReminderTasksChanged(SOrgChange::AllItems(), &m_host, &m_doc);
    EXPECT_TRUE(m_host.WindowOf(untouched)->m_dropped);
    EXPECT_EQ(m_host.WindowOf(renamed)->m_shownTitles.size(), 2);
    EXPECT_EQ(OrgReminderWindowCount(), 1);
}

// With grouping on, the minimize event goes to the grouped window. Change notices are forwarded as
// a GUID list or as "all" for a tree change, and no single windows are ever created.
TEST_F(ReminderDispatch, GroupedWindowIsMinimizedAndToldOfChanges) {
    Group(true);
    const QString a = AddDue("a");
    OrgCheckReminders(kOrgReminderMinimize, &m_host, &m_doc);
    EXPECT_EQ(m_host.m_groupedMinimized, 1);
    OrgReminderTasksChanged(SOrgChange::Items({a}), &m_host, &m_doc);
    OrgReminderTasksChanged(SOrgChange::Tree(), &m_host, &m_doc);
    EXPECT_EQ(m_host.m_groupedChanges, (QStringList{a, "all"}));
    EXPECT_TRUE(m_host.m_windows.empty());
}

// Minimizing reaches each open window once. Closing sends one close request per window, empties
// the registry and leaves the plain task with a postponement time.
TEST_F(ReminderDispatch, ClosingClosesEveryWindowAndPostponesPlainTasks) {
    const QString plain = AddDue("plain");
    AddDue("daily", 50, true);
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    ASSERT_EQ(OrgReminderWindowCount(), 2);

    OrgCheckReminders(kOrgReminderMinimize, &m_host, &m_doc);
    EXPECT_EQ(m_host.m_windows[0]->m_minimized + m_host.m_windows[1]->m_minimized, 2);

    OrgCheckReminders(kOrgReminderClosing, &m_host, &m_doc);
    EXPECT_EQ(OrgReminderWindowCount(), 0);
    EXPECT_TRUE(m_doc.FindItemByGuid(plain)->Vars().Find(kOrgVarReminderAt));
    EXPECT_EQ(m_host.m_windows[0]->m_closeRequests + m_host.m_windows[1]->m_closeRequests, 2);
}

// A window that never leaves the registry receives exactly 1000 close requests, after which
// closing stops asking.
TEST_F(ReminderDispatch, ClosingGivesUpOnAWindowThatStays) {
    AddDue("stuck");
    m_host.m_stuck = true;
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    OrgCheckReminders(kOrgReminderClosing, &m_host, &m_doc);
    EXPECT_EQ(m_host.m_windows[0]->m_closeRequests, 1000);
}

// Across the open, timer and closing events, the grouped window is made once and its list cleared
// once.
TEST_F(ReminderDispatch, GroupingOpensNoWindowsAndIsReadOnce) {
    Group(true);
    AddDue("a");
    OrgCheckReminders(kOrgReminderOpened, &m_host, &m_doc);
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    OrgCheckReminders(kOrgReminderClosing, &m_host, &m_doc);
    EXPECT_TRUE(m_host.m_windows.empty());
    EXPECT_EQ(m_host.m_groupedMade, 1);
    EXPECT_EQ(m_host.m_groupedCleared, 1);

    // A change of the option waits for the next run.
    OrgGetOptions().SetBool(kOrgOptGroupReminders, false);
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    EXPECT_TRUE(m_host.m_windows.empty());
    OrgResetReminderGroupingForTests();
    OrgCheckReminders(kOrgReminderTimer, &m_host, &m_doc);
    EXPECT_EQ(m_host.m_windows.size(), 1u);
}

// "Last that fits" moves the previous top of 860 to 900, ending exactly at the bottom of 1000. A
// previous top of 861 would end at 1001, so the window wraps to top 0 while still moving 30 px
// left. A previous rectangle partly outside the work area falls back to the template position.
TEST(ReminderPlacement, StacksWrapsAndFallsBack) {
    struct {
        const char* name;
        std::optional<SOrgRect> previous;
        SOrgRect expect;
    } cases[] = {
        {"first window", std::nullopt, {1295, 5, 1595, 105}},
        {"next one down and left", SOrgRect{1295, 5, 1595, 105}, {1265, 45, 1565, 145}},
        {"last that fits", SOrgRect{1000, 860, 1300, 960}, {970, 900, 1270, 1000}},
        {"back to the top", SOrgRect{1000, 861, 1300, 961}, {970, 0, 1270, 100}},
        {"previous off the left edge", SOrgRect{-10, 100, 290, 200}, kTemplate},
        {"previous below the work area", SOrgRect{500, 950, 800, 1050}, kTemplate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrgPlaceReminderWindow(c.previous, kWorkArea, kTemplate), c.expect);
    }
}

// GUIDs match regardless of letter case, so a second window for "{abc}" is refused. The refused
// window has no GUID in the registry.
TEST(ReminderRegistry, OneWindowPerGuidWhateverTheCase) {
    COrgDocument doc;
    COrgFakeReminderWindow first("{ABC}", {}, &doc, false), second("{abc}", {}, &doc, false);
    EXPECT_TRUE(OrgRegisterReminderWindow("{ABC}", &first));
    EXPECT_FALSE(OrgRegisterReminderWindow("{abc}", &second));
    EXPECT_EQ(OrgFindReminderWindow("{abc}"), &first);
    EXPECT_EQ(OrgReminderWindowGuid(&first), "{ABC}");
    EXPECT_EQ(OrgReminderWindowGuid(&second), "");
    OrgUnregisterReminderWindow(&first);
    EXPECT_EQ(OrgFindReminderWindow("{ABC}"), nullptr);
    EXPECT_EQ(OrgReminderWindowCount(), 0);
}

// Labels switch at the boundaries shown: 33 gives low, 34 to 66 normal and 67 or more high.
// Repeating tasks get no postpone button and a tooltip limited to the current recurrence.
TEST(ReminderWindowText, PriorityLabelsAndRepeatingTasks) {
    COrgStoppedClock clock(At(2024, 6, 10, 8));
    struct {
        int priority;
        bool repeating;
        const char* label;
        bool high;
    } cases[] = {
        {33, false, "low priority", false},
        {34, false, "normal priority", false},
        {66, true, "normal priority, recurring task", false},
        {67, false, "high priority", true},
        {100, true, "high priority, recurring task", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priority);
        COrgItem task = Task("Pay rent", At(2024, 6, 10, 0));
        task.SetPriority(c.priority);
        if (c.repeating)
            Repeat(task, "day(s)");
        const SOrgReminderWindowText text = OrgReminderWindowText(task);
        EXPECT_EQ(text.priorityLabel, QString::fromLatin1(c.label));
        EXPECT_EQ(text.highPriority, c.high);
        EXPECT_EQ(text.caption, "Pay rent");
        EXPECT_EQ(text.postponeEnabled, !c.repeating);
        EXPECT_EQ(text.dontRemindTooltip, c.repeating
                                              ? "Disables reminder for this recurrence only"
                                              : "Disables reminder, but doesn't remove the item itself");
        // The date is printed as month/day/year under the C locale, and the time part is left out
        // when the start is midnight.
        EXPECT_EQ(text.startText, "06/10/24"); // midnight: no time (C locale)
    }
    EXPECT_EQ(OrgReminderWindowText(Task("t", At(2024, 6, 10, 9, 5))).startText, "06/10/24 09:05:00");

    // A repeating task is reminded of today's occurrence, not of its first one.
    COrgItem daily = Task("Standup", At(2024, 6, 3, 9, 5));
    Repeat(daily, "day(s)");
    // Started on 3 June with a daily repeat, the task has an occurrence on 10 June, so that date
    // is shown with the original time.
    EXPECT_EQ(OrgReminderWindowText(daily).startText, "06/10/24 09:05:00");
    // Every 2 days from 3 June gives 5, 7, 9 and 11 June. Since none falls on 10 June, the stored
    // start is shown instead.
    Repeat(daily, "day(s)", 2); // not today: the stored start is all there is to show
    EXPECT_EQ(OrgReminderWindowText(daily).startText, "06/03/24 09:05:00");
}

TEST_F(ReminderDispatch, GroupedRefreshAndButtons) {
    const QString plain = AddDue("plain");
    const QString daily = AddDue("daily", 60, true);

    // Given the earlier list {plain}, both tasks are due, only daily counts as added, and the
    // caption shows the due count.
    SOrgGroupedRefresh refresh = OrgRefreshGroupedReminders({plain}, &m_doc);
    EXPECT_EQ(refresh.due, (QStringList{plain, daily}));
    EXPECT_EQ(refresh.added, QStringList{daily});
    EXPECT_TRUE(refresh.anyNew);
    EXPECT_TRUE(refresh.visible);
    EXPECT_EQ(refresh.caption, "Reminders [2]");
    // The lower-case GUID still matches plain, so nothing is reported as new.
    refresh = OrgRefreshGroupedReminders({plain.toLower(), daily}, &m_doc);
    EXPECT_FALSE(refresh.anyNew);

    // The pair turns off postponing and editing but allows "don't remind", a single plain task
    // allows both, and an empty selection allows nothing.
    SOrgGroupedButtons buttons = OrgGroupedReminderButtons({plain, daily}, &m_doc);
    EXPECT_FALSE(buttons.remindIn15);
    EXPECT_TRUE(buttons.dontRemind);
    EXPECT_FALSE(buttons.edit);
    buttons = OrgGroupedReminderButtons({plain}, &m_doc);
    EXPECT_TRUE(buttons.remindIn15);
    EXPECT_TRUE(buttons.edit);
    buttons = OrgGroupedReminderButtons({}, &m_doc);
    EXPECT_FALSE(buttons.remindIn15 || buttons.dontRemind || buttons.edit);

    // Both tasks are affected, after which nothing is due, the grouped window is hidden and the
    // caption count drops to zero.
    EXPECT_EQ(OrgGroupedDontRemindAgain({plain, daily}, &m_doc), 2);
    refresh = OrgRefreshGroupedReminders({plain, daily}, &m_doc);
    EXPECT_TRUE(refresh.due.isEmpty());
    EXPECT_FALSE(refresh.visible);
    EXPECT_EQ(refresh.caption, "Reminders [0]");
}

TEST(ReminderNotice, OneTaskOrSeveral) {
    COrgItem first = Task("Dentist", At(2024, 6, 10, 9, 5));
    COrgItem untitled = Task("", At(2024, 6, 10));
    // A single task shows its title and start. An untitled task falls back to "Reminder", and an
    // empty list gives an empty summary.
    SOrgReminderNotice notice = OrgReminderNotice({&first});
    EXPECT_EQ(notice.summary, "Dentist");
    EXPECT_EQ(notice.body, "06/10/24 09:05:00");
    EXPECT_EQ(OrgReminderNotice({&untitled}).summary, "Reminder");
    EXPECT_TRUE(OrgReminderNotice({}).summary.isEmpty());

    // The tasks are held in a vector that outlives the pointer list, so the pointers stay valid
    // during each call.
    std::vector<COrgItem> tasks;
    for (int i = 1; i <= 7; ++i)
        tasks.push_back(Task(QStringLiteral("T%1").arg(i), At(2024, 6, 10)));
    std::vector<const COrgItem*> seven;
    for (const COrgItem& task : tasks)
        seven.push_back(&task);
    // Seven tasks list the first five titles followed by "and 2 more", while two tasks are listed
    // in full with no tail.
    notice = OrgReminderNotice(seven);
    EXPECT_EQ(notice.summary, "7 reminders");
    EXPECT_EQ(notice.body, "T1\nT2\nT3\nT4\nT5\nand 2 more");
    seven.resize(2);
    EXPECT_EQ(OrgReminderNotice(seven).body, "T1\nT2");
}

TEST_F(ReminderDispatch, GroupedActionsBeepWhenNothingChanges) {
    const QString plain = AddDue("plain");
    const QString daily = AddDue("daily", 50, true);

    // Each of these five calls changes nothing and beeps once, giving a count of 5.
    EXPECT_EQ(OrgGroupedRemindIn15Minutes({}, &m_doc), 0);
    EXPECT_EQ(OrgGroupedRemindIn15Minutes({daily}, &m_doc), 0);
    EXPECT_EQ(OrgGroupedRemindAt({}, &m_doc), 0);
    EXPECT_EQ(OrgGroupedDontRemindAgain({}, &m_doc), 0);
    EXPECT_FALSE(OrgGroupedEdit({}, &m_doc));
    EXPECT_EQ(m_ui.Beeps(), 5);

    // Only the plain task is postponed, so the call returns 1 without another beep, and the daily
    // task stays due.
    EXPECT_EQ(OrgGroupedRemindIn15Minutes({plain, daily}, &m_doc), 1);
    EXPECT_EQ(m_ui.Beeps(), 5);
    EXPECT_EQ(OrgRefreshGroupedReminders({}, &m_doc).due, QStringList{daily});
}

TEST_F(ReminderDispatch, EditPostponesThenOpensTheEditor) {
    const QString plain = AddDue("plain");
    const QString daily = AddDue("daily", 50, true);
    COrgFakeMainWindow window;
    // The fake main window records which editors were opened. It is unset before it is destroyed
    // at the end of the test.
    OrgSetMainWindow(&window);
    EXPECT_TRUE(OrgReminderEdit(plain, &m_doc));
    EXPECT_TRUE(OrgGroupedEdit({daily}, &m_doc));
    // An unknown GUID returns false and opens no editor.
    EXPECT_FALSE(OrgReminderEdit("{00000000-0000-0000-0000-000000000000}", &m_doc));
    OrgSetMainWindow(nullptr);
    EXPECT_EQ(window.m_openedEditors, (QStringList{plain, daily}));
    // Editing postponed the plain task but left the repeating daily task without a postponement
    // time.
    EXPECT_TRUE(m_doc.FindItemByGuid(plain)->Vars().Find(kOrgVarReminderAt));
    EXPECT_FALSE(m_doc.FindItemByGuid(daily)->Vars().Find(kOrgVarReminderAt));
}
