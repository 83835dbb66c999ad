/*
 * Runs a non-modal tool window for quickly adding an item: a line of text, an item type, a start
 * date and time, and a folder. All of these are mirrored in m_form, which holds the state and does
 * the adding. ShowForm copies the form into the widgets and TakeForm copies the widgets back; Add
 * and ChooseStart both take the widgets first. The timer starts when the window is shown. Each
 * tick hands the typed text to the form, which may pick a different type or ask for the window to
 * be raised. The ">" menu is built from the tray menu's entries, and the chosen command goes to
 * m_runCommand when that is set.
 */
#include "finding/ui/smartbox_dialog.h"

#include "app/command_table.h"
#include "app/help_topics.h"
#include "finding/folder_chooser.h"
#include "schedule/time_menu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

COrganizerSmartBoxDlg::COrganizerSmartBoxDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zumbrel :: Smart Box"));
    // A tool window: it stays at hand without a place of its own in the task bar.
    setWindowFlag(Qt::Tool, true);
    setModal(false);
    auto* layout = new QGridLayout(this);

    auto* lineLabel = new QLabel(QStringLiteral("Quickly &add:"), this);
    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("smartLine"));
    m_line->setMinimumWidth(360);
    lineLabel->setBuddy(m_line);
    layout->addWidget(lineLabel, 0, 0);
    layout->addWidget(m_line, 0, 1, 1, 3);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Add as:"), this));
    const char* const labels[] = {"", "&Task", "To&Do", "&Note", "&Contact"};
    // labels and m_types are indexed by the type value itself, so slot 0 stays unused.
    for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
        auto* button = new QRadioButton(QString::fromLatin1(labels[type]), this);
        button->setObjectName(QStringLiteral("smartType%1").arg(type));
        m_types[static_cast<size_t>(type)] = button;
        typeRow->addWidget(button);
        // Only the button turned on updates the form, so a switch of type is handled once.
        connect(button, &QRadioButton::toggled, this, [this, type](bool on) {
            if (!on)
                return;
            m_form.checkedType = type;
            // m_date, m_time and m_startMenu are created after these buttons, hence the null check
            // before they are touched.
            for (QWidget* w : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_time),
                               static_cast<QWidget*>(m_startMenu)})
                if (w)
                    w->setEnabled(m_form.StartEnabled());
        });
    }
    typeRow->addStretch(1);
    layout->addLayout(typeRow, 1, 0, 1, 4);

    auto* startLabel = new QLabel(QStringLiteral("Task &Start:"), this);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("smartDate"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("smartTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_startMenu = new QPushButton(QStringLiteral("..."), this);
    m_startMenu->setFixedWidth(32);
    startLabel->setBuddy(m_date);
    layout->addWidget(startLabel, 2, 0);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_date);
    startRow->addWidget(m_time);
    startRow->addWidget(m_startMenu);
    startRow->addStretch(1);
    layout->addLayout(startRow, 2, 1, 1, 3);
    connect(m_startMenu, &QPushButton::clicked, this, &COrganizerSmartBoxDlg::ChooseStart);

    auto* folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    m_folder = new QComboBox(this);
    m_folder->setObjectName(QStringLiteral("smartFolder"));
    folderLabel->setBuddy(m_folder);
    layout->addWidget(folderLabel, 3, 0);
    layout->addWidget(m_folder, 3, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("smartAdd"));
    add->setDefault(true);
    auto* hide = new QPushButton(QStringLiteral("&Hide"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    auto* more = new QPushButton(QStringLiteral(">"), this);
    more->setFixedWidth(32);
    buttons->addStretch(1);
    for (QPushButton* b : {add, hide, help, more})
        buttons->addWidget(b);
    layout->addLayout(buttons, 4, 0, 1, 4);
    connect(add, &QPushButton::clicked, this, &COrganizerSmartBoxDlg::Add);
    // Hiding keeps m_form as it is; the next show copies it back into the widgets.
    connect(hide, &QPushButton::clicked, this, &QWidget::hide);
    connect(help, &QPushButton::clicked, this, [] { OrgShowHelpTopic(kOrgSmartBoxHelpTopic); });
    // The menu is built fresh on every click and deleted after exec. A dismissed menu returns
    // null, and nothing runs when no command handler was set.
    connect(more, &QPushButton::clicked, this, [this, more] {
        QMenu* menu = BuildCommandMenu();
        if (const QAction* chosen = menu->exec(more->mapToGlobal(QPoint(0, more->height()))))
            if (m_runCommand)
                m_runCommand(chosen->data().toInt());
        delete menu;
    });

    // The timer is only prepared here; showEvent starts it, so ticks run only once the window has
    // been shown.
    m_timer = new QTimer(this);
    m_timer->setInterval(kOrgSmartBoxTimerMs);
    connect(m_timer, &QTimer::timeout, this, &COrganizerSmartBoxDlg::OnTick);
    ShowForm();
}

// The form is told first that it is shown, and the widgets then show whatever state it holds
// afterwards. Calling start on each show restarts the timer if it is already running.
void COrganizerSmartBoxDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_form.Shown();
    ShowForm();
    m_timer->start();
}

void COrganizerSmartBoxDlg::ShowForm() {
    m_line->setText(m_form.text);
    m_line->setFocus();
    // Checking the radio button fires its toggled handler when the type changes, which also sets
    // the start controls' enabled state.
    m_types[static_cast<size_t>(m_form.checkedType)]->setChecked(true);
    const QDateTime start = m_form.start.ToQDateTime();
    m_date->setDate(start.date());
    m_time->setTime(start.time());
    // The folder list is rebuilt on each call, so folders added in the meantime appear; a path not
    // in the list selects the first entry.
    m_folder->clear();
    for (const SOrgFolderChoice& choice : OrgFolderChoices())
        m_folder->addItem(choice.text, choice.path);
    m_folder->setCurrentIndex(qMax(0, m_folder->findData(m_form.folderPath)));
    for (QWidget* w :
         {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_time), static_cast<QWidget*>(m_startMenu)})
        w->setEnabled(m_form.StartEnabled());
}

