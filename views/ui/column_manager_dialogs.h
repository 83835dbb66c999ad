#pragma once
// The windows of a folder's column tools: the scope question, the visible-columns manager, the
// user-fields manager and the form that adds a user field. They show what their managers
// (views/column_managers.h) hold and pass each button on; the rules live there.

#include "views/column_managers.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Select an option": where the changes take effect, the whole tree or this folder and below.
class COrgColumnScopeDlg : public QDialog {
    Q_OBJECT
public:
    explicit COrgColumnScopeDlg(const QString& folderTitle, QWidget* parent = nullptr);
    QRadioButton* GlobalChoice() const { return m_global; }
    QRadioButton* FolderChoice() const { return m_folder; }
    QPushButton* NextButton() const { return m_next; }
    // The choice after "&Next"; Cancel after Cancel.
    EOrgColumnScope Scope() const;

private:
    QRadioButton* m_global = nullptr;
    QRadioButton* m_folder = nullptr;
    QPushButton* m_next = nullptr;
};

// "Adding user column (field)".
class COrgColumnMgrAddUserColumnDlg : public QDialog {
    Q_OBJECT
public:
    explicit COrgColumnMgrAddUserColumnDlg(QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* DisplayEdit() const { return m_display; }
    QCheckBox* AutoBox() const { return m_auto; }
    QComboBox* KindCombo() const { return m_kind; }
    // The form as the user left it (settled by OK).
    const COrgAddUserColumnForm& Form() const { return m_form; }
    // What the 500 ms timer does while "Auto" is checked.
    void Tick();
    void accept() override;

private:
    void ReadFields();
    COrgAddUserColumnForm m_form;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_display = nullptr;
    QCheckBox* m_auto = nullptr;
    QComboBox* m_kind = nullptr;
    QTimer m_timer;
};

// "Folder properties: user columns management".
class COrgColumnUserDefinedMgrDlg : public QDialog {
    Q_OBJECT
public:
    explicit COrgColumnUserDefinedMgrDlg(COrgUserFieldsManager& manager, QWidget* parent = nullptr);
    QLabel* Info() const { return m_info; }
    QListWidget* List() const { return m_list; }
    QCheckBox* DetailsBox() const { return m_details; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }

    // "&Add": the add form, then the manager's checks. Tests answer the form through
    // OrgTestOnNextModal.
    void AddField();
    void DeleteSelected();
    void accept() override;

private:
    void Fill();
    COrgUserFieldsManager& m_manager;
    QLabel* m_info = nullptr;
    QListWidget* m_list = nullptr;
    QCheckBox* m_details = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

// "Folder properties: visible columns management".
class COrgColumnMgrDlg : public QDialog {
    Q_OBJECT
public:
    // dialogs: what "Manage" opens; null for the windows below, over this one.
    COrgColumnMgrDlg(COrgVisibleColumnsManager& manager, COrgColumnDialogs* dialogs = nullptr,
                     QWidget* parent = nullptr);
    QLabel* Info() const { return m_info; }
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* VisibleList() const { return m_visible; }
    QCheckBox* DetailsBox() const { return m_details; }
    QLabel* BasedOn() const { return m_basedOn; }
    QPushButton* Button(const QString& text) const;

    void AddSelected();
    void MoveUp();
    void MoveDown();
    void DeleteSelected();
    void ResetAll();
    void Manage();
    void accept() override;

private:
    void FillAvailable();
    void FillVisible(int select);
    int SelectedRow(QListWidget* list) const;
    COrgVisibleColumnsManager& m_manager;
    COrgColumnDialogs* m_dialogs;
    QLabel* m_info = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_visible = nullptr;
    QCheckBox* m_details = nullptr;
    QLabel* m_basedOn = nullptr;
    QList<QPushButton*> m_buttons;
};

// The dialogs above, opened over a parent window.
class COrgQtColumnDialogs : public COrgColumnDialogs {
public:
    explicit COrgQtColumnDialogs(QWidget* parent) : m_parent(parent) {}
    EOrgColumnScope AskScope(const QString& folderTitle) override;
    bool RunVisibleColumnsManager(COrgVisibleColumnsManager& manager) override;
    bool RunUserFieldsManager(COrgUserFieldsManager& manager) override;

private:
    QWidget* m_parent;
};

// Opens a manager of a folder's columns for an item type over parent; true after OK.
bool OrgShowColumnManager(QWidget* parent, int itemType, EOrgColumnMgrMode mode, const QString& folderPath,
                          bool askScope, COrgDocument* doc = nullptr);
