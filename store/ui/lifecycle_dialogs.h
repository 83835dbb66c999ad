#pragma once
// The database dialogs of the main window: "New database", "Database properties" (with the
// password commands) and the "Activity Log" of undoable actions.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class COrgNewDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgNewDatabaseDialog(const QString& startFolder, QWidget* parent = nullptr);
    QLineEdit* FolderEdit() const { return m_folder; }
    QLineEdit* NameEdit() const { return m_name; }
    QLabel* Info() const { return m_info; }

public slots:
    void accept() override;

private:
    void UpdateInfo();
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_info = nullptr;
};

class COrgDatabasePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgDatabasePropertiesDialog(QWidget* parent = nullptr);
    QPlainTextEdit* Details() const { return m_details; }
    QLabel* PasswordStatus() const { return m_status; }
    QPushButton* FieldsButton() const { return m_fieldsButton; }
    QPushButton* SubscriptionsButton() const { return m_subscriptionsButton; }
    void ChangePassword();

    // What "Fields manager" and "Subscriptions manager" open; their windows live in higher
    // layers, so whoever shows this dialog hands them in. A button without one stays disabled.
    std::function<void()> onFieldsManager;
    std::function<void()> onSubscriptionsManager;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_file = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QPushButton* m_fieldsButton = nullptr;
    QPushButton* m_subscriptionsButton = nullptr;
};

class COrgActivityLogDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgActivityLogDialog(QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    // "Undo selected action": beeps without a selection; closes after a successful undo.
    void UndoSelected();

private:
    void Fill();
    QListWidget* m_list = nullptr;
};

// Runs a dialog modally; true when something changed that the main window should show.
bool OrgShowNewDatabaseDialog(QWidget* parent);
void OrgShowDatabaseProperties(QWidget* parent);
void OrgShowActivityLog(QWidget* parent);
