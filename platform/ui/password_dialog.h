#pragma once
// The password dialog: entering the password of an encrypted database, or setting a new one
// (with a confirmation field and the notes about what protection means).

#include "platform/desktop.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class COrgPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgPasswordDialog(EOrgPasswordMode mode, QWidget* parent = nullptr);
    QString Password() const;

    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }

public slots:
    void accept() override;

private:
    EOrgPasswordMode m_mode;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
};
