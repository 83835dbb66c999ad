/*
 * Builds the task editor over the shared item editor frame: title, start and end pickers, priority
 * and completion with auto-remove, and group boxes for the reminder and the repetition. LoadOwn
 * fills the controls from the item and creates m_times, which keeps start and end consistent as
 * either picker or its quick-date menu changes them. RefreshScheduleControls recomputes the
 * repetition summary and which reminder and repetition controls are enabled; it runs after
 * loading, after each toggle of those controls and after the repetition dialog. StoreOwn writes
 * back only values that differ from the item.
 */
#include "editors/ui/task_editor.h"

#include "base/options.h"
#include "editors/task_editor_rules.h"
#include "editors/ui/edit_controls.h"
#include "editors/ui/reminder_options_dialog.h"
#include "editors/ui/repetition_dialog.h"
#include "platform/desktop.h"
#include "schedule/reminders.h"
#include "schedule/time_menu.h"
#include <QDateEdit>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

COrgEditTask::COrgEditTask(const COrgItem& task, bool newItem, const QString& folder, QWidget* parent,
                           COrgDocument* doc)
    : COrgItemEditDlg(task, newItem, folder, QStringLiteral("Task editing"), parent, doc) {
    AddRow(QStringLiteral("&Title:"), TitleEdit());
    m_start = new COrgDateTimePicker(this);
    m_start->setObjectName(QStringLiteral("start"));
    // AddRow hands back the row's label, buddied to the date part so its mnemonic focuses the
    // date.
    AddRow(QStringLiteral("&Start:"), m_start)->setBuddy(m_start->DateEdit());
    m_end = new COrgDateTimePicker(this);
    m_end->setObjectName(QStringLiteral("end"));
    AddRow(QStringLiteral("&End:"), m_end)->setBuddy(m_end->DateEdit());

    auto* values = new QHBoxLayout;
    m_priority = new COrgGeneralComboBox(EOrgGeneralCombo::Priority, this);
    m_completed = new COrgGeneralComboBox(EOrgGeneralCombo::Completion, this);
    auto* completedLabel = new QLabel(QStringLiteral("&Completed:"), this);
    completedLabel->setBuddy(m_completed);
    m_autoRemove = new QCheckBox(QStringLiteral("A&uto remove"), this);
    m_autoRemove->setToolTip(kOrgAutoRemoveTip);
    values->addWidget(m_priority, 1);
    values->addWidget(completedLabel);
    values->addWidget(m_completed, 1);
    values->addWidget(m_autoRemove);
    // The priority combo is named separately because this row is a layout of four controls, not
    // one widget.
    AddRow(QStringLiteral("&Priority:"), values, m_priority);

    auto* reminder = new QGroupBox(QStringLiteral("Reminder"), this);
    auto* reminderRow = new QHBoxLayout(reminder);
    auto* typeLabel = new QLabel(QStringLiteral("T&ype:"), reminder);
    m_reminderType = new QComboBox(reminder);
    m_reminderType->addItems({kOrgReminderNone, kOrgReminderPopup});
    typeLabel->setBuddy(m_reminderType);
    m_reminderCount = new QSpinBox(reminder);
    m_reminderCount->setRange(0, 1000);
    m_reminderUnits = new QComboBox(reminder);
    m_reminderUnits->addItems({QStringLiteral("minutes"), QStringLiteral("hours"), QStringLiteral("days")});
    m_reminderMore = new QPushButton(QStringLiteral("More..."), reminder);
    m_reminderMore->setAutoDefault(false);
    reminderRow->addWidget(typeLabel);
    reminderRow->addWidget(m_reminderType);
    reminderRow->addWidget(m_reminderCount);
    reminderRow->addWidget(m_reminderUnits);
    reminderRow->addWidget(new QLabel(QStringLiteral("before task"), reminder));
    reminderRow->addStretch(1);
    reminderRow->addWidget(m_reminderMore);

    auto* repeating = new QGroupBox(QStringLiteral("Repeating"), this);
    auto* repeatingLayout = new QGridLayout(repeating);
    m_repeating = new QCheckBox(QStringLiteral("&Repeating task"), repeating);
    m_repeatingMore = new QPushButton(QStringLiteral("More..."), repeating);
    m_repeatingMore->setAutoDefault(false);
    m_repeatingStatus = new QLabel(QStringLiteral("Repeating: none"), repeating);
    m_repeatingStatus->setObjectName(QStringLiteral("repeatingStatus"));
    repeatingLayout->addWidget(m_repeating, 0, 0);
    repeatingLayout->addWidget(m_repeatingMore, 0, 2);
    repeatingLayout->addWidget(m_repeatingStatus, 1, 0, 1, 3);
    repeatingLayout->setColumnStretch(1, 1);

    // The group boxes go below the rows AddRow has placed, each spanning both columns.
    const int row = OwnFields()->rowCount();
    OwnFields()->addWidget(reminder, row, 0, 1, 2);
    OwnFields()->addWidget(repeating, row + 1, 0, 1, 2);

    // The pickers' signals pass through StartChanged and EndChanged, which rely on m_times created
    // in LoadOwn.
    connect(m_start, &COrgDateTimePicker::Changed, this, [this] { StartChanged(m_start->Value()); });
    connect(m_end, &COrgDateTimePicker::Changed, this, [this] { EndChanged(m_end->Value()); });
    connect(m_start, &COrgDateTimePicker::MenuRequested, this, &COrgEditTask::ShowStartMenu);
    connect(m_end, &COrgDateTimePicker::MenuRequested, this, &COrgEditTask::ShowEndMenu);
    connect(m_repeating, &QCheckBox::toggled, this, [this] { RefreshScheduleControls(); });
    connect(m_reminderType, &QComboBox::currentTextChanged, this, [this] { RefreshScheduleControls(); });
    connect(m_repeatingMore, &QPushButton::clicked, this, &COrgEditTask::EditRepetition);
    connect(m_reminderMore, &QPushButton::clicked, this, &COrgEditTask::EditReminderSound);
    // Open comes last, when every control and connection it may touch exists.
    Open();
}

