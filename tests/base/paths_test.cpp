/*
 * Tests path helpers: joining, the absolute-path rule, and the folder layout under the fake home
 * of COrgTestHome, whose program, documents, configuration and state folders all sit in one
 * temporary folder. A marker file in the program folder selects portable mode, which is cached for
 * the run and moves data, options and logs beside the program. Some getters create the folders
 * they return, so the tests check both the path and whether it exists afterwards.
 */
#include "base/paths.h"
#include "platform/special_folders.h"
#include "support/test_home.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A separator doubled at the seam is dropped, and an empty part gives the other part unchanged.
// The first part's separator style wins, then the second's, otherwise '/': "a" + "b\\c" gives
// "a\\b\\c", but "/home/u" + "x\\y" gives "/home/u/x\\y".
TEST(PathJoin, Table) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    const Case cases[] = {
        {"C:\\a\\", "\\b", "C:\\a\\b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"a", "b", "a/b"},
        {"a", "b\\c", "a\\b\\c"},
        {"/home/u/", "/x", "/home/u/x"},
        {"/home/u", "x\\y", "/home/u/x\\y"},
        {"C:\\a", "b/c", "C:\\a\\b/c"},
        {"/", "x", "/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgPathJoin(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
                  QString::fromLatin1(c.joined))
            << c.first << " + " << c.second;
}

// A path is absolute when it starts with a drive letter and colon, with two backslashes or with
// '/', or when it holds ":\" or ":/" anywhere. A single leading backslash does not count.
TEST(AbsolutePath, Table) {
    struct Case {
        const char* path;
        bool absolute;
    };
    const Case cases[] = {
        {"C:\\x", true},
        {"c:", true},
        {"\\\\server\\share", true},
        {"My Divaveviv Documents/default/_main_data.organizer", false},
        {"rel\\x:\\y", true}, // ":\" anywhere
        {"rel/x:/y", true},
        {"/home/u/db", true},
        {"/", true},
        {"a", false},
        {"", false},
        {"\\x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgIsAbsolutePath(QString::fromLatin1(c.path)), c.absolute) << c.path;
}

namespace {
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    COrgTestHome m_dir;
};
} // namespace

// OrgGetDataFolder(false) returns the documents subfolder without creating it, while
// OrgGetDefaultDbFolder creates it. The options file sits in a configuration folder that is
// created too, and logs go to the state folder.
TEST_F(PathsTest, NormalMode) {
    EXPECT_EQ(OrgGetProgramFolder(), m_dir.filePath("program"));
    EXPECT_FALSE(OrgIsPortableMode());
    const QString data = m_dir.filePath("home/Documents/My Divaveviv Documents");
    EXPECT_EQ(OrgGetDataFolder(false), data);
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_EQ(OrgGetDefaultDbFolder(), data + "/default");
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(OrgGetDefaultDbMainFile(), data + "/default/_main_data.organizer");
    EXPECT_EQ(OrgGetLegacyMainFile(), data + "/default.organizer");
    EXPECT_EQ(OrgGetOptionsFile(), m_dir.filePath("home/.config/Brimwald/Divaveviv/org_options.ini"));
    EXPECT_TRUE(QFileInfo(m_dir.filePath("home/.config/Brimwald/Divaveviv")).isDir());
    // Logs go to the user's state folder; a program's folder is no place for them.
    EXPECT_EQ(OrgGetLogFolder(), m_dir.filePath("home/.local/state/divaveviv/LOGS"));
    EXPECT_TRUE(QFileInfo(m_dir.filePath("home/.local/state/divaveviv/LOGS")).isDir());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("program/LOGS")));
}

// The marker file puts data, options and logs in the program folder. The answer is cached until
// OrgResetPortableModeCache.
TEST_F(PathsTest, PortableModeAndItsCache) {
    OrgWriteFileBytes(m_dir.filePath("program/portable_on.txt"), "portable");
    EXPECT_TRUE(OrgIsPortableMode());
    EXPECT_EQ(OrgGetDataFolder(false), m_dir.filePath("program/My Divaveviv Documents"));
    EXPECT_EQ(OrgGetOptionsFile(), m_dir.filePath("program/org_options.ini"));
    EXPECT_EQ(OrgGetLogFolder(), m_dir.filePath("program/LOGS"));
    // The answer is kept for the run.
    QFile::remove(m_dir.filePath("program/portable_on.txt"));
    EXPECT_TRUE(OrgIsPortableMode());
    OrgResetPortableModeCache();
    EXPECT_FALSE(OrgIsPortableMode());
}

