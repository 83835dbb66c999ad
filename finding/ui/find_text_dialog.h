#pragma once
// The "Find" dialog of the display pane's note: find as you type, then "Next", forward and
// without regard to letter case. The hits are selected in the note itself.

#include "finding/find_text.h"

#include <QDialog>

class QLineEdit;
class QTextEdit;
class QTimer;

class COrgFindTextDlg : public QDialog {
    Q_OBJECT
public:
    COrgFindTextDlg(QTextEdit* target, QWidget* parent = nullptr);

    // One tick of the find-as-you-type timer (public so tests drive it).
    void OnTick();
    // "Next": false when there is no further hit.
    bool Next();

    QLineEdit* SearchEdit() const { return m_edit; }

private:
    void TakeSelection();
    void ShowSelection();

    QTextEdit* m_target;
    COrgFindText m_find;
    QLineEdit* m_edit = nullptr;
    QTimer* m_timer = nullptr;
};