void COrgEditTask::LoadOwn() {
    const COrgItem& task = Item();
    const COrgDateTime now = COrgDateTime::Now();
    const bool isNew = m_core.IsNew();
    // m_times holds the start and end the pickers show; the pickers are refreshed from it rather
    // than from the item.
    m_times = std::make_unique<COrgTaskTimes>(OrgEditorShownDate(task.GetTaskStart(), isNew, now),
                                              OrgEditorShownDate(task.GetTaskEnd(), isNew, now), isNew);
    m_start->SetValue(m_times->Start());
    m_end->SetValue(m_times->End());
    const COrgOptions& options = OrgGetOptions();
    // The option decides whether the combo shows the value as a percent.
    m_priority->SetValue(task.GetPriority(), options.GetBool(kOrgOptPriorityAsPercents));
    m_completed->SetValue(task.GetCompletion(), options.GetBool(kOrgOptCompletedAsPercents));
    m_autoRemove->setChecked(task.HasFlag(kOrgFlagTemporaryTask));

    const SOrgTaskReminderFields reminder =
        OrgLoadReminderFields(task, isNew, options.GetBool(kOrgOptShowRemindersByDefault));
    // MatchFixedString matches without regard to case, so a type stored in other letter case still
    // finds its entry.
    int type = m_reminderType->findText(reminder.type, Qt::MatchFixedString);
    if (type < 0) {
        // A type written elsewhere ("sound") is kept as it is.
        m_reminderType->addItem(reminder.type);
        type = m_reminderType->count() - 1;
    }
    m_reminderType->setCurrentIndex(type);
    // Units follow the same rule: an unknown stored unit is appended and selected rather than
    // lost.
    int units = m_reminderUnits->findText(reminder.units, Qt::MatchFixedString);
    if (units < 0) {
        m_reminderUnits->addItem(reminder.units);
        units = m_reminderUnits->count() - 1;
    }
    m_reminderUnits->setCurrentIndex(units);
    // A stored count outside 0..1000 widens the range so setValue does not clamp it; e.g. 2000
    // gives 0..2000.
    if (reminder.count < m_reminderCount->minimum() || reminder.count > m_reminderCount->maximum())
        m_reminderCount->setRange(qMin(reminder.count, 0), qMax(reminder.count, 1000));
    m_reminderCount->setValue(reminder.count);
    m_repeating->setChecked(OrgLoadRepeatingBox(task));
    RefreshScheduleControls();
}

