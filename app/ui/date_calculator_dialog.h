#pragma once
// The date calculator: a period added to or taken from a date, and the time between two dates.

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QSpinBox;

class COrgDateCalculatorDlg : public QDialog {
    Q_OBJECT
public:
    explicit COrgDateCalculatorDlg(QWidget* parent = nullptr);

    QDateTimeEdit* Start() const { return m_start; }
    QComboBox* Direction() const { return m_direction; }
    QSpinBox* Count() const { return m_count; }
    QComboBox* Unit() const { return m_unit; }
    QLabel* Result() const { return m_result; }
    QDateTimeEdit* From() const { return m_from; }
    QDateTimeEdit* To() const { return m_to; }
    QLabel* Between() const { return m_between; }

private:
    void Recalculate();

    QDateTimeEdit* m_start = nullptr;
    QComboBox* m_direction = nullptr;
    QSpinBox* m_count = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_result = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QLabel* m_between = nullptr;
};

// Shows the calculator (one window, kept while the program runs).
void OrgShowDateCalculator(QWidget* parent);
