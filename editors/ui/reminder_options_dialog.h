#pragma once
// "Reminder options": the sound of a task's reminder (the default sound, none, or a file), with
// "Browse..." for a file and "Play" to try it. A sound that cannot be played disables "Play" and
// says why, in the dialog itself.

#include "schedule/reminder_sound.h"

#include <QDialog>

class COrgItem;
class COrgSoundPlayer;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class COrgTaskReminderOptionsDlg : public QDialog {
    Q_OBJECT
public:
    COrgTaskReminderOptionsDlg(COrgItem& task, QWidget* parent = nullptr);

    QRadioButton* DefaultRadio() const { return m_default; }
    QRadioButton* NoneRadio() const { return m_none; }
    QRadioButton* CustomRadio() const { return m_custom; }
    QLineEdit* PathEdit() const { return m_path; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* PlayButton() const { return m_play; }
    QLabel* ProblemLine() const { return m_problem; }

    EOrgReminderSound Choice() const;
    // The file Play would play, and why it cannot (empty when it can).
    QString FileToPlay(QString* problem = nullptr) const;
    void Browse();
    bool Play();
    void accept() override;

private:
    void UpdatePlay();

    COrgItem& m_task;
    COrgSoundPlayer* m_player = nullptr;
    QRadioButton* m_default = nullptr;
    QRadioButton* m_none = nullptr;
    QRadioButton* m_custom = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_play = nullptr;
    QLabel* m_problem = nullptr;
};
