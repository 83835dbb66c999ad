// The reminder windows as users meet them, on the offscreen platform: the window of a due task or
// the grouped window's rows, their buttons against a stopped clock, the sound and the desktop
// notice, and the main window's check that opens them while the main window is out of sight.
#include "app/command_ids.h"
#include "app/ui/organizer_dlg.h"
#include "base/date_math.h"
#include "base/options.h"
#include "base/trace.h"
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "schedule/reminder_dispatch.h"
#include "schedule/reminder_window_model.h"
#include "schedule/reminders.h"
#include "schedule/schedule_fixtures.h"
#include "schedule/ui/reminder_dlg.h"
#include "schedule/ui/reminder_window_manager.h"
#include "schedule/ui/reminders_grouped_dlg.h"
#include "store/document.h"
#include "store/item_operations.h"
#include "support/test_support.h"
#include "support/widget_find.h"
#include "views/ui/item_list_view.h"
#include "views/ui/reminder_list_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Each test runs against a stopped clock, a temporary options file and a fake main window, so the
// reminder times in the tests are exact.
class ReminderWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgSetOptionsFileForTests(m_dir.filePath(QStringLiteral("org_options.ini")));
        OrgResetOptionsForTests();
        // Options and the grouping state are reset, so each test starts with separate windows
        // unless it calls Group.
        OrgResetReminderGroupingForTests();
        m_doc = OrgTestFreshCurrentDoc(m_dir.path());
        OrgSetMainWindow(&m_main);
        // Trace lines are collected so a test can assert on them, as the sound test does.
        OrgSetTraceListener([this](const QString& line) { m_traced << line; });
    }
    void TearDown() override {
        // The manager goes first; Settle then deletes its windows before the main window and the
        // document go.
        m_manager.reset();
        Settle();
        OrgSetTraceListener({});
        OrgSetMainWindow(nullptr);
        m_doc->Clear();
        OrgResetReminderGroupingForTests();
        OrgResetOptionsForTests();
        OrgSetOptionsFileForTests(QString());
    }

    void Group() {
        OrgGetOptions().SetBool(kOrgOptGroupReminders, true);
        // The grouping state is reset after the option is set, so the next manager works in
        // grouped mode.
        OrgResetReminderGroupingForTests();
    }
    // A task starting at start, reminded `lead` minutes before.
    QString AddTask(const QString& title, const COrgDateTime& start, int lead = 15, int priority = 50,
                    bool repeating = false) {
        COrgItem task = Task(title, start);
        Remind(task, QStringLiteral("popup"), lead, QStringLiteral("minutes"));
        task.SetPriority(priority);
        if (repeating)
            Repeat(task, QStringLiteral("day(s)"));
        return m_doc->AddItem(task).GetGuid();
    }
    COrgItem* Item(const QString& guid) { return m_doc->FindItemByGuid(guid); }
    // The manager as the main window makes it, with the sound and the notices recorded.
    COrgReminderWindowManager& Manager() {
        // The manager is made on first use; its sound and notice hooks only record, and
        // isMainWindowHidden reads m_mainHidden so a test can put the main window in the tray.
        if (!m_manager) {
            m_manager = std::make_unique<COrgReminderWindowManager>(OrgMakeReminderListView);
            m_manager->playSound = [this](const QString& file) { m_sounds << file; };
            m_manager->notify = [this](const QString& summary, const QString& body) {
                m_notices << summary + QStringLiteral(" / ") + body;
            };
            m_manager->isMainWindowHidden = [this] { return m_mainHidden; };
        }
        return *m_manager;
    }
    // The 45-second check, then what follows it once the event loop is back.
    void Check() {
        OrgCheckReminders(kOrgReminderTimer, &Manager());
        Settle();
    }
    static void Settle() {
        // processEvents does not deliver deleteLater events, so these are sent separately; that
        // lets a closed window's QPointer become null.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<COrgReminderDlg*> Windows() { return Manager().Windows(); }
    COrgReminderDlg* WindowOf(const QString& guid) {
        for (COrgReminderDlg* window : Windows())
            if (window->TaskGuid() == guid)
                return window;
        return nullptr;
    }
    QStringList Captions() {
        QStringList captions;
        for (COrgReminderDlg* window : Windows())
            captions << window->windowTitle();
        return captions;
    }
    COrgDateTime ReminderAt(const QString& guid) {
        const COrgVar* at = Item(guid)->Vars().Find(kOrgVarReminderAt);
        // A task with no reminder-at value gives a null date, which the tests read as "not
        // postponed".
        return at ? COrgDateTime(at->GetDouble()) : COrgDateTime(0.0, COrgDateTime::Null);
    }

    QTemporaryDir m_dir;
    COrgDocument* m_doc = nullptr;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgFakeMainWindow m_main;
    // Every time in these tests is counted from 2024-06-10 12:00.
    COrgStoppedClock m_clock{At(2024, 6, 10, 12)};
    std::unique_ptr<COrgReminderWindowManager> m_manager;
    bool m_mainHidden = false;
    QStringList m_sounds;
    QStringList m_notices;
    QStringList m_traced;
};

} // namespace

