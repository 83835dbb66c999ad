// The desktop program itself, started as a process on the offscreen platform in a home of its
// own: a termination request ends it the way Exit does.
#include "store/document.h"
#include "store/lifecycle.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef DIVAVEVIV_APP_PATH
TEST(ProgramRunTest, TerminationSavesTheDatabaseAndRemovesItsOpenMark) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString main =
        home.filePath(QStringLiteral("Documents/My Divaveviv Documents/default/_main_data.organizer"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DIVAVEVIV_APP_PATH), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The window is up once the database is open and marked.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(main + QStringLiteral(".open_mark")); }, 30000))
        << program.readAllStandardError().toStdString();
    QTest::qWait(500);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(main + QStringLiteral(".open_mark")));
    COrgDocument saved;
    EXPECT_TRUE(saved.Load(main)) << saved.LastError().toStdString();
    EXPECT_EQ(saved.Vars().GetString(QStringLiteral("org_recent_folder")), QStringLiteral("\\"));
}
#endif
