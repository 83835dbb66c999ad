/*
 * Tests the tool that marks an installation portable: argument parsing, where the marker file
 * goes, and whole runs of VostrakRun. Each run gets its own temporary folder and a scripted dialog
 * object. The script feeds the one OK/Cancel confirmation from a queue and records every box, so a
 * test can check order, kind, tone and exact text. After a run the folder is listed, which shows
 * both the marker's exact bytes and that nothing else was left behind. The outcome's exit code is
 * checked last.
 */
#include "vostrak_command_line.h"
#include "vostrak_marker.h"
#include "vostrak_run.h"
#include "vostrak_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Answers the confirmation from a script and records every box verbatim.
class CScriptedDialogs : public CVostrakDialogs {
public:
    // One recorded box. An ask is always stored with Info, so only Tell boxes carry a tone set by
    // the run.
    struct Box {
        QString kind; // "tell" or "ask"
        QString text;
        EVostrakTone tone = EVostrakTone::Info;
    };

    void Tell(const QString& text, EVostrakTone tone) override { boxes.push_back({"tell", text, tone}); }
    // Records the question, then takes the next scripted answer. With none left it fails the test
    // and answers Cancel, so a run that asks more than expected is reported instead of stalling.
    bool AskOkCancel(const QString& text) override {
        boxes.push_back({"ask", text, EVostrakTone::Info});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> answers;
    std::vector<Box> boxes;
};

// Any open failure, a missing file included, gives empty bytes, so a missing marker simply
// compares unequal to kMarkerBytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList Args(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The exact marker contents, compared byte for byte, so neither a byte-order mark nor a line end
// may be added.
const QByteArray kMarkerBytes = "existing of this file turns 'Zumbrel' into portable application.";

} // namespace

TEST(VostrakCommandLine, Parsing) {
    struct Case {
        QStringList arguments;
        QMap<QString, QString> switches;
        QString lastSwitch;
        QStringList plain;
    };
    // Each row lists the arguments, the expected switch map, the pending switch and the plain
    // words. A switch starts with / or -. On its own it maps to "TRUE" and stays pending in
    // lastSwitch, and the next plain word becomes its value and clears the pending name. So in "/a
    // /b x", a keeps TRUE and b gets x, and a further word is plain again. An empty word still
    // counts as a value.
    const Case cases[] = {
        {{}, {}, "", {}},
        {Args({"/portable_on"}), {{"portable_on", "TRUE"}}, "portable_on", {}},
        {Args({"-portable_on"}), {{"portable_on", "TRUE"}}, "portable_on", {}},
        // The name is stored as typed; only the pending name is lower-cased.
        {Args({"/PORTABLE_ON"}), {{"PORTABLE_ON", "TRUE"}}, "portable_on", {}},
        // A value goes under the lower-cased name, beside the typed one.
        {Args({"/PORTABLE_ON", "now"}), {{"PORTABLE_ON", "TRUE"}, {"portable_on", "now"}}, "", {}},
        {Args({"/portable_on", "now", "later"}), {{"portable_on", "now"}}, "", {"later"}},
        {Args({"first", "/a", "/b", "x", "second"}), {{"a", "TRUE"}, {"b", "x"}}, "", {"first", "second"}},
        {Args({"/a", ""}), {{"a", ""}}, "", {}},
        {Args({"portable_on"}), {}, "", {"portable_on"}},
    };
    for (const Case& c : cases) {
        const SVostrakCommandLine parsed = VostrakParseCommandLine(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.switches, c.switches) << label;
        EXPECT_EQ(parsed.lastSwitch, c.lastSwitch) << label;
        EXPECT_EQ(parsed.plainParameters, c.plain) << label;
    }
}

