/*
 * Plays one sound at a time: each Play stops the effect and the media player first, then hands a
 * WAV file to a lazily created QSoundEffect and any other file to a lazily created QMediaPlayer.
 * Both objects are children of this player and are reused on later calls.
 */
#include "platform/ui/sound_player.h"

#include "base/trace.h"
#include "schedule/reminder_sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

COrgSoundPlayer::COrgSoundPlayer(QObject* parent) : QObject(parent) {}

COrgSoundPlayer::~COrgSoundPlayer() {
    Stop();
}

void COrgSoundPlayer::Trace(const QString& problem) {
    m_problem = problem;
    OrgTrace(QStringLiteral("sound not played: ") + problem);
}

bool COrgSoundPlayer::Play(const QString& path) {
    m_problem.clear();
    // The file is checked before anything is stopped, so a bad path leaves a sound that is already
    // playing untouched.
    if (const QString problem = OrgSoundFileProblem(path); !problem.isEmpty()) {
        Trace(problem);
        return false;
    }
    Stop();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) {
        if (!m_effect) {
            m_effect = new QSoundEffect(this);
            // Playback errors arrive later as status changes, after Play has already returned
            // true; LastProblem then holds the reason.
            connect(m_effect, &QSoundEffect::statusChanged, this, [this] {
                if (m_effect->status() == QSoundEffect::Error)
                    Trace(m_effect->source().toLocalFile() + QStringLiteral(" could not be played"));
            });
        }
        m_effect->setSource(url);
        m_effect->play();
        return true;
    }
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        // A QMediaPlayer plays nothing without an audio output; this one is owned by the player.
        m_player->setAudioOutput(new QAudioOutput(m_player));
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { Trace(text); });
    }
    m_player->setSource(url);
    m_player->play();
    return true;
}

void COrgSoundPlayer::Stop() {
    if (m_effect)
        m_effect->stop();
    if (m_player)
        m_player->stop();
}