// Dentist at 12:10 with a 15-minute lead was due at 11:55, while Later at 18:00 is not due until
// 17:45, so exactly one window opens.
TEST_F(ReminderWindowsTest, ADueTaskGetsOneWindowOnTopOfTheOthers) {
    COrgItem dentist = Task(QStringLiteral("Dentist"), At(2024, 6, 10, 12, 10));
    Remind(dentist, QStringLiteral("popup"), 15, QStringLiteral("minutes"));
    dentist.SetPriority(80);
    dentist.SetBody("{\\rtf1 Bring the X-rays\\par and the card}");
    const QString guid = m_doc->AddItem(dentist).GetGuid();
    AddTask(QStringLiteral("Later"), At(2024, 6, 10, 18));

    Check();
    ASSERT_EQ(Windows().size(), 1);
    COrgReminderDlg* window = Windows().front();
    EXPECT_EQ(window->TaskGuid(), guid);
    EXPECT_TRUE(window->isVisible());
    // The offscreen platform activates every window it shows; the attribute is what asks the
    // desktop's window manager not to.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));

    // The first window sits 5 pixels inside the top-right corner of the work area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // With a work area whose right edge is 799 and a window 300 wide, the left edge is 800 - 300 -
    // 5 = 495.
    EXPECT_EQ(window->frameGeometry().left(), area.right() + 1 - window->width() - 5);
    EXPECT_EQ(window->frameGeometry().top(), area.top() + 5);

    // Title, start and note, top down; a tinted page for a high priority.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dentist"));
    const auto* text = Child<QTextEdit>(*window, "note");
    const QString start = OrgReminderWindowText(dentist).startText;
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("\n") + start + QStringLiteral("\n\nDentist\nBring the X-rays\nand the card"));
    // Blocks 0 to 3 are the empty line, the start, the empty line and the title, so block 3 holds
    // the bold title.
    const QTextBlock title = text->document()->findBlockByNumber(3);
    EXPECT_EQ(title.begin().fragment().text(), QStringLiteral("Dentist"));
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(title.next().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(255, 239, 225));
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_EQ(Child<QWidget>(*window, "iconStrip")->toolTip(), QStringLiteral("high priority"));
    EXPECT_TRUE(Child<QPushButton>(*window, "remindIn15")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*window, "remindAt")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(*window, "dontRemind")->toolTip(),
              QStringLiteral("Disables reminder, but doesn't remove the item itself"));

    // Enter presses nothing; later checks add nothing and bring the same window back on top.
    QTest::keyClick(window, Qt::Key_Return);
    // Repeated checks keep the one window; the null reminder-at shows that Return postponed
    // nothing.
    Check();
    Check();
    EXPECT_EQ(Windows(), QList<COrgReminderDlg*>{window});
    EXPECT_EQ(OrgReminderWindowCount(), 1);
    EXPECT_EQ(ReminderAt(guid).GetStatus(), COrgDateTime::Null);
}

