/*
 * Builds the export and import dialogs for a document file. Each form mirrors an m_model object:
 * the widgets start from its fields, Browse and accept copy the fields back from the widgets, and
 * the model's Browse and Confirm do the work. AddFileRow and AddOkCancel build the parts both
 * dialogs share. The Show functions run a dialog modally and report whether it closed with OK.
 */
#include "exchange/ui/document_exchange_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// "Destination file:" / "Source file:" with its edit and "..." button.
QLineEdit* AddFileRow(QDialog* dialog, QVBoxLayout* layout, const QString& label, QPushButton** browse) {
    // The "..." button goes back through browse so that each caller can connect it to its own
    // Browse; it is built with autoDefault off, so Enter in the path field reaches OK rather than
    // the browse button.
    layout->addWidget(new QLabel(label, dialog));
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("path"));
    edit->setMinimumWidth(360);
    *browse = new QPushButton(QStringLiteral("..."), dialog);
    (*browse)->setObjectName(QStringLiteral("browse"));
    (*browse)->setAutoDefault(false);
    (*browse)->setFixedWidth((*browse)->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    row->addWidget(edit, 1);
    row->addWidget(*browse);
    layout->addLayout(row);
    return edit;
}

// accept is virtual, so this connection runs the dialog's own accept override, which asks the
// model before it closes.
QDialogButtonBox* AddOkCancel(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
} // namespace

// The displayed and selected lists are kept unchanged until accept hands them to Confirm.
COrgExportDocumentDialog::COrgExportDocumentDialog(const QStringList& displayed, const QStringList& selected,
                                                   QWidget* parent)
    : QDialog(parent), m_displayed(displayed), m_selectedGuids(selected) {
    setWindowTitle(kOrgExportCaption);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(kOrgExportNote, this);
    note->setWordWrap(true);
    layout->addWidget(note);

    QPushButton* browse = nullptr;
    m_path = AddFileRow(this, layout, kOrgExportDestinationLabel, &browse);
    // The field starts from the model's default path; from then on the field, not the model, holds
    // what the user typed.
    m_path->setText(m_model.m_path);

    auto* filter = new QGroupBox(kOrgExportFilterGroup, this);
    auto* filterLayout = new QVBoxLayout(filter);
    m_all = new QRadioButton(kOrgExportAllDisplayedLabel, filter);
    m_all->setObjectName(QStringLiteral("allDisplayed"));
    m_selected = new QRadioButton(kOrgExportSelectedOnlyLabel, filter);
    m_selected->setObjectName(QStringLiteral("selectedOnly"));
    // Neither is chosen for the user: exporting the whole list by mistake is worse than a word.
    auto* group = new QButtonGroup(this);
    // The group makes the two radio buttons exclusive. While neither is checked, accept passes
    // FilterNone to Confirm.
    group->addButton(m_all);
    group->addButton(m_selected);
    filterLayout->addWidget(m_all);
    filterLayout->addWidget(m_selected);
    layout->addWidget(filter);

    auto* tip = new QLabel(kOrgExportTip, this);
    tip->setWordWrap(true);
    // Disabled only so that the tip is drawn greyed out; it takes no input anyway.
    tip->setEnabled(false);
    layout->addWidget(tip);
    AddOkCancel(this, layout);

    connect(browse, &QPushButton::clicked, this, &COrgExportDocumentDialog::Browse);
}

void COrgExportDocumentDialog::Browse() {
    // The typed path reaches the model first, so its file dialog opens from it. If the user
    // cancels, the field keeps what was typed.
    m_model.m_path = m_path->text();
    if (m_model.Browse())
        m_path->setText(m_model.m_path);
}

void COrgExportDocumentDialog::accept() {
    // Trimmed here but not in Browse, so stray blanks never reach Confirm.
    m_model.m_path = m_path->text().trimmed();
    m_model.m_filter = m_all->isChecked()        ? COrgExportDialogModel::FilterAllDisplayed
                       : m_selected->isChecked() ? COrgExportDialogModel::FilterSelectedOnly
                                                 : COrgExportDialogModel::FilterNone;
    // When Confirm refuses, the dialog stays open with all the user's input.
    if (m_model.Confirm(m_displayed, m_selectedGuids))
        QDialog::accept();
}

COrgImportDocumentDialog::COrgImportDocumentDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kOrgImportCaption);
    auto* layout = new QVBoxLayout(this);
    QPushButton* browse = nullptr;
    m_path = AddFileRow(this, layout, kOrgImportSourceLabel, &browse);
    m_path->setText(m_model.m_path);

    auto* options = new QGroupBox(kOrgImportOptionsGroup, this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_keepFolders = new QCheckBox(kOrgImportKeepFoldersLabel, options);
    m_keepFolders->setObjectName(QStringLiteral("keepFolders"));
    m_keepFolders->setChecked(m_model.m_keepFolders);
    // The label with a folder carries no mnemonic of its own: an "&" in a folder title is text.
    QString currentLabel = m_model.CurrentFolderLabel();
    if (m_model.CurrentFolderEnabled())
        currentLabel.replace(QLatin1Char('&'), QStringLiteral("&&"));
    m_currentFolder = new QCheckBox(currentLabel, options);
    m_currentFolder->setObjectName(QStringLiteral("currentFolder"));
    m_currentFolder->setChecked(m_model.m_intoCurrentFolder);
    // The box can only be enabled when the model offers a current folder.
    m_currentFolder->setEnabled(m_model.CurrentFolderEnabled());
    optionsLayout->addWidget(m_keepFolders);
    optionsLayout->addWidget(m_currentFolder);
    layout->addWidget(options);
    AddOkCancel(this, layout);

    connect(browse, &QPushButton::clicked, this, &COrgImportDocumentDialog::Browse);
}

void COrgImportDocumentDialog::Browse() {
    m_model.m_path = m_path->text();
    if (m_model.Browse())
        m_path->setText(m_model.m_path);
}

void COrgImportDocumentDialog::accept() {
    m_model.m_path = m_path->text().trimmed();
    m_model.m_keepFolders = m_keepFolders->isChecked();
    // A disabled box counts as unchecked even if the model's default checked it, so the import
    // never goes into a folder the model did not offer.
    m_model.m_intoCurrentFolder = m_currentFolder->isEnabled() && m_currentFolder->isChecked();
    if (m_model.Confirm())
        QDialog::accept();
}

bool OrgShowExportDocumentDialog(QWidget* parent, const QStringList& displayed, const QStringList& selected) {
    // Modal: returns true only after OK, which needs Confirm to have accepted.
    COrgExportDocumentDialog dialog(displayed, selected, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool OrgShowImportDocumentDialog(QWidget* parent, const QString& path) {
    COrgImportDocumentDialog dialog(parent);
    if (!path.isEmpty())
        dialog.PathEdit()->setText(path);
    return dialog.exec() == QDialog::Accepted;
}