// Shipped files are read from the prefix's share folder of an installed program, from beside the
// executable in a build tree, and from beside it in a portable copy even when a prefix is there.
TEST_F(PathsTest, ShippedDataFolder) {
    // With no share folder beside the program folder, shipped files come from the program folder.
    EXPECT_EQ(OrgGetShippedDataFolder(), m_dir.filePath("program"));
    // A share folder without the program's own folder in it is some other installation's.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("share/other")));
    EXPECT_EQ(OrgGetShippedDataFolder(), m_dir.filePath("program"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("share/divaveviv")));
    // Once the share folder holds the program's own folder, that folder wins.
    EXPECT_EQ(OrgGetShippedDataFolder(), m_dir.filePath("share/divaveviv"));
    OrgWriteFileBytes(m_dir.filePath("program/portable_on.txt"), "portable");
    OrgResetPortableModeCache();
    EXPECT_EQ(OrgGetShippedDataFolder(), m_dir.filePath("program"));
    // A bare executable name with no folder part gives no shipped folder at all, even in portable
    // mode.
    OrgSetExecutablePathForTests(QStringLiteral("divaveviv"));
    OrgResetPortableModeCache();
    EXPECT_EQ(OrgGetShippedDataFolder(), QString());
}

// With the documents folder itself gone, OrgGetDataFolder(true) creates the whole chain.
TEST_F(PathsTest, AMissingDocumentsFolderIsMade) {
    ASSERT_TRUE(QDir(m_dir.filePath("home/Documents")).removeRecursively());
    EXPECT_EQ(OrgGetDataFolder(true), m_dir.filePath("home/Documents/My Divaveviv Documents"));
    EXPECT_TRUE(QFileInfo(m_dir.filePath("home/Documents/My Divaveviv Documents")).isDir());
}

// The documents folder lies under a regular file, so it cannot be made. The data folder comes back
// empty, and so does the main-file path built on it.
TEST_F(PathsTest, DataFolderThatCannotBeMade) {
    OrgWriteFileBytes(m_dir.filePath("file"), "x");
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::Documents, m_dir.filePath("file/deeper"));
    EXPECT_EQ(OrgGetDataFolder(true), QString());
    EXPECT_EQ(OrgGetDefaultDbMainFile(), QString());
}

// The helper also makes a backups subfolder and accepts a folder that already exists. It fails
// when the path is a file or when its parent is missing, so parents are not created.
TEST_F(PathsTest, CreateDatabaseFolder) {
    const QString db = m_dir.filePath("db");
    EXPECT_TRUE(OrgCreateDatabaseFolder(db));
    EXPECT_TRUE(QFileInfo(db + "/backups").isDir());
    EXPECT_TRUE(OrgCreateDatabaseFolder(db)); // an existing folder is fine
    OrgWriteFileBytes(m_dir.filePath("file"), "x");
    EXPECT_FALSE(OrgCreateDatabaseFolder(m_dir.filePath("file")));
    EXPECT_FALSE(OrgCreateDatabaseFolder(m_dir.filePath("no/such/parent")));
}

// The startup entry is a desktop entry in the autostart folder. Exec holds the executable path in
// double quotes (this folder name has a space), and Path holds its folder. A second call
// overwrites the entry rather than adding a file.
TEST_F(PathsTest, StartupEntry) {
    OrgSetExecutablePathForTests(m_dir.filePath("program dir/divaveviv"));
    ASSERT_TRUE(OrgSetStartupShortcut());
    const QString entry = m_dir.filePath("home/.config/autostart/Zumbrel.desktop");
    const QString text = QString::fromUtf8(OrgReadFileBytes(entry));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("Exec=\"" + m_dir.filePath("program dir/divaveviv") + "\"\n"));
    EXPECT_TRUE(text.contains("Path=" + m_dir.filePath("program dir") + "\n"));
    ASSERT_TRUE(OrgSetStartupShortcut()); // replaced, not duplicated
    EXPECT_EQ(QDir(m_dir.filePath("home/.config/autostart")).entryList(QDir::Files).size(), 1);
}
