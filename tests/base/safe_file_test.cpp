// The one way files are written: whole or not at all, with the old file's permissions, through a
// symbolic link to its target, and never leaving a temporary file behind.
#include "base/safe_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QStringList Entries() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir m_dir;
};

TEST_F(SafeFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    ASSERT_TRUE(OrgWriteFileBytes(Path("f"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("f")).constData(), 0600), 0);
    QString error;
    ASSERT_TRUE(OrgWriteFileSafely(Path("f"), "new content", &error)) << error.toStdString();
    EXPECT_EQ(OrgReadFileBytes(Path("f")), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("f")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), QStringList{"f"});
}

TEST_F(SafeFileTest, DiscardedOrFailedWritesLeaveTheOldFile) {
    ASSERT_TRUE(OrgWriteFileBytes(Path("f"), "old"));
    {
        COrgSafeFile file(Path("f"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half of"));
    } // never committed
    EXPECT_EQ(OrgReadFileBytes(Path("f")), "old");
    EXPECT_EQ(Entries(), QStringList{"f"});

    // A target in a folder that is not there: the reason names the file.
    QString error;
    EXPECT_FALSE(OrgWriteFileSafely(Path("missing/f"), "x", &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot create ") + Path("missing/f")))
        << error.toStdString();

    // Writing before opening fails and says so, and a later commit does not pretend otherwise.
    COrgSafeFile unopened(Path("f"));
    EXPECT_FALSE(unopened.Write("x"));
    EXPECT_FALSE(unopened.Commit());
    EXPECT_FALSE(unopened.ErrorString().isEmpty());
    EXPECT_EQ(OrgReadFileBytes(Path("f")), "old");
}

TEST_F(SafeFileTest, FollowsASymbolicLinkToItsTarget) {
    ASSERT_TRUE(OrgWriteFileBytes(Path("target"), "old"));
    ASSERT_TRUE(QFile::link(Path("target"), Path("link")));
    ASSERT_TRUE(OrgWriteFileSafely(Path("link"), "new"));
    EXPECT_TRUE(QFileInfo(Path("link")).isSymLink());
    EXPECT_EQ(OrgReadFileBytes(Path("target")), "new");
}

TEST_F(SafeFileTest, ANamedTemporaryFileReplacesALeftoverButNeverFollowsALink) {
    ASSERT_TRUE(OrgWriteFileBytes(Path("f"), "old"));
    ASSERT_TRUE(OrgWriteFileBytes(Path("f.tmp"), "leftover"));
    ASSERT_TRUE(OrgWriteFileBytes(Path("victim"), "keep me"));
    COrgSafeFile file(Path("f"));
    ASSERT_TRUE(file.Open(Path("f.tmp")));
    ASSERT_TRUE(file.Write("new"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(OrgReadFileBytes(Path("f")), "new");
    EXPECT_FALSE(QFileInfo::exists(Path("f.tmp")));

    ASSERT_TRUE(QFile::link(Path("victim"), Path("f.tmp")));
    COrgSafeFile again(Path("f"));
    ASSERT_TRUE(again.Open(Path("f.tmp")));
    again.Discard();
    EXPECT_EQ(OrgReadFileBytes(Path("victim")), "keep me");
    EXPECT_EQ(OrgReadFileBytes(Path("f")), "new");
}

} // namespace