void COrgEditTask::RefreshScheduleControls() {
    const SOrgTaskScheduleControls controls =
        OrgTaskScheduleControls(Item(), m_repeating->isChecked(), m_reminderType->currentText());
    // An empty summary from OrgTaskScheduleControls means there is no repetition to describe.
    m_repeatingStatus->setText(controls.repetitionSummary.isEmpty() ? QStringLiteral("Repeating: none")
                                                                    : controls.repetitionSummary);
    // Read-only overrides whatever OrgTaskScheduleControls allows.
    const bool editable = !m_core.IsReadOnly();
    m_reminderCount->setEnabled(editable && controls.reminderDetailsEnabled);
    m_reminderUnits->setEnabled(editable && controls.reminderDetailsEnabled);
    m_reminderMore->setEnabled(editable && controls.reminderDetailsEnabled);
    m_repeatingMore->setEnabled(editable && controls.repetitionMoreEnabled);
}

void COrgEditTask::StartChanged(const COrgDateTime& start) {
    // SetStart returns true when it moved the end as well; the start picker is rewritten either
    // way with the value m_times kept.
    if (m_times->SetStart(start))
        m_end->SetValue(m_times->End());
    m_start->SetValue(m_times->Start());
}

void COrgEditTask::EndChanged(const COrgDateTime& end) {
    // When SetEnd returns true, the end shown is replaced by m_times->End() with a beep.
    if (m_times->SetEnd(end)) {
        OrgDesktop().Beep();
        m_end->SetValue(m_times->End());
    }
}

void COrgEditTask::ShowStartMenu() {
    COrgDateTime chosen;
    // A negative result means nothing was chosen; StartChanged is called directly so m_times and
    // the end follow the choice.
    if (OrgShowQuickDateMenu(COrgDateTime::Now(), false, chosen) >= 0) {
        m_start->SetValue(chosen);
        StartChanged(chosen);
    }
}

void COrgEditTask::ShowEndMenu() {
    COrgDateTime chosen;
    // The end menu is offered relative to the current start rather than to now.
    if (OrgShowQuickDateMenu(m_times->Start(), true, chosen) >= 0) {
        m_end->SetValue(chosen);
        EndChanged(chosen);
    }
}

void COrgEditTask::EditRepetition() {
    COrgEditTaskRecursiveDlg dialog(&m_core.Item(), this);
    // The summary is refreshed whatever the result, since the dialog edits the editor's own item.
    dialog.exec();
    RefreshScheduleControls();
}

void COrgEditTask::EditReminderSound() {
    COrgTaskReminderOptionsDlg dialog(m_core.Item(), this);
    // On OK the dialog writes the sound into the editor's item; nothing else here depends on it.
    dialog.exec();
}

bool COrgEditTask::StoreOwn() {
    COrgItem& task = m_core.Item();
    // Each value is written only when it differs, so a setter never runs for an unchanged field.
    if (task.GetTaskStart() != m_times->Start())
        task.SetTaskStart(m_times->Start());
    if (task.GetTaskEnd() != m_times->End())
        task.SetTaskEnd(m_times->End());
    const int priority = m_priority->Value(task.GetPriority());
    if (priority != task.GetPriority())
        task.SetPriority(priority);
    const int completion = m_completed->Value(task.GetCompletion());
    if (completion != task.GetCompletion())
        task.SetCompletion(completion);
    if (task.HasFlag(kOrgFlagTemporaryTask) != m_autoRemove->isChecked())
        task.SetFlag(kOrgFlagTemporaryTask, m_autoRemove->isChecked());
    OrgSaveReminderFields(task, m_reminderType->currentText(), m_reminderUnits->currentText(),
                          m_reminderCount->value());
    OrgSaveRepeatingBox(task, m_repeating->isChecked());
    // Always true: nothing in the task's own fields rejects a save.
    return true;
}

void COrgEditTask::ApplyReadOnlyOwn(bool readOnly) {
    // The reminder details and the repetition button are left out; RefreshScheduleControls sets
    // them from the read-only state and the current choices.
    for (QWidget* field : std::initializer_list<QWidget*>{m_start, m_end, m_priority, m_completed,
                                                          m_autoRemove, m_reminderType, m_repeating})
        field->setEnabled(!readOnly);
    RefreshScheduleControls();
}
