/*
 * Runs the built command-line program as a child process with the given arguments, standard input
 * and environment, and returns its exit code and both output streams for the tests to check.
 */
#pragma once
// Runs the built divaveviv-cli as a user would and keeps what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

struct CRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CRun RunCli(const QStringList& args, const QByteArray& input = QByteArray(),
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DIVAVEVIV_CLI_PATH), args);
    EXPECT_TRUE(process.waitForStarted(10000));
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    CRun run;
    // A crash or kill gives -1 instead of an exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
