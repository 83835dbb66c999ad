/*
 * Runs OrgRunStartup against a test home and a fake desktop that records messages and answers text
 * prompts. It covers the first and later runs, the move of a legacy database, the fallbacks and
 * aborts, portable mode, password retries and a database named on the command line. Each start
 * resets the in-memory options, so anything a test wants the next start to see must be written to
 * the options file first. The test does this by resetting, loading, setting a value and saving.
 * The window callback is the only point where the open database can be seen, because each start
 * closes it right afterwards.
 */
#include "app/startup.h"
#include "base/options.h"
#include "base/paths.h"
#include "platform/fake_desktop.h"
#include "platform/special_folders.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "support/item_builder.h"
#include "support/test_home.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Options are reset both before and after each test so that no in-memory value from one test
// reaches the next. The database is closed in TearDown because some tests run OrgRunStartup
// directly and leave it open.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        OrgResetOptionsForTests();
    }
    void TearDown() override {
        OrgCloseDatabase(false);
        OrgResetOptionsForTests();
    }
    // One start of the program; the options are read from and written to the file each time.
    EOrgStartupResult Start(const QString& named = QString()) {
        // m_ran is cleared so that a start which aborts before the window leaves it false.
        m_ran = false;
        OrgResetOptionsForTests();
        COrgStartupSteps steps;
        steps.databaseToOpen = named;
        steps.runMainWindow = [this] {
            m_ran = true;
            m_opened = OrgGetCurDoc()->GetMainFilePath();
            // Checks whether the default database's open mark is live within
            // kOrgOpenMarkLiveSeconds while the window runs, even though the file itself may not
            // exist yet.
            m_markLive = OrgIsOpenMarkLive(DefaultMain(), kOrgOpenMarkLiveSeconds);
        };
        const EOrgStartupResult result = OrgRunStartup(steps);
        // The database is closed so that the next start begins with nothing open, as a fresh
        // program would.
        OrgCloseDatabase(false);
        return result;
    }
    QString Data() const { return m_dir.filePath("home/Documents/My Divaveviv Documents"); }
    // For example, the default main file is Data() followed by "/default/_main_data.organizer".
    QString DefaultMain() const { return Data() + "/default/_main_data.organizer"; }
    QString Entry() const { return m_dir.filePath("home/.config/autostart/Zumbrel.desktop"); }
    // Reads the stored usage count back from the options file, not from memory. It gives -1 when
    // no count was ever written.
    int UsageCount() {
        OrgResetOptionsForTests();
        OrgLoadSaveOptions(false);
        return OrgGetOptions().GetInt(kOrgOptUsageCount, -1);
    }

    COrgTestHome m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    bool m_ran = false;
    QString m_opened;        // the database the window ran on
    bool m_markLive = false; // the default database's open mark, while the window ran
};

void SaveDatabase(const QString& path, int items) {
    COrgDocument doc;
    for (int i = 0; i < items; ++i)
        doc.AddItem(COrgTestItem(OrgItemUndefined));
    ASSERT_TRUE(doc.Save(path));
}
} // namespace

// The first run makes the default folder with its backups folder and the log-on entry, shows no
// message and stores a usage count of 1.
TEST_F(StartupTest, FirstAndSecondRun) {
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_TRUE(m_ran);
    // The new database is not written before its first save, but it is marked as open at once.
    EXPECT_FALSE(QFileInfo::exists(DefaultMain()));
    EXPECT_TRUE(m_markLive);
    EXPECT_TRUE(QFileInfo(Data() + "/default/backups").isDir());
    EXPECT_TRUE(QFileInfo::exists(Entry()));
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(UsageCount(), 1);

    // The second run writes no log-on entry.
    QFile::remove(Entry());
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    EXPECT_EQ(UsageCount(), 2);
}

// OrgRunStartup is called directly, so the database stays open after the window and the test can
// save it. The next Start opens the saved file and closes it, and no open mark is left behind.
TEST_F(StartupTest, EmptyDatabaseIsStartedInMemoryAndOpenedOnceSaved) {
    COrgStartupSteps steps;
    QString mainPath;
    int items = -1;
    steps.runMainWindow = [&] {
        mainPath = OrgGetCurDoc()->GetMainFilePath();
        items = OrgGetCurDoc()->GetItemCount();
    };
    ASSERT_EQ(OrgRunStartup(steps), EOrgStartupResult::Ran);
    EXPECT_EQ(mainPath, DefaultMain());
    EXPECT_EQ(items, 0);
    EXPECT_FALSE(QFileInfo::exists(DefaultMain())); // nothing written before the first save
    ASSERT_TRUE(OrgSaveDatabase());
    OrgCloseDatabase(false);
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_FALSE(QFileInfo::exists(DefaultMain() + ".open_mark"));
}

