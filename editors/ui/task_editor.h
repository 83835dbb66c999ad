#pragma once
// "Task editing": a task's title, start and end with their quick date menus, priority,
// completion, auto-remove, reminder and repetition, over the shared editor frame.

#include "editors/edit_fields.h"
#include "editors/ui/item_edit_dlg.h"

#include <memory>

class COrgDateTimePicker;
class COrgGeneralComboBox;
class QCheckBox;
class QComboBox;
class QSpinBox;

class COrgEditTask : public COrgItemEditDlg {
    Q_OBJECT
public:
    COrgEditTask(const COrgItem& task, bool newItem, const QString& folder = QString(),
                 QWidget* parent = nullptr, COrgDocument* doc = nullptr);

    COrgDateTimePicker* StartPicker() const { return m_start; }
    COrgDateTimePicker* EndPicker() const { return m_end; }
    COrgGeneralComboBox* PriorityBox() const { return m_priority; }
    COrgGeneralComboBox* CompletedBox() const { return m_completed; }
    QCheckBox* AutoRemoveBox() const { return m_autoRemove; }
    QComboBox* ReminderType() const { return m_reminderType; }
    QSpinBox* ReminderCount() const { return m_reminderCount; }
    QComboBox* ReminderUnits() const { return m_reminderUnits; }
    QPushButton* ReminderMore() const { return m_reminderMore; }
    QCheckBox* RepeatingBox() const { return m_repeating; }
    QPushButton* RepeatingMore() const { return m_repeatingMore; }
    QLabel* RepeatingStatus() const { return m_repeatingStatus; }

    // The start or end picked (as the pickers do when the user changes them).
    void StartChanged(const COrgDateTime& start);
    void EndChanged(const COrgDateTime& end);
    // The "..." menus.
    void ShowStartMenu();
    void ShowEndMenu();
    // The two "More..." buttons.
    void EditRepetition();
    void EditReminderSound();

protected:
    void LoadOwn() override;
    bool StoreOwn() override;
    void ApplyReadOnlyOwn(bool readOnly) override;

private:
    void RefreshScheduleControls();

    std::unique_ptr<COrgTaskTimes> m_times;
    COrgDateTimePicker* m_start = nullptr;
    COrgDateTimePicker* m_end = nullptr;
    COrgGeneralComboBox* m_priority = nullptr;
    COrgGeneralComboBox* m_completed = nullptr;
    QCheckBox* m_autoRemove = nullptr;
    QComboBox* m_reminderType = nullptr;
    QSpinBox* m_reminderCount = nullptr;
    QComboBox* m_reminderUnits = nullptr;
    QPushButton* m_reminderMore = nullptr;
    QCheckBox* m_repeating = nullptr;
    QPushButton* m_repeatingMore = nullptr;
    QLabel* m_repeatingStatus = nullptr;
};
