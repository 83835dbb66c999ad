#pragma once
// What the "Task repeating: options" dialog shows and writes, without the dialog: the window
// copies these fields into its controls, copies the user's input back, and asks Accept on OK.
// It edits the task editor's working copy; whether the task repeats at all is the editor's
// "&Repeating task" box, written when the editor saves.

#include <QString>
#include <array>

class COrgItem;

class COrgRepetitionDialogModel {
public:
    // The radio button that is checked.
    enum class EMode { None, Interval, Weekly, Monthly };

    // The unit list of the "Every..." choice, in its order.
    static const std::array<QString, 3>& Units();

    // Fills the fields from the task; false (and nothing filled) without a task.
    bool Load(COrgItem* task);

    // OK: writes the checked choice into the task. False keeps the dialog open after a refused
    // value; the type is written before the value is checked, so it is stored even then.
    bool Accept();

    // Which controls the dialog's timer enables.
    bool IntervalControlsEnabled() const { return mode == EMode::Interval; }
    bool WeekdaysEnabled() const { return mode == EMode::Weekly; }
    bool MonthDayEnabled() const { return mode == EMode::Monthly; }

    EMode mode = EMode::None;
    QString countText = QStringLiteral("1");
    QString unit = QStringLiteral("day(s)");
    // Monday first.
    std::array<bool, 7> weekdays = {false, false, false, false, false, false, false};
    QString monthDayText;

private:
    COrgItem* m_task = nullptr;
};
