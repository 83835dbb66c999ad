/*
 * Tests the trace log. Each message becomes one numbered line with a time stamp and source
 * position, and that line goes to an optional line hook, the log file, and standard error when
 * asked. A listener gets the bare message. SetUp points the configuration, state and executable
 * paths into a temporary folder, resets the trace state and turns the file on, and TearDown undoes
 * all of it. The log is moved to a .prev copy on a run's first line and appended to afterwards,
 * and scopes indent their lines and report their duration.
 */
#include "base/trace.h"

#include "base/date_time.h"
#include "platform/special_folders.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Saves the LC_TIME locale and sets "C" so the month abbreviation in the time stamp is
        // fixed; TearDown restores it.
        m_savedTimeLocale = std::setlocale(LC_TIME, nullptr);
        std::setlocale(LC_TIME, "C");
        // Nothing may reach the real configuration folder when LOGS cannot be made.
        OrgSetSpecialFolderForTests(EOrgSpecialFolder::AppData, m_dir.filePath(QStringLiteral("config")));
        OrgSetSpecialFolderForTests(EOrgSpecialFolder::State, m_dir.filePath(QStringLiteral("state")));
        // The log file name in LogPath begins with this executable's name.
        OrgSetExecutablePathForTests(m_dir.filePath(QStringLiteral("divaveviv")));
        OrgResetTraceForTests();
        OrgSetTraceFileEnabled(true);
    }
    void TearDown() override {
        OrgResetTraceForTests();
        OrgSetNowForTests({});
        OrgSetExecutablePathForTests(QString());
        OrgSetSpecialFolderForTests(EOrgSpecialFolder::AppData, QString());
        OrgSetSpecialFolderForTests(EOrgSpecialFolder::State, QString());
        std::setlocale(LC_TIME, m_savedTimeLocale.c_str());
    }

    // The log lives in the state folder's LOGS subfolder, named after the executable with a thread
    // part and ".log".
    QString LogPath(const QString& suffix = QStringLiteral(".MainThread.log")) const {
        return m_dir.filePath(QStringLiteral("state/divaveviv/LOGS/divaveviv") + suffix);
    }
    QStringList FileLines(const QString& path) const {
        // File lines end in CR LF, so splitting leaves an empty last item, which is dropped.
        QStringList lines = QString::fromUtf8(OrgReadFileBytes(path)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The message part of a file line: after "<n>:" and before the " (<time>, File:" tail.
    static QString Message(const QString& line) {
        // The first ':' ends the counter and the last " (" starts the tail, so a message holding
        // ':' comes out whole: "2:GoToDir:\\Work (…" gives "GoToDir:\\Work".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        return line.mid(colon + 1, line.lastIndexOf(QStringLiteral(" (")) - colon - 1);
    }

    QTemporaryDir m_dir;
    std::string m_savedTimeLocale;
};
} // namespace

// A line is the counter, ':', the message, then in parentheses the day and month, the time, the
// source file and the line, ending in CR LF. Both the macro and the plain call record their
// calling line.
TEST_F(TraceTest, LineFormatCounterTimeAndSource) {
    OrgSetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    QStringList lines;
    OrgSetTraceLineHook([&](const QString& line) { lines << line; });

    ORG_TRACE(QStringLiteral("first"));
    // __LINE__ - 1 is the line of the call just above.
    const int firstLine = __LINE__ - 1;
    OrgTrace(QStringLiteral("second"));
    const int secondLine = __LINE__ - 1;
    OrgDiag(QStringLiteral("GoToDir:\\Work"));

    ASSERT_EQ(lines.size(), 3);
    const QString file = QString::fromUtf8(__FILE__);
    EXPECT_EQ(lines[0],
              QStringLiteral("0:first (05 Mar, 14:07:09, File:%1, Line:%2)\r\n").arg(file).arg(firstLine));
    EXPECT_EQ(lines[1],
              QStringLiteral("1:second (05 Mar, 14:07:09, File:%1, Line:%2)\r\n").arg(file).arg(secondLine));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2:GoToDir:\\Work (05 Mar, 14:07:09, File:")))
        << lines[2].toStdString();
    // The file holds exactly what the hook saw.
    EXPECT_EQ(OrgReadFileBytes(LogPath()), lines.join(QString()).toUtf8());
    EXPECT_EQ(OrgGetTraceFilePath(), LogPath());
}

// On a run's first line the existing log replaces the .prev file, losing the older one, and a new
// log starts; later lines in the same run append.
TEST_F(TraceTest, FirstLineOfRunRotatesLaterLinesAppend) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LogPath()).absolutePath()));
    ASSERT_TRUE(OrgWriteFileBytes(LogPath(), "last run\r\n"));
    ASSERT_TRUE(OrgWriteFileBytes(LogPath(QStringLiteral(".MainThread.prev.log")), "run before last\r\n"));

    OrgTrace(QStringLiteral("one"));
    EXPECT_EQ(OrgReadFileBytes(LogPath(QStringLiteral(".MainThread.prev.log"))), QByteArray("last run\r\n"));
    OrgTrace(QStringLiteral("two"));
    QStringList lines = FileLines(LogPath());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Message(lines[0]), QStringLiteral("one"));
    EXPECT_EQ(Message(lines[1]), QStringLiteral("two"));

    // The next run keeps this one as its previous file, once.
    OrgResetTraceForTests();
    OrgSetTraceFileEnabled(true);
    OrgTrace(QStringLiteral("three"));
    EXPECT_EQ(FileLines(LogPath(QStringLiteral(".MainThread.prev.log"))).size(), 2);
    lines = FileLines(LogPath());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0:three (")));
}

