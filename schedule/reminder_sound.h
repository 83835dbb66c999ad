#pragma once
// A task's reminder sound: the choice kept in org_reminder_s_sound_path (the default sound,
// silence, or a file), the file a name stands for, and whether that file can be played at all,
// so that a window can say why before it tries.

#include <QString>

class COrgItem;

// The "Reminder options" dialog's sound choice, kept in org_reminder_s_sound_path: empty for
// the default sound, "none" for silence, else a file.
enum class EOrgReminderSound { Default, None, Custom };
inline const QString kOrgDefaultReminderSound = QStringLiteral("reminder.wav");
inline const QString kOrgSoundFileTitle = QStringLiteral("Locate sound file");
inline const QString kOrgSoundFileFilter = QStringLiteral(".wav files|*.wav||");

EOrgReminderSound OrgReminderSoundChoice(const QString& storedPath);
// What OK stores for a choice (customText is the edit's text).
QString OrgReminderSoundValue(EOrgReminderSound choice, const QString& customText);
// What "&Play" plays before resolving: the shipped sound, the edit's path, or nothing.
QString OrgReminderSoundToPlay(EOrgReminderSound choice, const QString& customText);
// The sound a task's reminder plays when it shows, before resolving: the shipped sound, the
// task's own file, or nothing (empty) for a task set to silence.
QString OrgTaskReminderSound(const COrgItem& task);

// The file to play for a sound name: ".wav" is added when the name has no extension; a name
// that names no file is looked for in "sounds" under the given folder. A relative name is taken
// relative to that folder (where the shipped sounds are), not to whatever folder the program was
// started from. Empty when no file is found. An empty programFolder means the running program's
// shipped data folder.
QString OrgResolveSoundFile(const QString& name, const QString& programFolder = QString());

// Why a resolved sound file cannot be played, in words for the user ("the file ... is not
// there", "... is not a sound file the program can play"); empty when it looks playable. Reads
// only the file's first bytes: WAV (RIFF/WAVE), Ogg, FLAC and MP3 are recognised.
QString OrgSoundFileProblem(const QString& path);
