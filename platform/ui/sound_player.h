#pragma once
// Plays a sound file through Qt Multimedia: WAV files with QSoundEffect, other formats with a
// media player. A file that cannot be played, or a machine without a sound device, stays silent:
// one trace line says why, and nothing asks the user.

#include <QObject>
#include <QString>

class QMediaPlayer;
class QSoundEffect;

class COrgSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit COrgSoundPlayer(QObject* parent = nullptr);
    ~COrgSoundPlayer() override;

    // Starts playing path; false (with LastProblem saying why) when the file cannot be played.
    bool Play(const QString& path);
    void Stop();
    const QString& LastProblem() const { return m_problem; }

private:
    void Trace(const QString& problem);

    QSoundEffect* m_effect = nullptr;
    QMediaPlayer* m_player = nullptr;
    QString m_problem;
};
