#pragma once
// The SmartBox: a small window that stays at hand and makes an item from one typed line
// ("todo; Call the bank"), with the type, folder and task start beside it.

#include "finding/smartbox.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;

class COrganizerSmartBoxDlg : public QDialog {
    Q_OBJECT
public:
    explicit COrganizerSmartBoxDlg(QWidget* parent = nullptr);

    // Runs a command of the tray menu offered by ">" (the main window's RunCommand).
    void SetCommandRunner(std::function<void(int command)> run) { m_runCommand = std::move(run); }

    // "&Add": true when an item was made.
    bool Add();
    // The ">" menu: the tray menu without "Minimize all reminders"; the caller owns it.
    QMenu* BuildCommandMenu();
    // One tick of the preview timer (public so tests drive it).
    void OnTick();

    QLineEdit* Line() const { return m_line; }
    QRadioButton* TypeButton(int type) const { return m_types[static_cast<size_t>(type)]; }
    QComboBox* Folder() const { return m_folder; }
    QDateEdit* StartDate() const { return m_date; }
    QTimeEdit* StartTime() const { return m_time; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowForm();
    void TakeForm();
    void ChooseStart();

    COrgSmartBoxForm m_form;
    QLineEdit* m_line = nullptr;
    std::array<QRadioButton*, 5> m_types{}; // by item type, 1 to 4
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QPushButton* m_startMenu = nullptr;
    QComboBox* m_folder = nullptr;
    QTimer* m_timer = nullptr;
    std::function<void(int)> m_runCommand;
};