// A database at the legacy place, Data()/default.organizer, is moved to the default main path and
// its three items are loaded. The move notice and the note about the new location are shown in
// that order.
TEST_F(StartupTest, LegacyFileIsMoved) {
    QDir().mkpath(Data());
    SaveDatabase(Data() + "/default.organizer", 3);
    int items = -1;
    COrgStartupSteps steps;
    steps.runMainWindow = [&] { items = OrgGetCurDoc()->GetItemCount(); };
    ASSERT_EQ(OrgRunStartup(steps), EOrgStartupResult::Ran);
    EXPECT_EQ(items, 3);
    EXPECT_FALSE(QFileInfo::exists(Data() + "/default.organizer"));
    EXPECT_TRUE(QFileInfo::exists(DefaultMain()));
    EXPECT_EQ(m_ui.Messages(),
              (QStringList{
                  "moving\r\n" + Data() + "/default.organizer\r\nto:\r\n" + DefaultMain(),
                  "I can see you have already used the program. Thanks!\r\nNote that I changed the location "
                  "of your database to:\r\n" +
                      DefaultMain() + "\r\n\r\nIf you care..."}));
}

TEST_F(StartupTest, LegacyMoveThatFailsEndsTheProgram) {
    QDir().mkpath(Data() + "/default");
    SaveDatabase(Data() + "/default.organizer", 1);
    // A folder at the default main path makes the move fail. The start then aborts before the
    // window, and the legacy file stays where it was.
    QDir().mkpath(DefaultMain()); // something is in the way
    EXPECT_EQ(Start(), EOrgStartupResult::Aborted);
    EXPECT_FALSE(m_ran);
    EXPECT_EQ(m_ui.Messages().last(),
              QStringLiteral("Moving the database file (due to some changes in how I store "
                             "information) failed. Aborting (arenn't you using two instances "
                             "of the program ?)"));
    EXPECT_TRUE(QFileInfo::exists(Data() + "/default.organizer"));
}

TEST_F(StartupTest, MissingLastDocumentFallsBackToTheDefault) {
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    // Start resets the options, so the missing last-document path only reaches it through the
    // options file. The start still runs, on the default database, after a single message.
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, m_dir.filePath("gone/_main_data.organizer"));
    OrgLoadSaveOptions(true);
    m_ui.Clear();
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_EQ(m_ui.Messages(),
              QStringList{"Recently opened document does not exists. Default document will be "
                          "open.\r\nRecent document path:" +
                          m_dir.filePath("gone/_main_data.organizer")});
}

TEST_F(StartupTest, UnreadableChosenDocumentEndsTheProgram) {
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    const QString bad = m_dir.filePath("bad.organizer");
    OrgWriteFileBytes(bad, "this is not a database");
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, bad);
    OrgLoadSaveOptions(true);
    m_ui.Clear();
    EXPECT_EQ(Start(), EOrgStartupResult::Aborted);
    EXPECT_FALSE(m_ran);
    EXPECT_EQ(m_ui.Messages().last(), "aborting: failed loading document:\r\n" + bad);
    // The usage count stays at 1 from the first run, because the aborted start does not save its
    // increment.
    EXPECT_EQ(UsageCount(), 1); // the count of the aborted start is not kept
}

TEST_F(StartupTest, DefaultFolderThatCannotBeMade) {
    OrgWriteFileBytes(m_dir.filePath("file"), "x"); // a file where the folder should go
    // The Documents folder is pointed below a plain file, so the database folder cannot be made
    // and the start aborts with only that message.
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Documents, m_dir.filePath("file/folder"));
    EXPECT_EQ(Start(), EOrgStartupResult::Aborted);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Could not create database folder, aborting"});
}

// With portable_on.txt in the program folder, the data folder goes below the program folder and
// the uninstaller is deleted. No log-on entry is written, and the options file is written in the
// program folder.
TEST_F(StartupTest, PortableFirstRun) {
    OrgWriteFileBytes(m_dir.filePath("program/portable_on.txt"), "on");
    OrgWriteFileBytes(m_dir.filePath("program/unins000.exe"), "uninstaller");
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_TRUE(QFileInfo(m_dir.filePath("program/My Divaveviv Documents/default/backups")).isDir());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("program/unins000.exe")));
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("program/org_options.ini")));

    // A relative last-document path is taken below the program folder.
    SaveDatabase(m_dir.filePath("program/My Divaveviv Documents/default/_main_data.organizer"), 2);
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile,
                              "My Divaveviv Documents/default/_main_data.organizer");
    OrgLoadSaveOptions(true);
    int items = -1;
    COrgStartupSteps steps;
    steps.runMainWindow = [&] { items = OrgGetCurDoc()->GetItemCount(); };
    // The options are reset before the direct OrgRunStartup call so that it reads the relative
    // path from the file. That path resolves below the program folder, which gives the two saved
    // items.
    OrgResetOptionsForTests();
    ASSERT_EQ(OrgRunStartup(steps), EOrgStartupResult::Ran);
    EXPECT_EQ(items, 2);
}

