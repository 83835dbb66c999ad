/*
 * Lays out three repeat modes (every N units, weekly on checked days, monthly on a day) as
 * exclusive radios and fills them from COrgRepetitionDialogModel::Load of the task. On OK the
 * controls are copied back into the model, and the dialog closes only when the model's Accept
 * succeeds. UpdateEnabled keeps each mode's inputs enabled only while its radio is checked.
 */
#include "editors/ui/repetition_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

COrgEditTaskRecursiveDlg::COrgEditTaskRecursiveDlg(COrgItem* task, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Task repeating: options"));
    auto* layout = new QVBoxLayout(this);
    auto* radios = new QButtonGroup(this);

    auto* everyRow = new QHBoxLayout;
    m_every = new QRadioButton(QStringLiteral("E&very..."), this);
    m_count = new QSpinBox(this);
    // The arrows cover 0 to 1000; a loaded count outside that widens the range further down.
    m_count->setRange(0, 1000);
    m_unit = new QComboBox(this);
    for (const QString& unit : COrgRepetitionDialogModel::Units())
        m_unit->addItem(unit);
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_count);
    everyRow->addWidget(m_unit);
    everyRow->addStretch(1);
    layout->addLayout(everyRow);

    m_weekly = new QRadioButton(QStringLiteral("&Weekly"), this);
    layout->addWidget(m_weekly);
    auto* days = new QGridLayout;
    days->setContentsMargins(24, 0, 0, 0);
    const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 7; ++i) {
        m_days[static_cast<size_t>(i)] = new QCheckBox(QString::fromLatin1(names[i]), this);
        // Four per row, Monday first: i / 4 and i % 4 put Monday to Thursday in row 0 and Friday
        // to Sunday in row 1, the same index DayBox takes.
        days->addWidget(m_days[static_cast<size_t>(i)], i / 4, i % 4);
    }
    layout->addLayout(days);

    auto* monthlyRow = new QHBoxLayout;
    m_monthly = new QRadioButton(QStringLiteral("&Monthly"), this);
    auto* dayLabel = new QLabel(QStringLiteral("&Day of month (1-31):"), this);
    m_monthDay = new QLineEdit(this);
    m_monthDay->setMaximumWidth(60);
    dayLabel->setBuddy(m_monthDay);
    monthlyRow->addWidget(m_monthly);
    monthlyRow->addWidget(dayLabel);
    monthlyRow->addWidget(m_monthDay);
    monthlyRow->addStretch(1);
    layout->addLayout(monthlyRow);

    for (QRadioButton* radio : {m_every, m_weekly, m_monthly})
        radios->addButton(radio);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgEditTaskRecursiveDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgEditTaskRecursiveDlg::reject);
    connect(radios, &QButtonGroup::buttonToggled, this, [this] { UpdateEnabled(); });

    // If Load fails, the controls keep their defaults and accept refuses to close; only Cancel
    // leaves.
    m_loaded = m_model.Load(task);
    if (m_loaded) {
        const int count = m_model.countText.toInt();
        // A count stored from elsewhere is shown as it is, not cut to the arrows' range.
        if (count < m_count->minimum() || count > m_count->maximum())
            m_count->setRange(qMin(count, 0), qMax(count, 1000));
        m_count->setValue(count);
        // findText gives -1 for a unit not in the list, and qMax turns that into the first entry.
        m_unit->setCurrentIndex(qMax(0, m_unit->findText(m_model.unit)));
        for (int i = 0; i < 7; ++i)
            m_days[static_cast<size_t>(i)]->setChecked(m_model.weekdays[static_cast<size_t>(i)]);
        m_monthDay->setText(m_model.monthDayText);
        // Set last so the already connected buttonToggled updates the enabled state; with no radio
        // checked nothing fires, hence the call below.
        m_every->setChecked(m_model.mode == COrgRepetitionDialogModel::EMode::Interval);
        m_weekly->setChecked(m_model.mode == COrgRepetitionDialogModel::EMode::Weekly);
        m_monthly->setChecked(m_model.mode == COrgRepetitionDialogModel::EMode::Monthly);
    }
    UpdateEnabled();
}

void COrgEditTaskRecursiveDlg::UpdateEnabled() {
    m_count->setEnabled(m_every->isChecked());
    m_unit->setEnabled(m_every->isChecked());
    for (QCheckBox* day : m_days)
        day->setEnabled(m_weekly->isChecked());
    m_monthDay->setEnabled(m_monthly->isChecked());
}

void COrgEditTaskRecursiveDlg::accept() {
    if (!m_loaded)
        return;
    using EMode = COrgRepetitionDialogModel::EMode;
    // With no radio checked the mode is None.
    m_model.mode = m_every->isChecked()     ? EMode::Interval
                   : m_weekly->isChecked()  ? EMode::Weekly
                   : m_monthly->isChecked() ? EMode::Monthly
                                            : EMode::None;
    // cleanText gives the number without prefix or suffix, the plain text form countText holds.
    m_model.countText = m_count->cleanText();
    m_model.unit = m_unit->currentText();
    for (int i = 0; i < 7; ++i)
        m_model.weekdays[static_cast<size_t>(i)] = m_days[static_cast<size_t>(i)]->isChecked();
    m_model.monthDayText = m_monthDay->text();
    // When Accept fails the dialog stays open; what reaches the task is decided by the model.
    if (m_model.Accept())
        QDialog::accept();
}
