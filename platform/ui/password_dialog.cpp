/*
 * Builds the password dialog for one mode. New-password mode adds a confirmation field and a note,
 * and refuses to close on OK until both fields match.
 */
#include "platform/ui/password_dialog.h"

#include "platform/ui/qt_desktop.h"
#include "store/file_crypt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

COrgPasswordDialog::COrgPasswordDialog(EOrgPasswordMode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode) {
    setWindowTitle(QString::fromLatin1(kOrgPasswordDialogTitle));
    auto* layout = new QVBoxLayout(this);
    // The prompt text depends on the mode: entering an existing password or choosing a new one.
    auto* prompt = new QLabel(QString::fromLatin1(mode == EOrgPasswordMode::Enter ? kOrgPasswordEnterPrompt
                                                                                  : kOrgPasswordNewPrompt),
                              this);
    layout->addWidget(prompt);
    auto* form = new QFormLayout;
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setObjectName(QStringLiteral("password"));
    form->addRow(QStringLiteral("Password:"), m_password);
    // Only the new-password mode creates m_confirm; in Enter mode it stays nullptr, and accept
    // reads it only in the new-password mode.
    if (mode == EOrgPasswordMode::NewPassword) {
        m_confirm = new QLineEdit(this);
        m_confirm->setEchoMode(QLineEdit::Password);
        m_confirm->setObjectName(QStringLiteral("confirm"));
        form->addRow(QString::fromLatin1(kOrgPasswordConfirmLabel), m_confirm);
    }
    layout->addLayout(form);
    if (mode == EOrgPasswordMode::NewPassword) {
        auto* note = new QLabel(OrgQtDisplayText(QString::fromLatin1(kOrgPasswordNewNote)), this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgPasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgPasswordDialog::reject);
    layout->addWidget(buttons);
    // Entering a password needs no room for the confirmation and the notes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);
    // Focus starts in the password field so the user can type at once.
    m_password->setFocus();
}

QString COrgPasswordDialog::Password() const {
    // Returns the field's text however the dialog was closed.
    return m_password->text();
}

void COrgPasswordDialog::accept() {
    // On a mismatch the dialog shows a message and stays open without accepting, so the user can
    // correct the fields.
    if (m_mode == EOrgPasswordMode::NewPassword && m_password->text() != m_confirm->text()) {
        OrgDesktop().MessageBox(QString::fromLatin1(kOrgPasswordMismatchText));
        return;
    }
    QDialog::accept();
}