TEST_F(ReminderWindowsTest, WindowsOfTasksDueTogetherStackDownAndLeft) {
    AddTask(QStringLiteral("first"), At(2024, 6, 10, 12), 15, 10);
    AddTask(QStringLiteral("second"), At(2024, 6, 10, 12), 15, 20);
    AddTask(QStringLiteral("third"), At(2024, 6, 10, 12), 15, 30);
    Check();
    ASSERT_EQ(Captions(), (QStringList{"first", "second", "third"}));
    const QList<COrgReminderDlg*> windows = Windows();
    for (int i = 1; i < 3; ++i) {
        // Each further window sits 30 pixels to the left of and 40 pixels below the one before.
        EXPECT_EQ(windows[i]->frameGeometry().left(), windows[i - 1]->frameGeometry().left() - 30);
        EXPECT_EQ(windows[i]->frameGeometry().top(), windows[i - 1]->frameGeometry().top() + 40);
    }
}

TEST_F(ReminderWindowsTest, PostponingHidesTheWindowForFifteenMinutes) {
    const QString guid = AddTask(QStringLiteral("Call Ann"), At(2024, 6, 10, 11));
    // The button, Esc and the close box all postpone.
    const std::pair<const char*, std::function<void(COrgReminderDlg*)>> ways[] = {
        {"button", [](COrgReminderDlg* w) { Click(*w, "remindIn15"); }},
        {"Esc", [](COrgReminderDlg* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"close box", [](COrgReminderDlg* w) { w->close(); }},
    };
    int minutes = 0;
    // Each way of closing postpones from the current clock: 12:00 gives 12:15, then 12:15 gives
    // 12:30, then 12:30 gives 12:45; one second early nothing shows, and on the minute the window
    // returns.
    for (const auto& [name, postpone] : ways) {
        SCOPED_TRACE(name);
        Check();
        ASSERT_EQ(Windows().size(), 1);
        QPointer<COrgReminderDlg> window = Windows().front();
        postpone(window);
        Settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(OrgReminderWindowCount(), 0);
        EXPECT_EQ(Ymdhms(ReminderAt(guid)), Ymdhms(OrgAddMinutes(At(2024, 6, 10, 12, minutes), 15)));

        minutes += 15;
        m_clock.Set(At(2024, 6, 10, 12, minutes - 1, 59));
        Check();
        EXPECT_TRUE(Windows().isEmpty());
        m_clock.Set(At(2024, 6, 10, 12, minutes));
    }
    Check();
    EXPECT_EQ(Captions(), QStringList{"Call Ann"});
}

TEST_F(ReminderWindowsTest, RemindInPostponesToTheMomentChosenFromTheMenu) {
    const QString guid = AddTask(QStringLiteral("Report"), At(2024, 6, 10, 9));
    Check();
    // From 12:00, two hours from now gives 14:00.
    m_ui.ChooseMenuEntry(QStringLiteral("(Hours) from now > 2"));
    Click(*Windows().front(), "remindAt");
    Settle();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(Ymdhms(ReminderAt(guid)), QStringLiteral("2024-06-10 14:00:00"));
    m_clock.Set(At(2024, 6, 10, 13, 59, 59));
    Check();
    EXPECT_TRUE(Windows().isEmpty());
    m_clock.Set(At(2024, 6, 10, 14));
    Check();
    ASSERT_EQ(Windows().size(), 1);

    // "Tomorow at" counts from midnight; a cancelled menu still closes the window and changes
    // nothing, so the reminder comes back at the next check.
    m_ui.ChooseMenuEntry(QStringLiteral("Tomorow at > 08:00:00"));
    Click(*Windows().front(), "remindAt");
    Settle();
    EXPECT_EQ(Ymdhms(ReminderAt(guid)), QStringLiteral("2024-06-11 08:00:00"));
    // Removing the postponement makes the task due again at once.
    m_doc->FindItemByGuid(guid)->Vars().Remove(kOrgVarReminderAt);
    Check();
    // No menu entry is queued this time, so the menu is cancelled: the window still closes, but no
    // reminder-at is written.
    Click(*Windows().front(), "remindAt");
    Settle();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(ReminderAt(guid).GetStatus(), COrgDateTime::Null);
    Check();
    EXPECT_EQ(Windows().size(), 1);
}

TEST_F(ReminderWindowsTest, DismissalIsSavedForAPlainTaskAndLastsTheDayForARepeatingOne) {
    const QString plain = AddTask(QStringLiteral("Pay rent"), At(2024, 6, 10, 9));
    // The daily task started on 2024-06-03 at 09:00, so today's occurrence, five minutes earlier,
    // is due.
    const QString daily = AddTask(QStringLiteral("Standup"), At(2024, 6, 3, 9), 5, 60, true);
    Check();
    ASSERT_EQ(Captions(), (QStringList{"Pay rent", "Standup"}));
    EXPECT_EQ(Child<QPushButton>(*WindowOf(daily), "dontRemind")->toolTip(),
              QStringLiteral("Disables reminder for this recurrence only"));
    Click(*WindowOf(plain), "dontRemind");
    Click(*WindowOf(daily), "dontRemind");
    Settle();
    Check();
    EXPECT_TRUE(Windows().isEmpty());
    m_clock.Set(At(2024, 6, 10, 23, 59, 59));
    Check();
    EXPECT_TRUE(Windows().isEmpty());

    // The next occurrence day reminds again; the plain task stays quiet.
    m_clock.Set(At(2024, 6, 11, 0, 0, 30));
    Check();
    EXPECT_EQ(Captions(), QStringList{"Standup"});
    // The closing check ends the open windows before the clock is moved back.
    OrgCheckReminders(kOrgReminderClosing, &Manager());
    Settle();

    // Saved and read again (as after a restart): the plain task's dismissal is in the file, the
    // repeating task's was not kept.
    m_clock.Set(At(2024, 6, 10, 15));
    ASSERT_TRUE(m_doc->Save());
    ASSERT_TRUE(m_doc->Load(m_doc->GetMainFilePath()));
    Check();
    EXPECT_EQ(Captions(), QStringList{"Standup"});
    EXPECT_EQ(Item(plain)->Vars().GetString(kOrgVarReminderType), QStringLiteral("none"));
}

TEST_F(ReminderWindowsTest, ARepeatingTaskIsNotPostponedAndComesBackWhenClosed) {
    const QString daily = AddTask(QStringLiteral("Standup"), At(2024, 6, 3, 9), 5, 50, true);
    Check();
    COrgReminderDlg* window = WindowOf(daily);
    ASSERT_NE(window, nullptr);
    // Postponing is not offered for a repeating task; Esc only closes its window, so the next
    // check opens it again.
    EXPECT_FALSE(Child<QPushButton>(*window, "remindIn15")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "remindAt")->isEnabled());
    EXPECT_EQ(Child<QWidget>(*window, "iconStrip")->toolTip(),
              QStringLiteral("normal priority, recurring task"));
    QTest::keyClick(window, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(ReminderAt(daily).GetStatus(), COrgDateTime::Null);
    Check();
    EXPECT_EQ(Captions(), QStringList{"Standup"});
}

TEST_F(ReminderWindowsTest, EditPostponesClosesTheWindowAndOpensTheTask) {
    const QString guid = AddTask(QStringLiteral("Report"), At(2024, 6, 10, 9));
    Check();
    Click(*Windows().front(), "edit");
    Settle();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(m_main.m_openedEditors, QStringList{guid});
    // Edit postpones by 15 minutes from 12:00 and asks the main window to open the task.
    EXPECT_EQ(Ymdhms(ReminderAt(guid)), QStringLiteral("2024-06-10 12:15:00"));
}

TEST_F(ReminderWindowsTest, WindowsShowTheirChangedTaskAndGoWithItsReminder) {
    const QString renamed = AddTask(QStringLiteral("Dentist"), At(2024, 6, 10, 12));
    const QString done = AddTask(QStringLiteral("Done"), At(2024, 6, 10, 12));
    Check();
    ASSERT_EQ(Windows().size(), 2);
    Item(renamed)->SetTitle(QStringLiteral("Dentist at 4"));
    Item(renamed)->SetPriority(90);
    Item(done)->SetCompletion(100);
    // The manager is told of the change; the renamed task's window follows the new title and tint,
    // and the completed task's window closes without postponing.
    OrgReminderTasksChanged(SOrgChange::Items({renamed, done}), &Manager());
    Settle();
    EXPECT_EQ(Captions(), QStringList{"Dentist at 4"});
    EXPECT_EQ(Child<QTextEdit>(*WindowOf(renamed), "note")->palette().color(QPalette::Base),
              QColor(255, 239, 225));
    EXPECT_EQ(ReminderAt(done).GetStatus(), COrgDateTime::Null);
}

TEST_F(ReminderWindowsTest, MinimizeAllRemindersKeepsThemMinimizedThroughLaterChecks) {
    AddTask(QStringLiteral("a"), At(2024, 6, 10, 12));
    AddTask(QStringLiteral("b"), At(2024, 6, 10, 12));
    Check();
    // A minimize request sticks: a check that follows does not restore the windows.
    OrgCheckReminders(kOrgReminderMinimize, &Manager());
    Check();
    ASSERT_EQ(Windows().size(), 2);
    for (COrgReminderDlg* window : Windows())
        EXPECT_TRUE(window->isMinimized());
}

TEST_F(ReminderWindowsTest, OneSoundPerCheckAndANoticeOnlyWhileTheMainWindowIsAway) {
    const QString chime = m_dir.filePath(QStringLiteral("chime.wav"));
    // The chime file only has to exist, since playSound here records the path and plays nothing.
    ASSERT_TRUE(OrgWriteFileBytes(chime, QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)));
    COrgItem quiet = Task(QStringLiteral("Quiet"), At(2024, 6, 10, 12));
    Remind(quiet, QStringLiteral("popup"), 15, QStringLiteral("minutes"));
    quiet.Vars().SetString(kOrgVarReminderSound, QStringLiteral("none"));
    quiet.SetPriority(10);
    m_doc->AddItem(quiet);
    COrgItem loud = Task(QStringLiteral("Loud"), At(2024, 6, 10, 12));
    Remind(loud, QStringLiteral("popup"), 15, QStringLiteral("minutes"));
    loud.Vars().SetString(kOrgVarReminderSound, chime);
    loud.SetPriority(20);
    m_doc->AddItem(loud);
    // A copy of Loud with its own GUID uses the same sound file, yet one check should play it
    // once.
    COrgItem other = loud;
    other.SetGuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    other.SetTitle(QStringLiteral("Also loud"));
    other.SetPriority(30);
    m_doc->AddItem(other);

    Check();
    EXPECT_EQ(Windows().size(), 3);
    EXPECT_EQ(m_sounds, QStringList{chime});
    EXPECT_TRUE(m_notices.isEmpty());
    Check(); // nothing new appeared
    EXPECT_EQ(m_sounds.size(), 1);

    // In the tray: one notice for what appears; a sound that is not there is one trace line.
    OrgCheckReminders(kOrgReminderClosing, &Manager());
    Settle();
    m_mainHidden = true;
    m_clock.Set(At(2024, 6, 10, 12, 15));
    ASSERT_TRUE(QFile::remove(chime));
    m_sounds.clear();
    m_traced.clear();
    Check();
    EXPECT_TRUE(m_sounds.isEmpty());
    // The missing file gives one trace line and no sound, and the notice lists all three titles
    // under one count.
    EXPECT_EQ(m_traced, QStringList{"sound not played: the reminder sound " + chime + " is not there"});
    EXPECT_EQ(m_notices, QStringList{"3 reminders / Quiet\nLoud\nAlso loud"});
}

