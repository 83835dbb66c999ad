/*
 * The to-do editor adds its own controls below the shared frame's title row and overrides LoadOwn,
 * StoreOwn and ApplyReadOnlyOwn of COrgItemEditDlg to fill them from the item, write them back and
 * lock them. The deadline checkbox gates the picker through UpdateDeadlineEnabled, which runs
 * after each load, toggle and read-only switch. m_shownAtOpening, recorded in LoadOwn, lets
 * StoreOwn tell the placeholder date the picker showed apart from one the user chose.
 */
#include "editors/ui/todo_editor.h"

#include "base/options.h"
#include "editors/ui/edit_controls.h"
#include "schedule/time_menu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// Open() comes last, after every control exists and its signals are connected.
COrgEditToDo::COrgEditToDo(const COrgItem& todo, bool newItem, const QString& folder, QWidget* parent,
                           COrgDocument* doc)
    : COrgItemEditDlg(todo, newItem, folder, QStringLiteral("To do"), parent, doc) {
    AddRow(QStringLiteral("&Title:"), TitleEdit());
    m_deadline = new QCheckBox(QStringLiteral("&Deadline:"), this);
    m_when = new COrgDateTimePicker(this);
    m_when->setObjectName(QStringLiteral("deadline"));
    // The deadline row is placed by hand at the next free grid row, so the checkbox itself fills
    // the label column and the picker sits beside it.
    const int row = OwnFields()->rowCount();
    OwnFields()->addWidget(m_deadline, row, 0);
    OwnFields()->addWidget(m_when, row, 1);
    auto* values = new QHBoxLayout;
    m_priority = new COrgGeneralComboBox(EOrgGeneralCombo::Priority, this);
    m_completed = new COrgGeneralComboBox(EOrgGeneralCombo::Completion, this);
    auto* completedLabel = new QLabel(QStringLiteral("&Completed:"), this);
    completedLabel->setBuddy(m_completed);
    values->addWidget(m_priority, 1);
    values->addWidget(completedLabel);
    values->addWidget(m_completed, 1);
    values->addStretch(1);
    AddRow(QStringLiteral("&Priority:"), values, m_priority);
    // The toggled flag is ignored because UpdateDeadlineEnabled reads the box's own state.
    connect(m_deadline, &QCheckBox::toggled, this, [this] { UpdateDeadlineEnabled(); });
    connect(m_when, &COrgDateTimePicker::MenuRequested, this, &COrgEditToDo::ShowDeadlineMenu);
    Open();
}

void COrgEditToDo::LoadOwn() {
    // The current time is handed in; per the note in StoreOwn, it is what the picker shows when
    // the item has no deadline.
    const SOrgDeadlineFields deadline = OrgLoadDeadline(Item(), COrgDateTime::Now());
    m_deadline->setChecked(deadline.set);
    m_when->SetValue(deadline.when);
    // Recorded right after the picker is set, so StoreOwn compares against exactly what the user
    // first saw.
    m_shownAtOpening = deadline.when;
    const COrgOptions& options = OrgGetOptions();
    m_priority->SetValue(Item().GetPriority(), options.GetBool(kOrgOptPriorityAsPercents));
    m_completed->SetValue(Item().GetCompletion(), options.GetBool(kOrgOptCompletedAsPercents));
    UpdateDeadlineEnabled();
}

// Both conditions count: in read-only mode the box is disabled, so a checked box still leaves the
// picker disabled.
void COrgEditToDo::UpdateDeadlineEnabled() {
    m_when->setEnabled(m_deadline->isChecked() && m_deadline->isEnabled());
}

void COrgEditToDo::ShowDeadlineMenu() {
    COrgDateTime chosen;
    // A negative result from the menu is taken as no choice and leaves the picker unchanged.
    if (OrgShowQuickDateMenu(COrgDateTime::Now(), false, chosen) >= 0)
        m_when->SetValue(chosen);
}

bool COrgEditToDo::StoreOwn() {
    COrgItem& todo = m_core.Item();
    SOrgDeadlineFields fields{m_deadline->isChecked(), m_when->Value()};
    // Without a deadline, pickers never touched keep the stored date: the "now" they showed in
    // place of an empty one is not the user's.
    if (!fields.set && fields.when == m_shownAtOpening)
        fields.when = todo.GetTaskEnd();
    OrgSaveDeadline(todo, fields);
    // Each setter runs only when the value differs, so an untouched combo leaves the item as it
    // was.
    const int priority = m_priority->Value(todo.GetPriority());
    if (priority != todo.GetPriority())
        todo.SetPriority(priority);
    const int completion = m_completed->Value(todo.GetCompletion());
    if (completion != todo.GetCompletion())
        todo.SetCompletion(completion);
    // Storing never refuses: every control holds a value the item accepts.
    return true;
}

void COrgEditToDo::ApplyReadOnlyOwn(bool readOnly) {
    m_deadline->setEnabled(!readOnly);
    m_priority->setEnabled(!readOnly);
    m_completed->setEnabled(!readOnly);
    // Called after the box's enabled state is set, since it reads that state.
    UpdateDeadlineEnabled();
}
