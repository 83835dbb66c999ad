/*
 * Builds a dialog with two parts: one adds or subtracts a count of units from a date, the other
 * shows the time between two dates. Any change to an input calls Recalculate, which rewrites both
 * result labels from the current widget values. The constructor calls it once, so the labels are
 * filled before the dialog is first shown. OrgShowDateCalculator keeps one instance and shows it
 * again on later calls.
 */
#include "app/ui/date_calculator_dialog.h"

#include "base/date_text.h"
#include "schedule/date_calculator.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The order must match EOrgPeriodUnit, because the unit combo's index is cast straight to that
// enum, both for the default selection and in Recalculate.
const char* const kUnitNames[] = {"minutes", "hours", "days", "weeks", "months", "years"};

// Each edit starts at the current date and time and has a calendar popup; the object name lets the
// widget be found by name.
QDateTimeEdit* DateTimeEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("ddd dd-MMM-yyyy HH:mm"));
    return edit;
}
} // namespace

COrgDateCalculatorDlg::COrgDateCalculatorDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Date calculator"));
    auto* layout = new QVBoxLayout(this);

    auto* add = new QGroupBox(QStringLiteral("Add or subtract a period"), this);
    auto* addLayout = new QGridLayout(add);
    m_start = DateTimeEdit(add, QStringLiteral("calcStart"));
    m_direction = new QComboBox(add);
    m_direction->setObjectName(QStringLiteral("calcDirection"));
    m_direction->addItems({QStringLiteral("+"), QStringLiteral("-")});
    m_count = new QSpinBox(add);
    m_count->setObjectName(QStringLiteral("calcCount"));
    // The count stays non-negative; the sign comes from the direction combo.
    m_count->setRange(0, 100000);
    m_count->setValue(1);
    m_unit = new QComboBox(add);
    m_unit->setObjectName(QStringLiteral("calcUnit"));
    for (const char* name : kUnitNames)
        m_unit->addItem(QString::fromLatin1(name));
    // Selects Days by its enum value, which is only correct while the names above keep the enum's
    // order.
    m_unit->setCurrentIndex(static_cast<int>(EOrgPeriodUnit::Days));
    m_result = new QLabel(add);
    m_result->setObjectName(QStringLiteral("calcResult"));
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addLayout->addWidget(new QLabel(QStringLiteral("Date:"), add), 0, 0);
    addLayout->addWidget(m_start, 0, 1, 1, 3);
    addLayout->addWidget(m_direction, 1, 1);
    addLayout->addWidget(m_count, 1, 2);
    addLayout->addWidget(m_unit, 1, 3);
    addLayout->addWidget(new QLabel(QStringLiteral("Result:"), add), 2, 0);
    addLayout->addWidget(m_result, 2, 1, 1, 3);
    layout->addWidget(add);

    auto* between = new QGroupBox(QStringLiteral("Time between two dates"), this);
    auto* betweenLayout = new QGridLayout(between);
    m_from = DateTimeEdit(between, QStringLiteral("calcFrom"));
    m_to = DateTimeEdit(between, QStringLiteral("calcTo"));
    m_between = new QLabel(between);
    m_between->setObjectName(QStringLiteral("calcBetween"));
    m_between->setTextInteractionFlags(Qt::TextSelectableByMouse);
    betweenLayout->addWidget(new QLabel(QStringLiteral("From:"), between), 0, 0);
    betweenLayout->addWidget(m_from, 0, 1);
    betweenLayout->addWidget(new QLabel(QStringLiteral("To:"), between), 1, 0);
    betweenLayout->addWidget(m_to, 1, 1);
    betweenLayout->addWidget(new QLabel(QStringLiteral("Between:"), between), 2, 0);
    betweenLayout->addWidget(m_between, 2, 1);
    layout->addWidget(between);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Every input that affects a label is connected to Recalculate, so both labels are always
    // recomputed together whichever input changed.
    for (QDateTimeEdit* edit : {m_start, m_from, m_to})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &COrgDateCalculatorDlg::Recalculate);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &COrgDateCalculatorDlg::Recalculate);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &COrgDateCalculatorDlg::Recalculate);
    connect(m_count, &QSpinBox::valueChanged, this, &COrgDateCalculatorDlg::Recalculate);
    Recalculate();
}

void COrgDateCalculatorDlg::Recalculate() {
    // Index 1 is "-", so a count of 3 with "-" becomes -3. The value is widened to qint64 before
    // it is negated.
    const qint64 count = m_direction->currentIndex() == 1 ? -qint64(m_count->value()) : m_count->value();
    const COrgDateTime result = OrgAddPeriod(COrgDateTime::FromQDateTime(m_start->dateTime()), count,
                                             static_cast<EOrgPeriodUnit>(m_unit->currentIndex()));
    // A result that falls outside the calendar's range is invalid and is shown as text instead of
    // a date.
    m_result->setText(result.IsValid() ? OrgFormatDate(result, true, true)
                                       : QStringLiteral("outside the calendar"));
    m_between->setText(OrgPeriodBetweenText(COrgDateTime::FromQDateTime(m_from->dateTime()),
                                            COrgDateTime::FromQDateTime(m_to->dateTime())));
}

void OrgShowDateCalculator(QWidget* parent) {
    // The QPointer becomes null if the dialog is destroyed, for example with its first parent, and
    // the next call then builds a new one.
    static QPointer<COrgDateCalculatorDlg> calculator;
    if (!calculator) {
        calculator = new COrgDateCalculatorDlg(parent);
        // Closing only hides the window, so the next call shows the same window with the values
        // last entered.
        calculator->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
}