TEST_F(ReminderWindowsTest, GroupedWindowListsDueTasksAndActsOnAllSelectedRows) {
    Group();
    const QString a = AddTask(QStringLiteral("a"), At(2024, 6, 10, 12), 15, 10);
    const QString b = AddTask(QStringLiteral("b"), At(2024, 6, 10, 12), 15, 20);
    const QString daily = AddTask(QStringLiteral("daily"), At(2024, 6, 3, 9), 5, 30, true);
    AddTask(QStringLiteral("later"), At(2024, 6, 10, 18));
    // The grouped window exists before anything is due, hidden, with a title of its own.
    COrgRemindersGroupedDlg* grouped = Manager().GroupedWindow();
    ASSERT_NE(grouped, nullptr);
    EXPECT_FALSE(grouped->isVisible());
    EXPECT_EQ(grouped->windowTitle(), QStringLiteral("Zumbrel :: Reminders"));
    const auto tick = [&](int ticks) {
        for (int i = 0; i < ticks; ++i)
            grouped->OnTick();
        Settle();
    };
    auto* list = static_cast<COrgItemListView*>(grouped->List().Widget());

    // The list refreshes on the 30th tick, not before; it shows a, b and daily, while later, due
    // at 17:45, is left out.
    tick(29);
    EXPECT_FALSE(grouped->isVisible());
    tick(1);
    EXPECT_TRUE(grouped->isVisible());
    EXPECT_EQ(grouped->windowTitle(), QStringLiteral("Reminders [3]"));
    EXPECT_EQ(list->ShownGuids(), (QStringList{a, b, daily}));
    QStringList headers;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        headers << list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{" ", "Completion %", "Priority %", "Title", "Start", "Folders", "Created",
                                    "Modified"}));
    // The per-task check opens nothing, and the next refresh lists each task once.
    Check();
    tick(30);
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(list->RowCountShown(), 3);

    // A repeating task in the selection disables postponing; "Edit" wants exactly one.
    list->SelectGuids({b, daily});
    // A single tick lets the buttons follow the new selection.
    tick(1);
    EXPECT_FALSE(Child<QPushButton>(*grouped, "remindIn15")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*grouped, "dontRemind")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*grouped, "edit")->isEnabled());

    list->SelectGuids({a, b});
    tick(1);
    ASSERT_TRUE(Child<QPushButton>(*grouped, "remindIn15")->isEnabled());
    // Both selected tasks move to 12:15 and leave the list at once, so the title counts only
    // daily.
    Click(*grouped, "remindIn15");
    EXPECT_EQ(Ymdhms(ReminderAt(a)), QStringLiteral("2024-06-10 12:15:00"));
    EXPECT_EQ(Ymdhms(ReminderAt(b)), QStringLiteral("2024-06-10 12:15:00"));
    EXPECT_EQ(list->ShownGuids(), QStringList{daily});
    EXPECT_EQ(grouped->windowTitle(), QStringLiteral("Reminders [1]"));

    list->SelectGuids({daily});
    Click(*grouped, "dontRemind");
    EXPECT_FALSE(grouped->isVisible());
    EXPECT_EQ(grouped->windowTitle(), QStringLiteral("Reminders [0]"));

    // Back after fifteen minutes; one menu sets the moment for every selected task.
    m_clock.Set(At(2024, 6, 10, 12, 15));
    tick(30);
    ASSERT_EQ(list->ShownGuids(), (QStringList{a, b}));
    list->SelectGuids({a, b});
    m_ui.ChooseMenuEntry(QStringLiteral("(Minutes) from now > 30"));
    Click(*grouped, "remindAt");
    EXPECT_EQ(Ymdhms(ReminderAt(a)), QStringLiteral("2024-06-10 12:45:00"));
    EXPECT_EQ(Ymdhms(ReminderAt(b)), QStringLiteral("2024-06-10 12:45:00"));
    EXPECT_FALSE(grouped->isVisible());

    // "Don't remind again" turns off every selected plain task; Esc only hides the window.
    m_clock.Set(At(2024, 6, 10, 12, 45));
    tick(30);
    list->SelectGuids({a, b});
    // Esc hides the window without changing anything, so the next refresh shows it again.
    QTest::keyClick(grouped, Qt::Key_Escape);
    EXPECT_FALSE(grouped->isVisible());
    tick(30);
    EXPECT_TRUE(grouped->isVisible());
    list->SelectGuids({a, b});
    Click(*grouped, "dontRemind");
    EXPECT_EQ(Item(a)->Vars().GetString(kOrgVarReminderType), QStringLiteral("none"));
    EXPECT_EQ(Item(b)->Vars().GetString(kOrgVarReminderType), QStringLiteral("none"));
    EXPECT_FALSE(grouped->isVisible());
}

