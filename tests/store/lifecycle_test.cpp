/*
 * Tests the database lifecycle around a COrgDocument. This covers the open mark file beside the
 * main file that shows the database is in use, opening, saving and closing, and the access-denied
 * dialog. It also covers dated and rolling backups, the timer's schedule of periodic actions,
 * creating a new database, and the properties and password texts. Each fixture test runs in a
 * temporary folder holding db/_main_data.organizer with one item and an empty db/backups. Dialogs
 * are answered by a fake desktop whose queued answers and recorded calls the tests read. Time
 * moves only through SetClock, so mark ages and backup dates are exact.
 */
#include "platform/fake_desktop.h"
#include "platform/fake_main_window.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "support/change_recorder.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The default now; mark and backup ages are counted from it.
const QDateTime kNoon(QDate(2026, 12, 12), QTime(12, 0));

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetClock(kNoon);
        // The tests expect the lifecycle functions to resolve the db folder to this main file
        // path.
        m_main = m_dir.filePath("db/_main_data.organizer");
        QDir(m_dir.path()).mkpath("db/backups");
        COrgDocument fresh;
        fresh.AddItem(COrgTestItem(OrgItemUndefined, "one"));
        ASSERT_TRUE(fresh.Save(m_main));
    }
    void TearDown() override {
        // Restores the real clock and clears the main window. Both are global hooks that would
        // otherwise leak into later tests.
        OrgSetNowForTests({});
        OrgSetMainWindow(nullptr);
    }
    void SetClock(const QDateTime& when) {
        m_now = when;
        // The lambda reads m_now through this on each call, so it is valid only while the fixture
        // lives; TearDown replaces it.
        OrgSetNowForTests([this] { return m_now; });
    }
    QString Backups() const { return m_dir.filePath("db/backups"); }
    // Lists the names directly inside backups, sorted, without . and ..
    QStringList BackupEntries() const {
        return QDir(Backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
    QString m_main;
    QDateTime m_now;
    COrgFakeDesktop m_ui;
    // Declared after m_ui, so the guard is built after the fake and destroyed before it. It hands
    // the fake to the lifecycle code as the desktop.
    COrgDesktopGuard m_guard{&m_ui};
};
} // namespace

