// The desktop program itself, started as a process on the offscreen platform in a home of its
// own: a termination request ends it the way Exit does.
#include "store/document.h"
#include "store/lifecycle.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef DIVAVEVIV_APP_PATH
// The test points HOME and both XDG variables into the temporary directory, so the default
// database path in main below resolves there and not under the account running the tests.
TEST(ProgramRunTest, TerminationSavesTheDatabaseAndRemovesItsOpenMark) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The expected database lies under Documents, so that folder exists before the program starts.
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    // The offscreen platform lets the window open with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The open mark is this path with ".open_mark" added; the test reads its presence as "database
    // open" and its absence as "closed cleanly".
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
    // The extra half second lets the program run past the moment the mark appears before it is
    // asked to end.
    QTest::qWait(500);

    // On Unix QProcess::terminate sends SIGTERM, so a normal exit with code 0 shows the program
    // handles that request as an orderly shutdown and is not simply killed.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(main + QStringLiteral(".open_mark")));
    COrgDocument saved;
    // A load that succeeds and finds org_recent_folder set to the root folder "\\" shows the
    // shutdown wrote the database.
    EXPECT_TRUE(saved.Load(main)) << saved.LastError().toStdString();
    EXPECT_EQ(saved.Vars().GetString(QStringLiteral("org_recent_folder")), QStringLiteral("\\"));
}

// A file opened while the program runs: the second start hands the path to the first over the
// session bus (a private one here) and ends; the first opens the database in its window.
TEST(ProgramRunTest, ASecondStartWithAPathHandsItToTheRunningProgram) {
    // A private session bus started here keeps both program instances off any bus the test runner
    // already has.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess bus;
    // --nofork keeps the daemon a child that terminate can stop, --print-address=1 writes its
    // address as the first line of standard output, and the socket is made inside the temporary
    // directory.
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
               QStringLiteral("--address=unix:dir=") + home.path()});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QDir(home.path()).mkpath(QStringLiteral("other"));
    // A fresh document saved here gives the second start a database that is not the default one.
    const QString other = home.filePath(QStringLiteral("other/_main_data.organizer"));
    {
        COrgDocument doc;
        ASSERT_TRUE(doc.Save(other));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Both instances get the same private address, so the second can find the first on the bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    const QString main =
        home.filePath(QStringLiteral("Documents/My Divaveviv Documents/default/_main_data.organizer"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(DIVAVEVIV_APP_PATH), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(main + QStringLiteral(".open_mark")); }, 30000))
        << first.readAllStandardError().toStdString();
    QTest::qWait(500);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.path());
    // The relative argument "other" is resolved against the working directory set above, giving
    // home/other, the folder that holds the saved database.
    second.start(QStringLiteral(DIVAVEVIV_APP_PATH), {QStringLiteral("other")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(other + QStringLiteral(".open_mark")); }, 30000));
    // The first instance closed its default database when it opened the handed-over one.
    EXPECT_FALSE(QFileInfo::exists(main + QStringLiteral(".open_mark")));

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".open_mark")));
    // The bus goes last; its exit result is not checked because stopping it is only cleanup.
    bus.terminate();
    bus.waitForFinished(5000);
}
#endif