TEST_F(ReminderWindowsTest, GroupedWindowEditsOneTaskAndAnnouncesOnlyNewRows) {
    Group();
    const QString a = AddTask(QStringLiteral("a"), At(2024, 6, 10, 12), 15, 10);
    COrgRemindersGroupedDlg* grouped = Manager().GroupedWindow();
    m_mainHidden = true;
    // With the main window hidden, the first refresh announces a.
    for (int i = 0; i < 30; ++i)
        grouped->OnTick();
    Settle();
    EXPECT_EQ(m_notices.size(), 1);
    const QString b = AddTask(QStringLiteral("b"), At(2024, 6, 10, 12), 15, 20);
    // Two refreshes in a row announce b only once, so each notice covers only rows that are new to
    // the list.
    grouped->Refresh();
    grouped->Refresh();
    Settle();
    EXPECT_EQ(m_notices, (QStringList{"a / " + OrgReminderWindowText(*Item(a)).startText,
                                      "b / " + OrgReminderWindowText(*Item(b)).startText}));

    // A change to a listed task refreshes at once; "Minimize all reminders" reaches the window.
    Item(b)->SetCompletion(100);
    // A change to a listed task refreshes the list at once, without waiting for a tick.
    OrgReminderTasksChanged(SOrgChange::Items({b}), &Manager());
    EXPECT_EQ(grouped->Listed(), QStringList{a});
    OrgCheckReminders(kOrgReminderMinimize, &Manager());
    EXPECT_TRUE(grouped->isMinimized());

    grouped->List().SelectTasks({a});
    // Edit on one selected task opens it in the main window and takes it off the list.
    grouped->Edit();
    EXPECT_EQ(m_main.m_openedEditors, QStringList{a});
    EXPECT_TRUE(grouped->Listed().isEmpty());
    OrgCheckReminders(kOrgReminderClosing, &Manager());
    EXPECT_EQ(grouped->windowTitle(), QStringLiteral("Reminders [0]"));
}