TEST_F(LifecycleTest, OpenMarkAges) {
    struct Case {
        const char* label;
        qint64 ageSeconds; // how long before now the mark was written
        bool live;
    };
    // With a 40-second limit, a 40-second-old mark is live and a 41-second-old one is not. A mark
    // dated 30 seconds in the future is not live either.
    const Case cases[] = {{"10 s", 10, true},
                          {"40 s", 40, true},
                          {"41 s", 41, false},
                          {"2 min", 120, false},
                          {"future", -30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetClock(kNoon.addSecs(-c.ageSeconds));
        ASSERT_TRUE(OrgSetOpenMark(m_main, true));
        SetClock(kNoon);
        EXPECT_EQ(OrgIsOpenMarkLive(m_main, 40), c.live);
    }
    // The last case wrote the mark at noon + 30. The file holds those epoch seconds as decimal
    // text.
    EXPECT_EQ(OrgReadFileBytes(m_main + ".open_mark"), QByteArray::number(kNoon.toSecsSinceEpoch() + 30));
    ASSERT_TRUE(OrgSetOpenMark(m_main, false));
    bool exists = true;
    // With no mark file, the read reports exists as false and returns noon, the clock's current
    // time here.
    EXPECT_EQ(OrgReadOpenMark(m_main, &exists), kNoon.toSecsSinceEpoch());
    EXPECT_FALSE(exists);
    EXPECT_FALSE(OrgIsOpenMarkLive(m_main, 40));
}

TEST_F(LifecycleTest, TheMarkIsRenewedByTheClockWellInsideItsLifetime) {
    COrgDocument doc;
    // Opening writes the mark at the current time.
    ASSERT_TRUE(OrgOpenDatabase(m_main, false, &doc));
    const qint64 noon = kNoon.toSecsSinceEpoch();
    EXPECT_EQ(OrgReadOpenMark(m_main), noon);

    // However the ticks fall, the mark is renewed once it is 15 seconds old.
    SetClock(kNoon.addSecs(14));
    OrgRunLifecycleTick(1, &doc);
    EXPECT_EQ(OrgReadOpenMark(m_main), noon);
    SetClock(kNoon.addSecs(15));
    OrgRunLifecycleTick(2, &doc);
    // At 15 seconds the tick rewrites the mark with the current time.
    EXPECT_EQ(OrgReadOpenMark(m_main), noon + 15);

    // A timer that stalls for 39 seconds (a long save, a busy machine, a modal loop) still
    // leaves a mark another instance takes for live.
    SetClock(kNoon.addSecs(15 + 39));
    // The renewed mark is 39 seconds old here and still inside kOrgOpenMarkLiveSeconds. Renewing
    // at 15 seconds leaves that much room for a stall.
    EXPECT_TRUE(OrgIsOpenMarkLive(m_main, kOrgOpenMarkLiveSeconds));

    // A save renews it at once, and so does a clock that went back.
    SetClock(kNoon.addSecs(60));
    ASSERT_TRUE(OrgSaveDatabase(&doc));
    EXPECT_EQ(OrgReadOpenMark(m_main), noon + 60);
    // The mark at noon + 60 now lies in the future, so the tick rewrites it with noon + 30 rather
    // than waiting 15 seconds.
    SetClock(kNoon.addSecs(30));
    OrgRunLifecycleTick(3, &doc);
    EXPECT_EQ(OrgReadOpenMark(m_main), noon + 30);

    // Closing with false removes the mark file.
    OrgCloseDatabase(false, &doc);
    EXPECT_FALSE(QFileInfo::exists(m_main + ".open_mark"));
}

TEST_F(LifecycleTest, GarbageMarkIsNotLive) {
    // Text that is not a number, a 1 MiB run of 0xff bytes, and an empty file all read as not
    // live.
    for (const QByteArray& garbage :
         {QByteArray("not a number"), QByteArray(1 << 20, '\xff'), QByteArray()}) {
        OrgWriteFileBytes(m_main + ".open_mark", garbage);
        EXPECT_FALSE(OrgIsOpenMarkLive(m_main, 40));
    }
}

TEST_F(LifecycleTest, OpenWritesMarkAndDatedBackup) {
    COrgDocument doc;
    COrgFakeMainWindow window;
    OrgSetMainWindow(&window);
    COrgChangeRecorder changes;
    // Given the db folder, opening resolves the main file inside it and writes the mark. It then
    // backs up into a folder named for today and restores the fake main window once.
    ASSERT_TRUE(OrgOpenDatabase(m_dir.filePath("db"), true, &doc));
    EXPECT_EQ(doc.GetMainFilePath(), m_main);
    EXPECT_TRUE(OrgIsOpenMarkLive(m_main, 40));
    EXPECT_TRUE(QFileInfo::exists(Backups() + "/2026-12-12/backup _main_data.organizer"));
    EXPECT_EQ(window.m_restores, 1);

    OrgCloseDatabase(false, &doc);
    // The recorder, built before the open, sees Opened and then Closing.
    EXPECT_EQ(changes.m_events,
              (QList<EOrgDatabaseEvent>{EOrgDatabaseEvent::Opened, EOrgDatabaseEvent::Closing}));
    EXPECT_FALSE(QFileInfo::exists(m_main + ".open_mark"));
    EXPECT_TRUE(doc.GetMainFilePath().isEmpty());
    // An empty path fails to open.
    EXPECT_FALSE(OrgOpenDatabase(QString(), false, &doc));
}

TEST_F(LifecycleTest, AccessDeniedChoices) {
    // A mark 10 seconds old at noon makes the database look open elsewhere.
    SetClock(kNoon.addSecs(-10));
    OrgSetOpenMark(m_main, true);
    SetClock(kNoon);

    // Cancel stops.
    COrgDocument doc;
    m_ui.QueueAnswer(OrgAccessCancel);
    EXPECT_FALSE(OrgOpenDatabase(m_main, false, &doc));
    // Exactly one dialog call is made; its caption and text are checked, and the last extra value
    // names the default choice.
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_EQ(m_ui.Calls()[0].caption, QStringLiteral("Access denied"));
    EXPECT_EQ(m_ui.Calls()[0].text, kOrgAccessDeniedText);
    EXPECT_EQ(m_ui.Calls()[0].extra.last(), QStringLiteral("1")); // read-only is the default choice

    // Try again while still live: the apology and the dialog again; then read-only.
    m_ui.Clear();
    m_ui.QueueAnswer(OrgAccessTryAgain);
    m_ui.QueueAnswer(OrgIdOk); // the apology
    m_ui.QueueAnswer(OrgAccessReadOnly);
    // The queue order is the first dialog's answer, the apology's OK, then the second dialog's
    // answer.
    ASSERT_TRUE(OrgOpenDatabase(m_main, false, &doc));
    EXPECT_EQ(m_ui.Messages(), (QStringList{kOrgAccessDeniedText, kOrgStillOpenText, kOrgAccessDeniedText}));
    EXPECT_TRUE(doc.IsReadOnly());
    // A read-only database is never saved: the tip, and the file stays as it was.
    const QByteArray before = OrgReadFileBytes(m_main);
    doc.GetItemAt(0).SetTitle(QStringLiteral("changed"));
    EXPECT_FALSE(OrgSaveDatabase(&doc));
    EXPECT_EQ(m_ui.StatusTips(), QStringList{kOrgReadOnlyTip});
    EXPECT_EQ(OrgReadFileBytes(m_main), before);
    // Tick 1200 is an autosave tick in the timer table, yet the read-only file is left alone.
    OrgRunLifecycleTick(1200, &doc);
    EXPECT_EQ(OrgReadFileBytes(m_main), before);
    // Closing the read-only copy leaves the writer's mark where it is.
    OrgCloseDatabase(true, &doc);
    EXPECT_TRUE(OrgIsOpenMarkLive(m_main, kOrgOpenMarkLiveSeconds));
    EXPECT_EQ(OrgReadFileBytes(m_main), before);

    // Try again once the mark has gone stale: opens normally.
    m_ui.Clear();
    COrgDocument later;
    SetClock(kNoon.addSecs(-10));
    OrgSetOpenMark(m_main, true);
    SetClock(kNoon);
    m_ui.QueueAnswer(OrgAccessTryAgain);
    // By noon + 60 the mark is 70 seconds old, so it is stale before any dialog. The queued
    // TryAgain answer is never used.
    SetClock(kNoon.addSecs(60));
    ASSERT_TRUE(OrgOpenDatabase(m_main, false, &later));
    EXPECT_FALSE(later.IsReadOnly());
    EXPECT_EQ(m_ui.Messages(), QStringList{}); // stale already before asking: no dialog at all
}

TEST_F(LifecycleTest, AccessDeniedOpenAnotherDocument) {
    QDir(m_dir.path()).mkpath("other");
    const QString other = m_dir.filePath("other/_main_data.organizer");
    COrgDocument empty;
    ASSERT_TRUE(empty.Save(other));
    // Written at noon with the clock at noon, so the mark is live.
    OrgSetOpenMark(m_main, true);
    COrgDocument doc;
    m_ui.QueueAnswer(OrgAccessOpenAnother);
    m_ui.QueueText(other);
    ASSERT_TRUE(OrgOpenDatabase(m_main, false, &doc));
    EXPECT_EQ(doc.GetMainFilePath(), other);
    // Call 0 is the access dialog and call 1 is the file chooser, with its caption and filter
    // checked.
    EXPECT_EQ(m_ui.Calls()[1].kind, QStringLiteral("open"));
    EXPECT_EQ(m_ui.Calls()[1].text, QStringLiteral("Select a file"));
    EXPECT_EQ(m_ui.Calls()[1].extra, QStringList{"Divaveviv documents|*.organizer||"});
    // A chooser that is cancelled stops the opening.
    OrgSetOpenMark(m_main, true);
    // No text is queued this time, so the chooser gives no file and the open fails.
    m_ui.QueueAnswer(OrgAccessOpenAnother);
    COrgDocument none;
    EXPECT_FALSE(OrgOpenDatabase(m_main, false, &none));
}

TEST_F(LifecycleTest, SaveStoresTheRecentPlace) {
    COrgDocument doc;
    ASSERT_TRUE(doc.Load(m_main));
    COrgFakeMainWindow window;
    window.m_folder = QStringLiteral("\\Work");
    window.m_currentItem = doc.GetItemAt(0).GetGuid();
    window.m_visibleViews = 5;
    OrgSetMainWindow(&window);
    // Stores the window's folder, current item GUID and visible view count in the document's
    // variables, the count as an int64. Then shows the save tip.
    ASSERT_TRUE(OrgSaveNow(&doc));
    EXPECT_EQ(m_ui.StatusTips(), QStringList{kOrgSaveNowTip});
    COrgDocument back;
    ASSERT_TRUE(back.Load(m_main));
    EXPECT_EQ(back.Vars().GetString("org_recent_folder"), QStringLiteral("\\Work"));
    EXPECT_EQ(back.Vars().GetString("org_recent_item"), doc.GetItemAt(0).GetGuid());
    EXPECT_EQ(back.Vars().Find("org_recent_visiblewins")->GetType(), OrgVarInt64);
    EXPECT_EQ(back.Vars().GetInt64("org_recent_visiblewins"), 5);
}

TEST_F(LifecycleTest, DatedBackupsArePrunedByTheAlgorithm) {
    // One opening a day. The oldest of more than three dated folders goes once it is more than two
    // whole days old, one folder per opening.
    for (int day = 1; day <= 5; ++day) {
        // Runs at 09:00 on days 1 to 5. On day 4 there are four folders and day 1's is three days
        // old, so it goes. On day 5 day 2's goes, leaving 3, 4 and 5.
        SetClock(QDateTime(QDate(2026, 12, day), QTime(9, 0)));
        ASSERT_TRUE(OrgBackupOnOpen(m_main));
    }
    EXPECT_EQ(BackupEntries(), (QStringList{"2026-12-03", "2026-12-04", "2026-12-05"}));
}

TEST_F(LifecycleTest, PruningLeavesWhatIsNotOurs) {
    QDir backups(Backups());
    // An old dated folder filled by hand, files with date-like names, a folder whose name is no date.
    backups.mkpath("2020-01-01");
    // Five files make this old folder non-empty.
    for (int i = 0; i < 5; ++i)
        OrgWriteFileBytes(Backups() + QStringLiteral("/2020-01-01/f%1").arg(i), "x");
    // A file with a date name and a folder named for an impossible date must both be left alone.
    OrgWriteFileBytes(Backups() + "/2019-01-01", "a file, not a folder");
    backups.mkpath("2019-13-45");
    backups.mkpath("2021-02-02");
    backups.mkpath("2022-03-03");
    for (int day = 1; day <= 6; ++day) {
        SetClock(QDateTime(QDate(2026, 12, day), QTime(9, 0)));
        ASSERT_TRUE(OrgBackupOnOpen(m_main));
    }
    const QStringList entries = BackupEntries();
    EXPECT_TRUE(entries.contains("2020-01-01"));
    EXPECT_TRUE(entries.contains("2019-01-01"));
    EXPECT_TRUE(entries.contains("2019-13-45"));
    // The filled folder still holds all five files.
    EXPECT_EQ(QDir(Backups() + "/2020-01-01").entryList(QDir::Files).size(), 5);
    // The filled folder is the oldest and is never pruned, so nothing newer is pruned either.
    EXPECT_TRUE(entries.contains("2021-02-02"));
}

TEST_F(LifecycleTest, RollingBackupIsOneFile) {
    COrgDocument doc;
    ASSERT_TRUE(doc.Load(m_main));
    // The rolling backup writes a single file, backup _main_data.organizer, straight into backups
    // with no dated folder.
    ASSERT_TRUE(OrgRollingBackup(&doc));
    doc.GetItemAt(0).SetTitle(QStringLiteral("two"));
    ASSERT_TRUE(doc.Save());
    // Tick 3000 runs the rolling backup with subscriptions and returns that action mask. The copy
    // then matches the saved main file with its new title.
    EXPECT_EQ(OrgRunLifecycleTick(3000, &doc), unsigned(OrgTickRollingBackup | OrgTickSubscriptions));
    EXPECT_EQ(BackupEntries(), QStringList{"backup _main_data.organizer"});
    EXPECT_EQ(OrgReadFileBytes(Backups() + "/backup _main_data.organizer"), OrgReadFileBytes(m_main));
}

TEST(TimerTable, ActionsByTick) {
    struct Case {
        quint64 tick;
        unsigned actions;
    };
    // The cases fit reminders every 450 ticks, subscriptions every 600, autosave every 1200 and
    // rolling backup every 3000. Removing expired items comes in at 18000, and tick 0 does
    // nothing.
    const Case cases[] = {
        {0, 0},
        {1, 0},
        {400, 0},
        {450, OrgTickReminders},
        {600, OrgTickSubscriptions},
        {1200, OrgTickSubscriptions | OrgTickAutoSave},
        {1800, OrgTickReminders | OrgTickSubscriptions},
        {3000, OrgTickRollingBackup | OrgTickSubscriptions},
        {3600, OrgTickReminders | OrgTickSubscriptions | OrgTickAutoSave},
        {18000, OrgTickReminders | OrgTickSubscriptions | OrgTickAutoSave | OrgTickRollingBackup |
                    OrgTickRemoveExpired},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgTimerActions(c.tick), c.actions) << c.tick;
}

TEST_F(LifecycleTest, NewDatabase) {
    // The info text checks the folder first, then the name. Otherwise it shows the new folder and
    // main file paths, separated by CRLF line breaks.
    EXPECT_EQ(OrgNewDatabaseInfo(QString(), "x"), QStringLiteral("Please enter folder location"));
    EXPECT_EQ(OrgNewDatabaseInfo("/a", QString()), QStringLiteral("Please enter the name"));
    EXPECT_EQ(
        OrgNewDatabaseInfo("/a", "Home"),
        QStringLiteral("Since I need a separate folder for every single database, I will create it at:\r\n"
                       "\"/a/Home\"\r\n\r\nThe main database file will be located at:\r\n"
                       "\"/a/Home/_main_data.organizer\""));

    EXPECT_FALSE(OrgCreateNewDatabase(QString(), "x"));
    // A path that is not an existing folder fails with a message that quotes it.
    EXPECT_FALSE(OrgCreateNewDatabase(m_dir.filePath("nope"), "x"));
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Please enter both folder and name of new project",
                                            "\"" + m_dir.filePath("nope") + "\"\r\nis not a folder"}));

    // An existing folder: No stops, Yes overwrites with a database holding only the root.
    m_ui.Clear();
    // The db folder exists from SetUp, so the overwrite question is asked.
    m_ui.QueueAnswer(OrgIdNo);
    EXPECT_FALSE(OrgCreateNewDatabase(m_dir.path(), "db"));
    m_ui.QueueAnswer(OrgIdYes);
    ASSERT_TRUE(OrgCreateNewDatabase(m_dir.path(), "db"));
    // After success the new database is the current document, with no items and an empty root.
    COrgDocument* doc = OrgGetCurDoc();
    EXPECT_EQ(doc->GetMainFilePath(), m_main);
    EXPECT_EQ(doc->GetItemCount(), 0);
    EXPECT_EQ(doc->Tree().GetRoot()->GetChildCount(), 0);
    EXPECT_EQ(m_ui.Messages().last(), "Created and open.\r\nYou're working now with \"" + m_main + "\"");
    OrgCloseDatabase(false, doc);
}