TEST_F(StartupTest, PortableCopyKeepsTheUninstallerWhenDataExists) {
    OrgWriteFileBytes(m_dir.filePath("program/portable_on.txt"), "on");
    OrgWriteFileBytes(m_dir.filePath("program/unins000.exe"), "uninstaller");
    // When an installed data folder already exists, the portable start leaves the uninstaller in
    // place.
    QDir().mkpath(Data()); // the installed program's data
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("program/unins000.exe")));
}

TEST_F(StartupTest, WrongPasswordIsAskedAgainUntilRightOrCancelled) {
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    const QString locked = m_dir.filePath("locked/_main_data.organizer");
    QDir().mkpath(m_dir.filePath("locked"));
    {
        COrgDocument doc;
        doc.AddItem(COrgTestItem(OrgItemNote, "Secret note"));
        doc.SetPassword(QStringLiteral("right"));
        ASSERT_TRUE(doc.Save(locked));
    }
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, locked);
    OrgLoadSaveOptions(true);

    // Two slips, then the right password: the program runs on the database.
    m_ui.Clear();
    // Queued answers are used in order. "Right" differs from "right" only in case and still counts
    // as wrong, so two wrong answers give two messages before the third one opens the database.
    m_ui.QueueText(QStringLiteral("wrong"));
    m_ui.QueueText(QStringLiteral("Right"));
    m_ui.QueueText(QStringLiteral("right"));
    int items = -1;
    COrgStartupSteps steps;
    steps.runMainWindow = [&] { items = OrgGetCurDoc()->GetItemCount(); };
    OrgResetOptionsForTests();
    ASSERT_EQ(OrgRunStartup(steps), EOrgStartupResult::Ran);
    // The direct OrgRunStartup call leaves the database open, so it is closed here before the next
    // start.
    OrgCloseDatabase(false);
    EXPECT_EQ(items, 1);
    EXPECT_EQ(m_ui.Messages(), QStringList(2, QStringLiteral("Wrong password (Probably)")));

    // A slip, then Cancel: only now does the start-up give up.
    m_ui.Clear();
    m_ui.QueueText(QStringLiteral("wrong"));
    // std::nullopt stands for Cancel. After one wrong answer and a cancel, the start aborts with
    // the load failure message.
    m_ui.QueueText(std::nullopt);
    EXPECT_EQ(Start(), EOrgStartupResult::Aborted);
    EXPECT_FALSE(m_ran);
    EXPECT_EQ(m_ui.Messages(), (QStringList{QStringLiteral("Wrong password (Probably)"),
                                            "aborting: failed loading document:\r\n" + locked}));
}

// A database named on the command line is opened in place of the last one; one that cannot be
// opened leaves the run as it would have been without it.
TEST_F(StartupTest, NamedDatabaseIsOpenedInPlaceOfTheLastOne) {
    ASSERT_EQ(Start(), EOrgStartupResult::Ran);
    const QString last = m_dir.filePath("last/_main_data.organizer");
    const QString named = m_dir.filePath("named/_main_data.organizer");
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("last")) && QDir().mkpath(m_dir.filePath("named")));
    SaveDatabase(last, 1);
    SaveDatabase(named, 2);
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, last);
    OrgLoadSaveOptions(true);
    m_ui.Clear();

    // The named database is opened in place of the stored last one, and no message is shown.
    ASSERT_EQ(Start(named), EOrgStartupResult::Ran);
    EXPECT_EQ(m_opened, named);
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join('|').toStdString();

    const QString bad = m_dir.filePath("bad/_main_data.organizer");
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("bad")));
    OrgWriteFileBytes(bad, "this is not a database");
    OrgResetOptionsForTests();
    OrgLoadSaveOptions(false);
    OrgGetOptions().SetString(kOrgOptLastOpenDocMainFile, last);
    OrgLoadSaveOptions(true);
    m_ui.Clear();
    // A named file that is not a database does not stop the start. The last database is opened
    // instead, and the bad file's bytes are left unchanged.
    ASSERT_EQ(Start(bad), EOrgStartupResult::Ran);
    EXPECT_EQ(m_opened, last);
    EXPECT_EQ(OrgReadFileBytes(bad), QByteArray("this is not a database"));
}