// Each open scope adds one space after the counter. A scope's Entering and Leaving lines are
// indented at its own depth: Outer gets one space, Inner and the line inside both get two, and the
// line after both scopes closed gets none.
TEST_F(TraceTest, NestedScopesIndentOneSpacePerLevel) {
    {
        ORG_TRACE_SCOPE(QStringLiteral("Outer"));
        {
            ORG_TRACE_SCOPE(QStringLiteral("Inner"));
            OrgTrace(QStringLiteral("inside both"));
        }
        OrgTrace(QStringLiteral("inside one"));
    }
    OrgTrace(QStringLiteral("outside"));

    const QStringList lines = FileLines(LogPath());
    ASSERT_EQ(lines.size(), 7);
    // The leading spaces are allowed because Message keeps the indent.
    const QRegularExpression leaving(QStringLiteral("^ *Leaving: \\w+ \\[\\d+ ms\\]$"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0: Entering: Outer (")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1:  Entering: Inner (")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2:  inside both (")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("3:  Leaving: Inner [")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("4: inside one (")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("5: Leaving: Outer [")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("6:outside (")));
    EXPECT_TRUE(leaving.match(Message(lines[3])).hasMatch()) << lines[3].toStdString();
}

// The listener gets each message without counter, indent or tail, in call order, and every Leaving
// message ends with the elapsed time as " [n ms]".
TEST_F(TraceTest, ExitPathLinesInOrderWithDurations) {
    QStringList messages;
    OrgSetTraceListener([&](const QString& message) { messages << message; });
    { ORG_TRACE_SCOPE(QStringLiteral("OnFileExit")); }
    {
        ORG_TRACE_SCOPE(QStringLiteral("OnDestroy"));
        {
            ORG_TRACE_SCOPE(QStringLiteral("ExitProcedure"));
            QThread::msleep(30);
        }
    }

    const QStringList expected = {
        QStringLiteral("Entering: OnFileExit"),   QStringLiteral("Leaving: OnFileExit"),
        QStringLiteral("Entering: OnDestroy"),    QStringLiteral("Entering: ExitProcedure"),
        QStringLiteral("Leaving: ExitProcedure"), QStringLiteral("Leaving: OnDestroy")};
    ASSERT_EQ(messages.size(), expected.size());
    const QRegularExpression duration(QStringLiteral(" \\[(\\d+) ms\\]$"));
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(messages[i].startsWith(expected[i])) << i << ": " << messages[i].toStdString();
        if (expected[i].startsWith(QStringLiteral("Leaving"))) {
            EXPECT_TRUE(duration.match(messages[i]).hasMatch()) << messages[i].toStdString();
        }
    }
    // The procedure slept 30 ms; its own time and its caller's include that.
    EXPECT_GE(duration.match(messages[4]).captured(1).toInt(), 30);
    EXPECT_GE(duration.match(messages[5]).captured(1).toInt(), 30);

    const QStringList lines = FileLines(LogPath());
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Message(lines[i]).trimmed(), messages[i]);
}

// Verbose lines are dropped until OrgSetTraceVerbose(true). While tracing is off, lines are
// neither written nor counted, which is why "back" is numbered 1 with no indent.
TEST_F(TraceTest, VerboseAndTracingOffSwitches) {
    QStringList lines;
    OrgSetTraceLineHook([&](const QString& line) { lines << line; });

    ORG_TRACE_VERBOSE(QStringLiteral("chatty"));
    EXPECT_TRUE(lines.isEmpty());
    OrgSetTraceVerbose(true);
    ORG_TRACE_VERBOSE(QStringLiteral("chatty"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0:chatty (")));

    OrgSetTracingOff(true);
    {
        // Made while off: silent at both ends, even when tracing comes back meanwhile.
        ORG_TRACE_SCOPE(QStringLiteral("Quiet"));
        OrgTrace(QStringLiteral("dropped"));
        OrgSetTracingOff(false);
    }
    OrgTrace(QStringLiteral("back"));
    ASSERT_EQ(lines.size(), 2);
    // No line was counted while off, and the silent scope left the depth alone.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1:back ("))) << lines[1].toStdString();
}

TEST_F(TraceTest, WrittenAsUtf8) {
    // Polish letters, a Euro sign and a character beyond the 16-bit range check that the file
    // bytes are UTF-8.
    const QString message = QString::fromUtf8("zażółć \u20AC \U0001F600");
    OrgTrace(message);
    const QByteArray bytes = OrgReadFileBytes(LogPath());
    EXPECT_TRUE(bytes.contains(message.toUtf8()));
}

TEST_F(TraceTest, NoWritableLogFolderDropsFileLinesQuietly) {
    // No LOGS folder can be made in the state folder.
    ASSERT_TRUE(OrgWriteFileBytes(m_dir.filePath(QStringLiteral("blocker")), "x"));
    OrgSetSpecialFolderForTests(EOrgSpecialFolder::State, m_dir.filePath(QStringLiteral("blocker/state")));
    OrgResetTraceForTests();
    OrgSetTraceFileEnabled(true);
    QStringList lines;
    OrgSetTraceLineHook([&](const QString& line) { lines << line; });
    OrgTrace(QStringLiteral("nowhere to go"));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(OrgGetTraceFilePath().isEmpty());
}

TEST_F(TraceTest, WithoutTheFileSwitchNothingIsWrittenButTheHookHearsEveryLine) {
    // The hook hears lines whatever the file switch says. The file is created only once the switch
    // is on, starting with the next line.
    OrgSetTraceFileEnabled(false);
    QStringList lines;
    OrgSetTraceLineHook([&](const QString& line) { lines << line; });
    OrgTrace(QStringLiteral("heard, not written"));
    EXPECT_EQ(lines.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(LogPath()));
    // Turned on later in the run, the file starts with the next line.
    OrgSetTraceFileEnabled(true);
    OrgTrace(QStringLiteral("written"));
    const QStringList written = FileLines(LogPath());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(Message(written[0]), QStringLiteral("written"));
}

TEST_F(TraceTest, MirrorsToStandardErrorWhenAsked) {
    const QString errPath = m_dir.filePath(QStringLiteral("stderr.txt"));
    // Standard error is redirected by swapping descriptor 2 with dup and dup2. It is flushed
    // before each swap so buffered output lands on the right side.
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* capture = std::fopen(errPath.toLocal8Bit().constData(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), 2);
    // The variable is read on each call. While it is set the line is also mirrored to standard
    // error ending in LF alone; once unset, lines go only to the file.
    qputenv("DIVAVEVIV_TRACE_STDERR", "1");
    OrgTrace(QStringLiteral("to the terminal"));
    qunsetenv("DIVAVEVIV_TRACE_STDERR");
    OrgTrace(QStringLiteral("file only"));
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);

    const QByteArray err = OrgReadFileBytes(errPath);
    EXPECT_TRUE(err.startsWith("0:to the terminal (")) << err.constData();
    EXPECT_TRUE(err.endsWith(")\n")) << err.constData();
    EXPECT_FALSE(err.contains("file only"));
    // Both lines reach the file whether mirrored or not.
    EXPECT_EQ(FileLines(LogPath()).size(), 2);
}

// Four threads write 100 lines each. Every file line matches the whole pattern, so no line is
// split or mixed. The 400 counters are distinct and the largest is 399, so they are exactly 0 to
// 399.
TEST_F(TraceTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                OrgTrace(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = FileLines(LogPath());
    ASSERT_EQ(lines.size(), kThreads * kLines);
    const QRegularExpression whole(QStringLiteral("^(\\d+):thread \\d line \\d+ \\(.*, Line:\\d+\\)$"));
    std::set<int> counters;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        counters.insert(match.captured(1).toInt());
    }
    EXPECT_EQ(counters.size(), size_t(kThreads * kLines));
    EXPECT_EQ(*counters.rbegin(), kThreads * kLines - 1);
}

// A trace made inside the listener is dropped: the listener runs once, and the file holds only the
// outer line.
TEST_F(TraceTest, TracingFromTheListenerDoesNotRecurse) {
    int calls = 0;
    OrgSetTraceListener([&](const QString&) {
        ++calls;
        OrgTrace(QStringLiteral("from the listener"));
    });
    OrgTrace(QStringLiteral("outer"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FileLines(LogPath()).size(), 1);
}