// When no type button is checked, the form keeps its previous type.
void COrganizerSmartBoxDlg::TakeForm() {
    m_form.text = m_line->text();
    for (int type = OrgItemTask; type <= OrgItemContact; ++type)
        if (m_types[static_cast<size_t>(type)]->isChecked())
            m_form.checkedType = type;
    m_form.folderPath = m_folder->currentData().toString();
    m_form.start = COrgDateTime::FromQDateTime(QDateTime(m_date->date(), m_time->time()));
}

// When the form refuses the add, the widgets keep what was typed; on success they show the form's
// new state.
bool COrganizerSmartBoxDlg::Add() {
    TakeForm();
    if (!m_form.Add())
        return false;
    ShowForm();
    return true;
}

// The text is copied before the tick so the form judges what is typed now. The type button is set
// only on a change, so its handler does not run on every tick.
void COrganizerSmartBoxDlg::OnTick() {
    m_form.text = m_line->text();
    const int before = m_form.checkedType;
    const SOrgSmartBoxTick tick = m_form.Tick();
    if (m_form.checkedType != before)
        m_types[static_cast<size_t>(m_form.checkedType)]->setChecked(true);
    if (tick.bringToFront) {
        raise();
        activateWindow();
    }
}

// A negative result from the menu means no choice was made, and the date and time widgets are left
// as they were. Otherwise only the widgets are set; the next TakeForm carries the new start into
// the form.
void COrganizerSmartBoxDlg::ChooseStart() {
    TakeForm();
    COrgDateTime chosen;
    if (OrgShowQuickDateMenu(COrgDateTime::Now(), false, chosen) < 0)
        return;
    const QDateTime start = chosen.ToQDateTime();
    m_date->setDate(start.date());
    m_time->setTime(start.time());
}

// Command 0 marks a separator, and OrgCmdMinimizeReminders is left out. Each action's data holds
// its command number, which the ">" handler passes on. The menu is parented to the dialog and
// deleted by the caller after use.
QMenu* COrganizerSmartBoxDlg::BuildCommandMenu() {
    auto* menu = new QMenu(this);
    for (const COrgMainMenuEntry& entry : OrgTrayMenu()) {
        if (entry.command == OrgCmdMinimizeReminders)
            continue;
        if (entry.command == 0)
            menu->addSeparator();
        else
            menu->addAction(entry.text)->setData(entry.command);
    }
    return menu;
}