TEST_F(LifecycleTest, PropertiesAndPassword) {
    COrgDocument doc;
    ASSERT_TRUE(doc.Load(m_main));
    const QString text = OrgDatabasePropertiesText(&doc);
    // The text opens with the app version, the file size in KB and item counts by type. Then each
    // document variable follows as a name, type and value block.
    EXPECT_TRUE(text.startsWith("Created with: Zumbrel, version: 2.4\r\nMain database file size: 0 KB\r\n"
                                "Number of items:\r\nTotal: 1\r\nTasks: 0\r\nTo do(s): 0\r\nNotes: 0\r\n"
                                "Contacts: 0\r\n\r\nAll dynamic variables\r\n------------------------\r\n"
                                "name:org_app_version\r\ntype:double\r\nval:2.4\r\n\r\n"))
        << text.toStdString();
    EXPECT_EQ(OrgPasswordStatusText(&doc), QStringLiteral("Current status: protection inactive"));

    // Yes answers the question asked when a password is set. Afterwards the backups folder has
    // been opened through the desktop.
    m_ui.QueueAnswer(OrgIdYes);
    OrgSetDatabasePassword(QStringLiteral("pw"), &doc);
    EXPECT_EQ(OrgPasswordStatusText(&doc), QStringLiteral("Current status: protection active"));
    EXPECT_EQ(m_ui.Opened(), QStringList{Backups()});
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("OK, new password is now active"));
    // An empty password removes the protection.
    OrgSetDatabasePassword(QString(), &doc);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("OK, password protection is now removed"));
}
