// The desktop program's sound player: a file it cannot play is refused with the reason and
// nothing else happens; a real sound starts whether or not the machine has a sound device.
#include "base/trace.h"
#include "platform/ui/sound_player.h"
#include "schedule/reminder_sound.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A tenth of a second of silence as 8 kHz 8-bit mono PCM.
QByteArray SilentWave() {
    const quint32 samples = 800;
    QByteArray wave("RIFF");
    const auto le32 = [&wave](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto le16 = [&wave](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 2);
    };
    le32(36 + samples);
    wave += "WAVEfmt ";
    le32(16);
    le16(1);    // PCM
    le16(1);    // mono
    le32(8000); // samples per second
    le32(8000); // bytes per second
    le16(1);    // block align
    le16(8);    // bits per sample
    wave += "data";
    le32(samples);
    wave += QByteArray(samples, char(0x80));
    return wave;
}

TEST(SoundPlayerTest, AFileThatCannotBePlayedIsRefusedWithItsReasonAndATraceLine) {
    QTemporaryDir dir;
    COrgSoundPlayer player;
    QStringList traced;
    OrgSetTraceListener([&](const QString& line) { traced << line; });
    EXPECT_FALSE(player.Play(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_TRUE(player.LastProblem().endsWith(QStringLiteral("is not there")));
    ASSERT_TRUE(OrgWriteFileBytes(dir.filePath(QStringLiteral("text.wav")), "not a sound"));
    EXPECT_FALSE(player.Play(dir.filePath(QStringLiteral("text.wav"))));
    EXPECT_TRUE(player.LastProblem().endsWith(QStringLiteral("is not a sound file the program can play")));
    EXPECT_EQ(traced.size(), 2);
    EXPECT_TRUE(traced.value(0).startsWith(QStringLiteral("sound not played: ")));

    ASSERT_TRUE(OrgWriteFileBytes(dir.filePath(QStringLiteral("quiet.wav")), SilentWave()));
    EXPECT_TRUE(player.Play(dir.filePath(QStringLiteral("quiet.wav"))));
    EXPECT_TRUE(player.LastProblem().isEmpty());
    player.Stop();
    OrgSetTraceListener({});
}

#ifdef DIVAVEVIV_APP_PATH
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
