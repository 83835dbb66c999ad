/*
 * The to-do dialog's public face: an accessor for each control, ShowDeadlineMenu public besides
 * being wired to the picker's menu request, and the three protected overrides the frame calls for
 * load, store and read-only.
 */
#pragma once
// "To do": a to-do's title, deadline (with its quick date menu), priority and completion, over the
// shared editor frame.

#include "editors/ui/item_edit_dlg.h"

class COrgDateTimePicker;
class COrgGeneralComboBox;
class QCheckBox;

class COrgEditToDo : public COrgItemEditDlg {
    Q_OBJECT
public:
    COrgEditToDo(const COrgItem& todo, bool newItem, const QString& folder = QString(),
                 QWidget* parent = nullptr, COrgDocument* doc = nullptr);

    QCheckBox* DeadlineBox() const { return m_deadline; }
    COrgDateTimePicker* DeadlinePicker() const { return m_when; }
    COrgGeneralComboBox* PriorityBox() const { return m_priority; }
    COrgGeneralComboBox* CompletedBox() const { return m_completed; }
    void ShowDeadlineMenu();

protected:
    void LoadOwn() override;
    bool StoreOwn() override;
    void ApplyReadOnlyOwn(bool readOnly) override;

private:
    // Enables the picker only while the deadline box is both checked and enabled.
    void UpdateDeadlineEnabled();

    // The picker's value just after LoadOwn; StoreOwn compares against it to spot an untouched
    // date.
    COrgDateTime m_shownAtOpening;
    QCheckBox* m_deadline = nullptr;
    COrgDateTimePicker* m_when = nullptr;
    COrgGeneralComboBox* m_priority = nullptr;
    COrgGeneralComboBox* m_completed = nullptr;
};