TEST(VostrakMarker, PathBesideTheProgram) {
    struct Case {
        QString folder;
        QString path;
    };
    // The file name is joined with the folder's own separator: a trailing slash or a root is not
    // doubled, and a backslash folder gets a backslash. An empty folder gives an empty path.
    const Case cases[] = {
        {"/opt/divaveviv", "/opt/divaveviv/portable_on.txt"},
        {"/opt/divaveviv/", "/opt/divaveviv/portable_on.txt"},
        {"/", "/portable_on.txt"},
        {"C:\\Programs\\Zumbrel", "C:\\Programs\\Zumbrel\\portable_on.txt"},
        {"app", "app/portable_on.txt"},
        // Without a folder there is no place for the marker (not the current folder).
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VostrakMarkerPath(c.folder), c.path) << c.folder.toStdString();
}

TEST(VostrakRun, BadCommandsShowUsageAndWriteNothing) {
    // The usage text uses \r\n line ends and must match in full.
    const QString expected =
        QStringLiteral("No command or bad command.\r\n"
                       "This program is rather for internal use only (by 'Zumbrel' software).\r\n"
                       "\r\nSyntax: vostrak /command\r\nAvailable command line options:\r\n"
                       "portable_on : allows to convert this installation into portable application\r\n");
    // Only the lower-case switch holding TRUE runs the command. A following word replaces TRUE, an
    // upper-case name is stored as typed so the lower-case lookup misses it, and a bare word is
    // not a switch.
    const QStringList cases[] = {
        {},
        Args({"/portable_on", "now"}), // the word replaces "TRUE"
        Args({"/PORTABLE_ON"}),        // the lookup is lower-case, the name was stored as typed
        Args({"/Portable_On"}),
        Args({"portable_on"}), // not a switch
        Args({"/portable_off"}),
        Args({"/portable_on", ""}),
    };
    for (const QStringList& arguments : cases) {
        const std::string label = arguments.join(' ').toStdString();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        CScriptedDialogs dialogs;
        EXPECT_EQ(VostrakRun(arguments, dir.path(), dialogs), EVostrakOutcome::BadCommand) << label;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << label;
        EXPECT_EQ(dialogs.boxes[0].kind, "tell") << label;
        EXPECT_EQ(dialogs.boxes[0].text, expected) << label;
        // Hidden entries are included, so the folder must be completely empty after a bad command.
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << label;
    }
}

TEST(VostrakRun, ConfirmedCommandWritesTheMarker) {
    // The switch is found after a plain word or after another switch, with either prefix.
    const QStringList cases[] = {
        Args({"/portable_on"}),
        Args({"-portable_on"}),
        Args({"before", "/portable_on"}),
        Args({"/other", "/portable_on"}),
    };
    for (const QStringList& arguments : cases) {
        const std::string label = arguments.join(' ').toStdString();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        CScriptedDialogs dialogs;
        // A single scripted answer accepts the single confirmation.
        dialogs.answers = {true};
        EXPECT_EQ(VostrakRun(arguments, dir.path(), dialogs), EVostrakOutcome::Written) << label;
        ASSERT_EQ(dialogs.boxes.size(), 2u) << label;
        EXPECT_EQ(dialogs.boxes[0].kind, "ask");
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Do you want to convert this installed 'Zumbrel' "
                                                        "version into 'portable' application?"));
        EXPECT_EQ(dialogs.boxes[1].kind, "tell");
        EXPECT_EQ(
            dialogs.boxes[1].text,
            QStringLiteral("Completed.\r\nPlease note that you don't have to do this again, from now on "
                           "you can simply open organizer.exe from this location."));
        // Exactly the marker text: no byte-order mark, no line end, nothing else left in the folder.
        EXPECT_EQ(ReadAll(dir.filePath("portable_on.txt")), kMarkerBytes) << label;
        // Listing the folder shows no temporary or leftover file beside the marker.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"portable_on.txt"})
            << label;
    }
}

