/*
 * Builds three modal dialogs over the current database and the undo log, each run by its OrgShow
 * function. The new-database dialog recomputes its info text whenever the folder or name changes,
 * and it closes only when creation succeeds. The properties dialog shows paths, password status
 * and a details text, and refills them after each tool button or password change; the tool buttons
 * run callbacks supplied by the caller. The activity log lists the undo entries oldest first and
 * undoes the selected one.
 */
#include "store/ui/lifecycle_dialogs.h"

#include "base/paths.h"
#include "platform/desktop.h"
#include "platform/ui/qt_desktop.h"
#include "store/change_guard.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "store/undo_log.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

COrgNewDatabaseDialog::COrgNewDatabaseDialog(const QString& startFolder, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New database"));
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(OrgQtDisplayText(kOrgNewDatabaseWarning), this);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* form = new QFormLayout;
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(startFolder, this);
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    // Auto-default is turned off so this button is not picked when Enter is pressed in a line
    // edit.
    browse->setAutoDefault(false);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    form->addRow(QStringLiteral("Create in folder:"), folderRow);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("Name:"), m_name);
    layout->addLayout(form);
    m_info = new QLabel(this);
    m_info->setWordWrap(true);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setMinimumHeight(80);
    layout->addWidget(m_info);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgNewDatabaseDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgNewDatabaseDialog::reject);
    // Every edit of either field redraws the info label through UpdateInfo.
    connect(m_folder, &QLineEdit::textChanged, this, &COrgNewDatabaseDialog::UpdateInfo);
    connect(m_name, &QLineEdit::textChanged, this, &COrgNewDatabaseDialog::UpdateInfo);
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled choice returns an empty optional, which leaves the folder text as it was.
        if (const auto folder =
                OrgDesktop().ChooseFolder(QStringLiteral("Create in folder:"), m_folder->text()))
            m_folder->setText(*folder);
    });
    setMinimumWidth(520);
    // This call is needed because the start folder was set before the signals were connected, so
    // textChanged never reported it.
    UpdateInfo();
}

void COrgNewDatabaseDialog::UpdateInfo() {
    // The untrimmed text is passed here, while accept trims both fields before creating.
    m_info->setText(OrgQtDisplayText(OrgNewDatabaseInfo(m_folder->text(), m_name->text())));
}

void COrgNewDatabaseDialog::accept() {
    // When creation fails the dialog stays open with the fields as typed.
    if (OrgCreateNewDatabase(m_folder->text().trimmed(), m_name->text().trimmed()))
        QDialog::accept();
}

COrgDatabasePropertiesDialog::COrgDatabasePropertiesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Database properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_folder = new QLineEdit(this);
    m_folder->setReadOnly(true);
    m_file = new QLineEdit(this);
    m_file->setReadOnly(true);
    form->addRow(QStringLiteral("Database folder:"), m_folder);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    auto* goThere = new QPushButton(QStringLiteral("Go there"), this);
    goThere->setAutoDefault(false);
    fileRow->addWidget(goThere);
    form->addRow(QStringLiteral("Main data file:"), fileRow);
    layout->addLayout(form);
    auto* passwordRow = new QHBoxLayout;
    auto* password = new QPushButton(QStringLiteral("Password protection"), this);
    password->setAutoDefault(false);
    m_status = new QLabel(this);
    passwordRow->addWidget(password);
    passwordRow->addWidget(m_status, 1);
    layout->addLayout(passwordRow);
    m_details = new QPlainTextEdit(this);
    m_details->setReadOnly(true);
    m_details->setMinimumSize(520, 260);
    layout->addWidget(m_details, 1);
    auto* buttons = new QDialogButtonBox(this);
    // The ActionRole buttons do not close the dialog; only Close, in the reject role, does.
    m_fieldsButton = buttons->addButton(QStringLiteral("Fields manager"), QDialogButtonBox::ActionRole);
    m_subscriptionsButton =
        buttons->addButton(QStringLiteral("Subscriptions manager"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    // The tool buttons also have auto-default turned off, so Enter does not run a manager.
    for (QPushButton* tool : {m_fieldsButton, m_subscriptionsButton})
        tool->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fieldsButton, &QPushButton::clicked, this, [this] {
        if (onFieldsManager)
            onFieldsManager();
        Fill(); // the folders' variables may have changed
    });
    connect(m_subscriptionsButton, &QPushButton::clicked, this, [this] {
        if (onSubscriptionsManager)
            onSubscriptionsManager();
        Fill();
    });
    connect(goThere, &QPushButton::clicked, this,
            [this] { OrgDesktop().ShowInFileManager(OrgGetCurDoc()->GetMainFilePath()); });
    connect(password, &QPushButton::clicked, this, &COrgDatabasePropertiesDialog::ChangePassword);
    Fill();
}

