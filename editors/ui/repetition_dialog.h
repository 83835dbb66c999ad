#pragma once
// "Task repeating: options": how a task repeats (every N days, weeks or years; on chosen
// weekdays; on a day of the month). It edits the task editor's working copy through the model of
// editors/repetition_dialog_model.h.

#include "editors/repetition_dialog_model.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class COrgEditTaskRecursiveDlg : public QDialog {
    Q_OBJECT
public:
    COrgEditTaskRecursiveDlg(COrgItem* task, QWidget* parent = nullptr);

    QRadioButton* EveryRadio() const { return m_every; }
    QRadioButton* WeeklyRadio() const { return m_weekly; }
    QRadioButton* MonthlyRadio() const { return m_monthly; }
    QSpinBox* CountEdit() const { return m_count; }
    QComboBox* UnitList() const { return m_unit; }
    QCheckBox* DayBox(int mondayFirst) const { return m_days.at(static_cast<size_t>(mondayFirst)); }
    QLineEdit* MonthDayEdit() const { return m_monthDay; }
    bool Loaded() const { return m_loaded; }

    void accept() override;

private:
    void UpdateEnabled();

    COrgRepetitionDialogModel m_model;
    bool m_loaded = false;
    QRadioButton* m_every = nullptr;
    QRadioButton* m_weekly = nullptr;
    QRadioButton* m_monthly = nullptr;
    QSpinBox* m_count = nullptr;
    QComboBox* m_unit = nullptr;
    std::array<QCheckBox*, 7> m_days{};
    QLineEdit* m_monthDay = nullptr;
};