TEST_F(ReminderWindowsTest, TheMainWindowsCheckShowsTheReminderWhileTheWindowIsInTheTray) {
    // Without the fake main window, the real window's own timer check is the one under test.
    OrgSetMainWindow(nullptr);
    // Due in one minute.
    m_clock.Set(At(2024, 6, 10, 12, 0, 30));
    // Train at 12:16 with a 15-minute lead is due at 12:01, half a minute after the clock.
    const QString guid = AddTask(QStringLiteral("Train"), At(2024, 6, 10, 12, 16));
    COrganizerDlg window;
    window.show();
    window.hide();
    QStringList notices;
    window.Reminders()->notify = [&](const QString& summary, const QString&) { notices << summary; };
    window.Reminders()->playSound = [](const QString&) {};
    const auto check = [&] {
        // 450 ticks make one reminder check of the window.
        for (int i = 0; i < 450; ++i)
            window.OnTick();
        Settle();
    };
    check();
    EXPECT_TRUE(window.Reminders()->Windows().isEmpty());
    // At 12:01:15 the task is due, so its window opens while the main window stays hidden, and one
    // notice goes out.
    m_clock.Set(At(2024, 6, 10, 12, 1, 15));
    check();
    ASSERT_EQ(window.Reminders()->Windows().size(), 1);
    COrgReminderDlg* reminder = window.Reminders()->Windows().front();
    EXPECT_TRUE(reminder->isVisible());
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(notices, QStringList{"Train"});

    window.RunCommand(OrgCmdMinimizeReminders);
    EXPECT_TRUE(reminder->isMinimized());

    // Deleted while its window is open: the window goes and nothing is postponed.
    ASSERT_TRUE(OrgOperationItems({guid}, OrgOpDelete, QStringLiteral("\\"), QString(), OrgOpFlagRefresh));
    Settle();
    EXPECT_TRUE(window.Reminders()->Windows().isEmpty());
    EXPECT_EQ(OrgReminderWindowCount(), 0);
}