TEST(VostrakRun, DeclinedConfirmationWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CScriptedDialogs dialogs;
    // Cancel ends the run right after the question: no second box and no file.
    dialogs.answers = {false};
    EXPECT_EQ(VostrakRun(Args({"/portable_on"}), dir.path(), dialogs), EVostrakOutcome::Declined);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, "ask");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("portable_on.txt")));
}

TEST(VostrakRun, RunningAgainReplacesTheMarker) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A marker left by hand with other words: the run puts the proper text back.
    {
        QFile old(dir.filePath("portable_on.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This text is longer than the marker, so an exact match afterwards means the file was
        // truncated and replaced, not overwritten in place.
        old.write("an older and much longer text than the marker, ending with a line end\r\n");
    }
    // A second run over a correct marker must also report Written and leave the same bytes.
    for (int run = 0; run < 2; ++run) {
        CScriptedDialogs dialogs;
        dialogs.answers = {true};
        EXPECT_EQ(VostrakRun(Args({"/portable_on"}), dir.path(), dialogs), EVostrakOutcome::Written) << run;
        ASSERT_EQ(dialogs.boxes.size(), 2u) << run;
        EXPECT_EQ(dialogs.boxes[1].text, VostrakCompletedText()) << run;
        EXPECT_EQ(ReadAll(dir.filePath("portable_on.txt")), kMarkerBytes) << run;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"portable_on.txt"});
}

TEST(VostrakRun, UnwritableMarkerIsReportedAsFailure) {
    // Tests run as root, so permissions cannot stop the write; these places do.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocked = dir.filePath("blocked");
    // A directory named like the marker makes the write fail even for root.
    ASSERT_TRUE(QDir().mkpath(blocked + "/portable_on.txt")); // a folder where the file would go
    const QString plainFile = dir.filePath("not_a_folder");
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath("missing");
    struct Case {
        const char* name;
        QString folder;
    };
    // Four failure cases: a directory where the marker goes, a program folder that is a file, one
    // that does not exist, and an empty folder, for which VostrakMarkerPath gives no path.
    const Case cases[] = {
        {"folder in the way", blocked},
        {"program folder is a file", plainFile},
        {"program folder missing", missing},
        {"program folder unknown", QString()},
    };
    for (const Case& c : cases) {
        CScriptedDialogs dialogs;
        dialogs.answers = {true};
        EXPECT_EQ(VostrakRun(Args({"/portable_on"}), c.folder, dialogs), EVostrakOutcome::Failed) << c.name;
        ASSERT_EQ(dialogs.boxes.size(), 2u) << c.name;
        EXPECT_EQ(dialogs.boxes[1].kind, "tell") << c.name;
        // After the accepted question, the failure is told with Warning tone.
        EXPECT_EQ(dialogs.boxes[1].tone, EVostrakTone::Warning) << c.name;
        EXPECT_EQ(dialogs.boxes[1].text,
                  QStringLiteral("Operation failed, it looks like I don't have an write access to this disk, "
                                 "or it is full, please try again."))
            << c.name;
    }
    // Nothing was created or replaced on the way.
    EXPECT_TRUE(QFileInfo(blocked + "/portable_on.txt").isDir());
    // The blocked folder still holds only that directory, the plain file stays empty, the missing
    // folder was not created, and the empty folder did not fall back to the current directory.
    EXPECT_EQ(QDir(blocked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"portable_on.txt"});
    EXPECT_EQ(QFileInfo(plainFile).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("portable_on.txt")));
}

TEST(VostrakRun, ExitStatusIsZeroOnlyWhenWritten) {
    // Written is the only outcome with status 0; every other outcome must give a non-zero one.
    EXPECT_EQ(VostrakExitCode(EVostrakOutcome::Written), 0);
    EXPECT_NE(VostrakExitCode(EVostrakOutcome::Failed), 0);
    EXPECT_NE(VostrakExitCode(EVostrakOutcome::BadCommand), 0);
    EXPECT_NE(VostrakExitCode(EVostrakOutcome::Declined), 0);
}
