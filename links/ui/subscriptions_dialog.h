#pragma once
// The "Subscriptions" manager (the list of other databases shown inside this one, edited on a
// copy that OK puts in place) and the "Edit subscription" dialog for one of them.

#include "links/subscription_dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

class COrgSubscriptionEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit COrgSubscriptionEditDialog(const COrgSubscription& record, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* SourceEdit() const { return m_source; }
    QComboBox* FolderCombo() const { return m_folder; }
    QCheckBox* ActiveBox() const { return m_active; }
    // The record as OK left it.
    const COrgSubscription& Record() const { return m_result; }

public slots:
    void accept() override;

private:
    COrgSubscriptionEditModel m_model;
    COrgSubscription m_result;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_source = nullptr;
    QComboBox* m_folder = nullptr;
    QCheckBox* m_active = nullptr;
};

class COrgSubscriptionsDialog : public QDialog {
    Q_OBJECT
public:
    // current: the table to edit a copy of (the process's one by default).
    explicit COrgSubscriptionsDialog(COrgSubscriptions* current = nullptr, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    const COrgSubscriptionsDialogModel& Model() const { return m_model; }

    // New and Edit open the edit dialog without waiting for it; its OK changes the list.
    void NewSubscription();
    void EditSelected();
    void DeleteSelected();
    void ShowHelp();

public slots:
    // Puts the edited table in place and refreshes the subscribed items.
    void accept() override;

private:
    void Fill(int select);
    int SelectedRow() const;

    COrgSubscriptionsDialogModel m_model;
    QTreeWidget* m_list = nullptr;
};

// Runs the manager modally; true when it was closed with OK.
bool OrgShowSubscriptionsDialog(QWidget* parent);
