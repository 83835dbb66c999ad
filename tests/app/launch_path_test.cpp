/*
 * Checks how OrgClassifyLaunchPath sorts a start-up argument into None, Database, Document,
 * NotADatabase or Missing, and the path it resolves to. It builds a temporary tree with a database
 * folder, a loose document and an empty folder. Each case then goes through OrgLaunchPathProblem,
 * which must give a message only for the kinds that cannot be opened.
 */
#include "app/launch_path.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(LaunchPath, WhatAPathStandsFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "db" gets a main data file and "empty folder" gets nothing, so the empty folder stands for a
    // folder that holds no database.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("db")) && QDir().mkpath(dir.filePath("empty folder")));
    OrgWriteFileBytes(dir.filePath("db/_main_data.organizer"), "x");
    OrgWriteFileBytes(dir.filePath("shared notes.organizer"), "x");
    // The working folder is moved into the temporary tree so that "db" and "./db/../db/..."
    // resolve inside it. The old one is put back at the end.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    struct Case {
        QString argument;
        EOrgLaunchPathKind kind;
        QString path;
    };
    // Every argument that names the db folder resolves to its main file, whether it has a trailing
    // slash, is relative, is a file URL or is that file itself.
    const QString main = dir.filePath("db/_main_data.organizer");
    const Case cases[] = {
        {QString(), EOrgLaunchPathKind::None, QString()},
        {dir.filePath("db"), EOrgLaunchPathKind::Database, main},
        {dir.filePath("db/"), EOrgLaunchPathKind::Database, main},
        {main, EOrgLaunchPathKind::Database, main},
        {"db", EOrgLaunchPathKind::Database, main}, // relative to where it was started
        {"./db/../db/_main_data.organizer", EOrgLaunchPathKind::Database, main},
        {dir.filePath("shared notes.organizer"), EOrgLaunchPathKind::Document,
         dir.filePath("shared notes.organizer")},
        {QUrl::fromLocalFile(dir.filePath("shared notes.organizer")).toString(), EOrgLaunchPathKind::Document,
         dir.filePath("shared notes.organizer")},
        {QUrl::fromLocalFile(dir.filePath("db")).toString(), EOrgLaunchPathKind::Database, main},
        {dir.filePath("empty folder"), EOrgLaunchPathKind::NotADatabase, dir.filePath("empty folder")},
        {dir.filePath("gone.organizer"), EOrgLaunchPathKind::Missing, dir.filePath("gone.organizer")},
    };
    for (const Case& c : cases) {
        const SOrgLaunchPath launch = OrgClassifyLaunchPath(c.argument);
        EXPECT_EQ(launch.kind, c.kind) << c.argument.toStdString();
        EXPECT_EQ(launch.path, c.path) << c.argument.toStdString();
        // Only what cannot be opened gets a message, and the message names the path.
        const QString problem = OrgLaunchPathProblem(launch);
        const bool fails =
            c.kind == EOrgLaunchPathKind::Missing || c.kind == EOrgLaunchPathKind::NotADatabase;
        // None, Database and Document give an empty text. Missing and NotADatabase give a message
        // that contains the resolved path.
        EXPECT_EQ(!problem.isEmpty(), fails) << c.argument.toStdString();
        if (fails) {
            EXPECT_TRUE(problem.contains(c.path)) << problem.toStdString();
        }
    }
    // The working folder goes back before the temporary folder is removed, so later tests do not
    // resolve against a folder that is gone.
    QDir::setCurrent(previous);
}
