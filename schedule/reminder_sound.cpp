/*
 * Maps the stored reminder-sound text to one of three choices and back, picks the name to play for
 * a choice or a task, finds that name as a file on disk, and checks the file's first bytes. For a
 * custom choice the stored value and the edit's text are the same string, so a task's stored text
 * also serves as its custom text. A name from OrgReminderSoundToPlay or OrgTaskReminderSound is
 * meant to go through OrgResolveSoundFile, and the result through OrgSoundFileProblem, before
 * anything is played.
 */
#include "schedule/reminder_sound.h"

#include "base/paths.h"
#include "schedule/reminders.h"
#include "store/item.h"

#include <QFile>
#include <QFileInfo>

// The match against "none" is exact, so any other letter case counts as a custom file name.
EOrgReminderSound OrgReminderSoundChoice(const QString& storedPath) {
    if (storedPath.isEmpty())
        return EOrgReminderSound::Default;
    if (storedPath == kOrgReminderNone)
        return EOrgReminderSound::None;
    return EOrgReminderSound::Custom;
}

QString OrgReminderSoundValue(EOrgReminderSound choice, const QString& customText) {
    switch (choice) {
    case EOrgReminderSound::Default:
        return QString();
    case EOrgReminderSound::None:
        return kOrgReminderNone;
    case EOrgReminderSound::Custom:
        return customText;
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

QString OrgReminderSoundToPlay(EOrgReminderSound choice, const QString& customText) {
    switch (choice) {
    case EOrgReminderSound::Default:
        return kOrgDefaultReminderSound;
    case EOrgReminderSound::Custom:
        return customText;
    case EOrgReminderSound::None:
        break;
    }
    // Empty means there is nothing to play.
    return QString();
}

QString OrgTaskReminderSound(const COrgItem& task) {
    const QString stored = task.Vars().GetString(kOrgVarReminderSound);
    // For example, an empty stored value gives the shipped default name, and "none" gives an empty
    // string.
    return OrgReminderSoundToPlay(OrgReminderSoundChoice(stored), stored);
}

QString OrgResolveSoundFile(const QString& nameArg, const QString& programFolderArg) {
    // A name of only whitespace gives an empty result without touching the disk.
    if (nameArg.trimmed().isEmpty())
        return QString();
    const QString programFolder = programFolderArg.isEmpty() ? OrgGetShippedDataFolder() : programFolderArg;
    // Names may come from databases made on Windows, with backslashes.
    const qsizetype cut = qMax(nameArg.lastIndexOf(QLatin1Char('/')), nameArg.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = nameArg.mid(cut + 1);
    QString name = nameArg;
    // Only the file part is checked for a dot, so a dot in a folder name does not stop ".wav"
    // being added.
    if (!fileName.contains(QLatin1Char('.')))
        name += QStringLiteral(".wav");
    const bool absolute = OrgIsAbsolutePath(name);

    const QString asGiven = absolute ? name : OrgPathJoin(programFolder, name);
    if (QFileInfo(asGiven).isFile())
        return asGiven;
    // For an absolute name only its file part is searched for in "sounds". For example, "/x/bell"
    // becomes "bell.wav" under the folder's "sounds". cut still marks that part, because ".wav" is
    // only ever added at the end.
    const QString inSounds = OrgPathJoin(OrgPathJoin(programFolder, QStringLiteral("sounds")),
                                         absolute ? name.mid(cut + 1) : name);
    if (QFileInfo(inSounds).isFile())
        return inSounds;
    return QString();
}

QString OrgSoundFileProblem(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("no sound file is chosen");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the sound file ") + path + QStringLiteral(" is not there");
    if (!info.isFile())
        return path + QStringLiteral(" is not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the sound file ") + path + QStringLiteral(" cannot be read: ") +
               file.errorString();
    const QByteArray head = file.read(12);
    // A WAV header is "RIFF", a four-byte size, then "WAVE", so all 12 bytes are needed.
    const bool wave = head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    const bool ogg = head.startsWith("OggS");
    const bool flac = head.startsWith("fLaC");
    // MP3 is recognised either by an ID3 tag or by a frame sync: a 0xFF byte followed by a byte
    // whose top three bits are set.
    const bool mp3 =
        head.startsWith("ID3") || (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                   (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
    // A file shorter than any of these signatures also ends here.
    if (!wave && !ogg && !flac && !mp3)
        return path + QStringLiteral(" is not a sound file the program can play");
    return QString();
}
