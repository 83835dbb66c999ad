/*
 * Drives a Find dialog over a QTextEdit note; the search itself lives in m_find. The dialog feeds
 * m_find the note's text, its selection and the typed string. It shows each match m_find reports
 * by selecting it in the editor. A timer polls the edit box so that matches appear while the user
 * types, and the Next button steps to the following match.
 */
#include "finding/ui/find_text_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

COrgFindTextDlg::COrgFindTextDlg(QTextEdit* target, QWidget* parent)
    : QDialog(parent), m_target(target), m_find(target->toPlainText()) {
    setWindowTitle(QStringLiteral("Find"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search string:"), this);
    m_edit = new QLineEdit(m_find.EditText(), this);
    m_edit->setObjectName(QStringLiteral("findText"));
    m_edit->setMinimumWidth(240);
    m_edit->selectAll();
    label->setBuddy(m_edit);
    row->addWidget(label);
    row->addWidget(m_edit, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* next = buttons->addButton(QStringLiteral("Next"), QDialogButtonBox::ActionRole);
    // Next is the default and OK and Cancel are not auto-default, so Enter searches again instead
    // of closing the dialog.
    next->setDefault(true);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setAutoDefault(false);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &COrgFindTextDlg::Next);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_find.SetEditText(m_edit->text());
        m_find.Accept();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The selection is read before the timer starts, so the first tick searches from where the
    // user stood.
    TakeSelection();
    m_timer = new QTimer(this);
    m_timer->setInterval(kOrgFindTextTimerMs);
    connect(m_timer, &QTimer::timeout, this, &COrgFindTextDlg::OnTick);
    m_timer->start();
}

void COrgFindTextDlg::TakeSelection() {
    // The note may have changed or moved its selection since the last search.
    m_find.SetPaneText(m_target->toPlainText());
    const QTextCursor cursor = m_target->textCursor();
    // With no selection, start and end are equal, so the length passed is 0.
    m_find.SetSelection(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

void COrgFindTextDlg::ShowSelection() {
    QTextCursor cursor = m_target->textCursor();
    // The cursor is set to the start, then moved to the end with the anchor kept, which selects
    // the match from left to right.
    cursor.setPosition(static_cast<int>(m_find.SelectionStart()));
    cursor.setPosition(static_cast<int>(m_find.SelectionStart() + m_find.SelectionLength()),
                       QTextCursor::KeepAnchor);
    m_target->setTextCursor(cursor);
    m_target->ensureCursorVisible();
}

void COrgFindTextDlg::OnTick() {
    // Taking the note's text costs a copy of it: only when there is something new to look for.
    m_find.SetEditText(m_edit->text());
    // Every tick passes the current edit text, but only a due tick copies the note.
    if (!m_find.TickDue())
        return;
    TakeSelection();
    if (m_find.Tick())
        ShowSelection();
}

bool COrgFindTextDlg::Next() {
    m_find.SetEditText(m_edit->text());
    // The note is read again before each step, so edits made since the last search are respected.
    TakeSelection();
    if (!m_find.Next()) {
        QApplication::beep();
        return false;
    }
    ShowSelection();
    return true;
}
