// The desktop program's sound player: a file it cannot play is refused with the reason and
// nothing else happens; a real sound starts whether or not the machine has a sound device.
#include "base/trace.h"
#include "platform/ui/sound_player.h"
#include "schedule/reminder_sound.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing file and a text file are both refused, each with its own reason and one trace line. A
// valid silent wave then plays, and that clears the reason.
TEST(SoundPlayerTest, AFileThatCannotBePlayedIsRefusedWithItsReasonAndATraceLine) {
    QTemporaryDir dir;
    COrgSoundPlayer player;
    QStringList traced;
    // The listener captures traced by reference, so it is removed at the end while traced is still
    // alive.
    OrgSetTraceListener([&](const QString& line) { traced << line; });
    EXPECT_FALSE(player.Play(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_TRUE(player.LastProblem().endsWith(QStringLiteral("is not there")));
    ASSERT_TRUE(OrgWriteFileBytes(dir.filePath(QStringLiteral("text.wav")), "not a sound"));
    EXPECT_FALSE(player.Play(dir.filePath(QStringLiteral("text.wav"))));
    EXPECT_TRUE(player.LastProblem().endsWith(QStringLiteral("is not a sound file the program can play")));
    EXPECT_EQ(traced.size(), 2);
    // Only the first line's prefix is checked; the second is only counted.
    EXPECT_TRUE(traced.value(0).startsWith(QStringLiteral("sound not played: ")));

    ASSERT_TRUE(OrgWriteFileBytes(dir.filePath(QStringLiteral("quiet.wav")), OrgTestSilentWave()));
    EXPECT_TRUE(player.Play(dir.filePath(QStringLiteral("quiet.wav"))));
    EXPECT_TRUE(player.LastProblem().isEmpty());
    player.Stop();
    OrgSetTraceListener({});
}

#ifdef DIVAVEVIV_APP_PATH
// This test is built only when DIVAVEVIV_APP_PATH is defined. The default reminder sound must
// resolve to reminder.wav in the program's directory, must pass OrgSoundFileProblem with an empty
// result, must be under 100 KiB and must play.
TEST(SoundPlayerTest, TheShippedReminderSoundIsBesideTheProgramAndPlayable) {
    const QString program = QFileInfo(QStringLiteral(DIVAVEVIV_APP_PATH)).absolutePath();
    const QString chime = OrgResolveSoundFile(kOrgDefaultReminderSound, program);
    ASSERT_EQ(chime, program + QStringLiteral("/reminder.wav"));
    EXPECT_EQ(OrgSoundFileProblem(chime), QString());
    EXPECT_LT(QFileInfo(chime).size(), 100 * 1024);
    COrgSoundPlayer player;
    EXPECT_TRUE(player.Play(chime));
    player.Stop();
}
#endif

} // namespace
