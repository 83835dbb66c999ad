// A task's reminder sound: the stored choice, the file a name stands for, and whether a file can
// be played at all.
#include "schedule/reminder_sound.h"
#include "schedule/reminders.h"
#include "support/item_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An empty value means the default sound and exactly "none" means silence. Any other value,
// including "None" with a capital letter, counts as a custom file, so the match is case-sensitive.
TEST(ReminderSound, ChoiceRoundTrip) {
    struct {
        const char* stored;
        EOrgReminderSound choice;
        const char* play;
    } cases[] = {
        {"", EOrgReminderSound::Default, "reminder.wav"},
        {"none", EOrgReminderSound::None, ""},
        {"/home/a/bell.wav", EOrgReminderSound::Custom, "/home/a/bell.wav"},
        {"None", EOrgReminderSound::Custom, "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(OrgReminderSoundChoice(stored), c.choice);
        // Converting a choice back to its stored value must give the original string, so a round
        // trip through the dialog changes nothing.
        EXPECT_EQ(OrgReminderSoundValue(c.choice, stored), stored);
        EXPECT_EQ(OrgReminderSoundToPlay(c.choice, stored), QString::fromLatin1(c.play));
        // What the task's reminder plays when it shows.
        EXPECT_EQ(OrgTaskReminderSound(COrgTestItem(OrgItemTask, "t").Var(kOrgVarReminderSound, stored)),
                  QString::fromLatin1(c.play));
    }
    // A task that never had the dialog opened plays the shipped sound.
    EXPECT_EQ(OrgTaskReminderSound(COrgTestItem(OrgItemTask, "t")), "reminder.wav");
}

// A bare name is looked up beside the program and then in its sounds folder, and ".wav" is added
// when no extension is given. An absolute path that exists is used directly. A path that does not
// exist, in either Unix or Windows form, falls back to its file name inside the sounds folder, and
// a name found nowhere gives an empty result.
TEST(ReminderSound, ResolvesBesideTheProgramThenInSounds) {
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(program.path()).mkdir("sounds"));
    // Opening for writing creates an empty file, because resolution only needs the file to exist.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(program.filePath("reminder.wav")));
    ASSERT_TRUE(touch(program.filePath("sounds/bell.wav")));
    ASSERT_TRUE(touch(program.filePath("sounds/chime.mp3")));
    ASSERT_TRUE(touch(elsewhere.filePath("custom.wav")));
    const QString sounds = program.filePath("sounds");

    struct {
        QString name;
        QString expect;
    } cases[] = {
        {"reminder.wav", program.filePath("reminder.wav")},
        {"reminder", program.filePath("reminder.wav")},
        {"bell", sounds + "/bell.wav"},
        {"chime.mp3", sounds + "/chime.mp3"},
        {elsewhere.filePath("custom"), elsewhere.filePath("custom.wav")},
        {"/nowhere/at/all/bell.wav", sounds + "/bell.wav"},
        {"C:\\Media\\bell", sounds + "/bell.wav"},
        {"missing", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both sides are normalised with cleanPath, so separators and doubled slashes do not
        // affect the comparison.
        EXPECT_EQ(QDir::cleanPath(OrgResolveSoundFile(c.name, program.path())),
                  c.expect.isEmpty() ? QString() : QDir::cleanPath(c.expect));
    }
}

TEST(ReminderSound, FilesThatCannotBePlayedSayWhy) {
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // The explicit 16-byte length keeps the embedded zero bytes that a plain C string would cut
    // off.
    ASSERT_TRUE(OrgWriteFileBytes(path("ring.wav"), QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)));
    ASSERT_TRUE(OrgWriteFileBytes(path("tune.ogg"), "OggS\0\x02rest of the page"));
    ASSERT_TRUE(OrgWriteFileBytes(path("fake.wav"), "this is text, not a sound"));
    ASSERT_TRUE(OrgWriteFileBytes(path("empty.wav"), QByteArray()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));

    // Files that begin with a WAV or Ogg header produce no problem text.
    EXPECT_EQ(OrgSoundFileProblem(path("ring.wav")), QString());
    EXPECT_EQ(OrgSoundFileProblem(path("tune.ogg")), QString());
    const struct {
        const char* name;
        const char* says;
    } problems[] = {
        {"fake.wav", "is not a sound file the program can play"},
        {"empty.wav", "is not a sound file the program can play"},
        {"missing.wav", "is not there"},
        {"folder.wav", "is not a file"},
    };
    // Only the end of each message is checked, and the full text is printed when a check fails.
    for (const auto& p : problems)
        EXPECT_TRUE(OrgSoundFileProblem(path(p.name)).endsWith(QString::fromLatin1(p.says)))
            << p.name << ": " << OrgSoundFileProblem(path(p.name)).toStdString();
    // An empty path gets its own complete message instead of one built around a file name.
    EXPECT_EQ(OrgSoundFileProblem(QString()), QStringLiteral("no sound file is chosen"));
}