void COrgDatabasePropertiesDialog::showEvent(QShowEvent* event) {
    // Enabled states are set on show because the callbacks can only be assigned after the
    // constructor has returned.
    m_fieldsButton->setEnabled(static_cast<bool>(onFieldsManager));
    m_subscriptionsButton->setEnabled(static_cast<bool>(onSubscriptionsManager));
    QDialog::showEvent(event);
}

void COrgDatabasePropertiesDialog::Fill() {
    COrgDocument* doc = OrgGetCurDoc();
    const QString mainFile = doc->GetMainFilePath();
    // The folder is derived from the main file, so "/a/b/main.dat" shows "/a/b".
    m_folder->setText(QFileInfo(mainFile).absolutePath());
    m_file->setText(mainFile);
    m_status->setText(OrgPasswordStatusText(doc));
    m_details->setPlainText(OrgQtDisplayText(OrgDatabasePropertiesText(doc)));
}

void COrgDatabasePropertiesDialog::ChangePassword() {
    // A password set on a read-only database could never be written: it would only seem active.
    if (OrgRefuseChange())
        return;
    // An empty result means the prompt was cancelled, and nothing changes.
    const std::optional<QString> password = OrgDesktop().PromptPassword(EOrgPasswordMode::NewPassword);
    if (!password)
        return;
    OrgSetDatabasePassword(*password);
    // The dialog refills so the status label shows the new password state.
    Fill();
}

COrgActivityLogDialog::COrgActivityLogDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Activity Log"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Last actions - starting from the oldest ones:"), this));
    m_list = new QListWidget(this);
    // Single selection lets UndoSelected act on exactly one entry.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(520, 260);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* undo =
        buttons->addButton(QStringLiteral("Undo selected action"), QDialogButtonBox::AcceptRole);
    // Cancel sends rejected, which is connected to reject below.
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(undo, &QPushButton::clicked, this, &COrgActivityLogDialog::UndoSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click undoes the entry the same way the button does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &COrgActivityLogDialog::UndoSelected);
    Fill();
}

void COrgActivityLogDialog::Fill() {
    m_list->clear();
    m_list->addItems(OrgUndoLog().DescribeAll());
    if (m_list->count() > 0) {
        // The list runs oldest first, so the newest entry is selected and scrolled into view.
        m_list->setCurrentRow(m_list->count() - 1);
        m_list->scrollToBottom();
    }
}

void COrgActivityLogDialog::UndoSelected() {
    // A current row counts only while it is selected. A row whose selection was cleared, for
    // example by a ctrl-click, gives -1 and a beep.
    const int row = m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1;
    if (row < 0) {
        OrgDesktop().Beep();
        return;
    }
    // A successful Undo erases the entry, and the list is refilled before the dialog closes. On
    // failure the dialog stays open and the entry is kept.
    if (OrgUndoLog().Undo(row)) {
        Fill();
        accept();
    }
}

bool OrgShowNewDatabaseDialog(QWidget* parent) {
    COrgNewDatabaseDialog dialog(OrgGetDataFolder(false), parent);
    // This returns true only after accept has let the dialog close, which happens once a database
    // was created.
    return dialog.exec() == QDialog::Accepted;
}

void OrgShowDatabaseProperties(QWidget* parent) {
    COrgDatabasePropertiesDialog dialog(parent);
    // No manager callbacks are assigned on this path, so both manager buttons show disabled.
    dialog.exec();
}

void OrgShowActivityLog(QWidget* parent) {
    COrgActivityLogDialog dialog(parent);
    dialog.exec();
}
