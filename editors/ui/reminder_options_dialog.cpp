/*
 * Shows a task's reminder sound as three radio choices (default, none, a custom file) read from
 * the task's reminder-sound variable, and writes the chosen value back into it only on OK.
 * FileToPlay is the single check behind the Play button: it turns the choice and path into a name,
 * resolves it to a file and asks for any problem with that file. UpdatePlay reruns the check after
 * every radio toggle or path edit and enables Play only when it finds no problem. Play reports
 * failures in the problem label, not in a message box.
 */
#include "editors/ui/reminder_options_dialog.h"

#include "platform/desktop.h"
#include "platform/ui/sound_player.h"
#include "schedule/reminders.h"
#include "store/item.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

COrgTaskReminderOptionsDlg::COrgTaskReminderOptionsDlg(COrgItem& task, QWidget* parent)
    : QDialog(parent), m_task(task) {
    setWindowTitle(QStringLiteral("Reminder options"));
    m_player = new COrgSoundPlayer(this);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Sound"), this);
    auto* grid = new QGridLayout(group);
    m_default = new QRadioButton(QStringLiteral("&Default"), group);
    m_none = new QRadioButton(QStringLiteral("&None"), group);
    m_custom = new QRadioButton(QStringLiteral("&Custom"), group);
    auto* radios = new QButtonGroup(this);
    for (QRadioButton* radio : {m_default, m_none, m_custom})
        radios->addButton(radio);
    m_path = new QLineEdit(group);
    m_path->setMinimumWidth(280);
    m_browse = new QPushButton(QStringLiteral("&Browse..."), group);
    m_play = new QPushButton(QStringLiteral("&Play"), group);
    for (QPushButton* button : {m_browse, m_play})
        button->setAutoDefault(false);
    m_problem = new QLabel(group);
    m_problem->setObjectName(QStringLiteral("soundProblem"));
    m_problem->setWordWrap(true);
    grid->addWidget(m_default, 0, 0, 1, 3);
    grid->addWidget(m_none, 1, 0, 1, 3);
    grid->addWidget(m_custom, 2, 0);
    grid->addWidget(m_path, 2, 1);
    grid->addWidget(m_browse, 2, 2);
    grid->addWidget(m_play, 3, 2);
    grid->addWidget(m_problem, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // The stored string alone picks the radio; only a custom choice puts it into the path box, so
    // default and none start with an empty path.
    const QString stored = m_task.Vars().GetString(kOrgVarReminderSound);
    switch (OrgReminderSoundChoice(stored)) {
    case EOrgReminderSound::Default:
        m_default->setChecked(true);
        break;
    case EOrgReminderSound::None:
        m_none->setChecked(true);
        break;
    case EOrgReminderSound::Custom:
        m_custom->setChecked(true);
        m_path->setText(stored);
        break;
    }

    connect(buttons, &QDialogButtonBox::accepted, this, &COrgTaskReminderOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgTaskReminderOptionsDlg::reject);
    // Connected after loading, so the call at the end sets the first state; in the exclusive group
    // buttonToggled fires for both the unchecked and the checked radio.
    connect(radios, &QButtonGroup::buttonToggled, this, [this] { UpdatePlay(); });
    connect(m_path, &QLineEdit::textChanged, this, [this] { UpdatePlay(); });
    connect(m_browse, &QPushButton::clicked, this, &COrgTaskReminderOptionsDlg::Browse);
    connect(m_play, &QPushButton::clicked, this, &COrgTaskReminderOptionsDlg::Play);
    UpdatePlay();
}

EOrgReminderSound COrgTaskReminderOptionsDlg::Choice() const {
    if (m_none->isChecked())
        return EOrgReminderSound::None;
    if (m_custom->isChecked())
        return EOrgReminderSound::Custom;
    return EOrgReminderSound::Default;
}

QString COrgTaskReminderOptionsDlg::FileToPlay(QString* problem) const {
    // The path is trimmed here and in accept, so surrounding spaces never reach the file lookup or
    // the stored value.
    const QString name = OrgReminderSoundToPlay(Choice(), m_path->text().trimmed());
    QString why;
    QString file;
    // An empty name has two readings: under None silence was chosen, otherwise a file is still
    // needed.
    if (name.isEmpty()) {
        why = Choice() == EOrgReminderSound::None ? QStringLiteral("No sound is chosen.")
                                                  : QStringLiteral("Enter or browse for a sound file.");
    } else {
        file = OrgResolveSoundFile(name);
        why = file.isEmpty() ? QStringLiteral("The sound file \"%1\" is not there.").arg(name)
                             : OrgSoundFileProblem(file);
    }
    if (problem)
        *problem = why;
    // A file is returned only when no problem was found, so callers may test the result alone.
    return why.isEmpty() ? file : QString();
}

void COrgTaskReminderOptionsDlg::UpdatePlay() {
    m_path->setEnabled(m_custom->isChecked());
    m_browse->setEnabled(m_custom->isChecked());
    QString problem;
    // Only the problem text is used here; the file itself matters only to Play.
    FileToPlay(&problem);
    m_play->setEnabled(problem.isEmpty());
    m_play->setToolTip(problem);
    // Nothing to explain while "None" is chosen: silence is what was asked for.
    m_problem->setText(Choice() == EOrgReminderSound::None ? QString() : problem);
}

void COrgTaskReminderOptionsDlg::Browse() {
    const std::optional<QString> path = OrgDesktop().ChooseOpenFile(kOrgSoundFileTitle, kOrgSoundFileFilter);
    // A cancelled or empty choice leaves the radios and the path as they were.
    if (!path || path->isEmpty())
        return;
    // Checking Custom first enables the path box; both changes rerun UpdatePlay through their
    // signals.
    m_custom->setChecked(true);
    m_path->setText(*path);
}

bool COrgTaskReminderOptionsDlg::Play() {
    QString problem;
    const QString file = FileToPlay(&problem);
    // Two failure sources: a problem from FileToPlay, which also disables Play, and the player
    // failing on a file that passed the check, which shows LastProblem and leaves Play enabled.
    if (file.isEmpty() || !m_player->Play(file)) {
        // Told here, once; the button stays usable only for files that can be played.
        m_problem->setText(problem.isEmpty() ? m_player->LastProblem() : problem);
        if (!problem.isEmpty())
            m_play->setEnabled(false);
        return false;
    }
    m_problem->clear();
    return true;
}

void COrgTaskReminderOptionsDlg::accept() {
    // Writes into the task object the dialog was given; Cancel writes nothing.
    m_task.Vars().SetString(kOrgVarReminderSound, OrgReminderSoundValue(Choice(), m_path->text().trimmed()));
    QDialog::accept();
}
