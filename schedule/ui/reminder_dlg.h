#pragma once
// The small window of one due task ("Reminder"): the task's start, title and note, its icon strip
// and the four actions. It is a top-level window of its own, kept above the others, so it stays in
// sight while the main window is minimised or in the tray, and it appears without taking the
// keyboard focus from whatever the user is typing into. Every action ends the window; closing it
// any other way counts as "Remind in 15 min.".

#include "schedule/reminder_dispatch.h"

#include <QDialog>

class COrgDocument;
class QPushButton;
class QTextEdit;

class COrgReminderDlg : public QDialog, public COrgReminderWindow {
    Q_OBJECT
public:
    // doc null: the open database.
    explicit COrgReminderDlg(const COrgItem& task, COrgDocument* doc = nullptr);
    ~COrgReminderDlg() override;

    const QString& TaskGuid() const { return m_guid; }
    // On screen above the other windows, without the keyboard focus.
    void ShowWithoutFocus();

    // The buttons.
    void RemindIn15Minutes();
    void RemindAt();
    void DontRemindAgain();
    void Edit();

    // COrgReminderWindow
    SOrgRect WindowRect() const override;
    void CloseWindow() override;
    void MinimizeWindow() override;
    void RaiseWindow() override;
    void RefreshWindow(const COrgItem& task) override;
    void DropWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Esc and the close box.
    void reject() override;

private:
    void Fill(const COrgItem& task);
    // The window's end: out of the registry and off the screen at once, deleted once the event
    // loop is back. Runs once.
    void Finish();

    QString m_guid;
    COrgDocument* m_doc;
    bool m_finished = false;
    QWidget* m_iconStrip = nullptr;
    QTextEdit* m_text = nullptr;
    QPushButton* m_remindIn15 = nullptr;
    QPushButton* m_remindAt = nullptr;
    QPushButton* m_dontRemind = nullptr;
    QPushButton* m_edit = nullptr;
};
