/*
 * Builds the subscriptions manager window and the edit-subscription window on top of the
 * window-free models. The manager's list is rebuilt from COrgSubscriptionsDialogModel after each
 * New, Edit or Delete, and OK calls the model's Accept. New and Edit open the edit dialog
 * window-modally and apply its record only from its accepted signal. The edit dialog copies its
 * widgets into COrgSubscriptionEditModel on OK and keeps the record that Apply builds.
 */
#include "links/ui/subscriptions_dialog.h"

#include "app/help_topics.h"
#include "exchange/document_exchange.h"
#include "platform/desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSourceChooserTitle = QStringLiteral("Select a file");

// Gives each button an object name so it can be found by name, and turns autoDefault off so Enter
// triggers the dialog's OK and not the focused button.
QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
} // namespace

COrgSubscriptionEditDialog::COrgSubscriptionEditDialog(const COrgSubscription& record, QWidget* parent)
    : QDialog(parent), m_model(record), m_result(record) {
    setWindowTitle(kOrgEditSubscriptionCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_title = new QLineEdit(m_model.m_title, this);
    m_title->setObjectName(QStringLiteral("title"));
    form->addRow(kOrgEditSubscriptionTitleLabel, m_title);

    auto* sourceRow = new QHBoxLayout;
    m_source = new QLineEdit(m_model.m_sourcePath, this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setMinimumWidth(360);
    QPushButton* browse = MakeButton(QStringLiteral("..."), "browse", this);
    // The button is as wide as the text "..." plus 24 pixels of padding.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(browse);
    form->addRow(kOrgEditSubscriptionSourceLabel, sourceRow);

    m_folder = new QComboBox(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->addItems(m_model.FolderPaths());
    // An index of -1, when the destination folder was not found, leaves the combo box with no
    // selection. Apply then turns that into "\".
    m_folder->setCurrentIndex(m_model.m_folderIndex);
    form->addRow(kOrgEditSubscriptionFolderLabel, m_folder);
    layout->addLayout(form);

    m_active = new QCheckBox(kOrgEditSubscriptionActiveLabel, this);
    m_active->setObjectName(QStringLiteral("active"));
    m_active->setChecked(m_model.m_active);
    layout->addWidget(m_active);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgSubscriptionEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgSubscriptionEditDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The chooser opens at the current source text. Cancelling, or choosing an empty path,
        // leaves the field unchanged.
        const std::optional<QString> chosen =
            OrgDesktop().ChooseOpenFile(kSourceChooserTitle, kOrgExchangeFileFilter, m_source->text());
        if (chosen && !chosen->isEmpty())
            m_source->setText(*chosen);
    });
    m_title->setFocus();
}

void COrgSubscriptionEditDialog::accept() {
    m_model.m_title = m_title->text();
    // Only the source path is trimmed; the title is kept exactly as typed.
    m_model.m_sourcePath = m_source->text().trimmed();
    m_model.m_folderIndex = m_folder->currentIndex();
    m_model.m_active = m_active->isChecked();
    m_result = m_model.Apply();
    QDialog::accept();
}

COrgSubscriptionsDialog::COrgSubscriptionsDialog(COrgSubscriptions* current, QWidget* parent)
    : QDialog(parent), m_model(current) {
    setWindowTitle(kOrgSubscriptionsCaption);
    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(kOrgSubscriptionsDescription, this);
    description->setWordWrap(true);
    layout->addWidget(description);

    auto* body = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("subscriptions"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    QStringList captions;
    const QList<COrgListColumn>& columns = OrgSubscriptionsColumns();
    for (const COrgListColumn& column : columns)
        captions << column.title;
    m_list->setHeaderLabels(captions);
    // Widths come from OrgSubscriptionsColumns, and the last column stretches to fill the rest of
    // the width.
    for (int i = 0; i < columns.size(); ++i)
        m_list->setColumnWidth(i, columns[i].width);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(480, 200);
    body->addWidget(m_list, 1);

    auto* side = new QVBoxLayout;
    QPushButton* create = MakeButton(kOrgSubscriptionsNewButton, "new", this);
    QPushButton* edit = MakeButton(kOrgSubscriptionsEditButton, "edit", this);
    QPushButton* remove = MakeButton(kOrgSubscriptionsDeleteButton, "delete", this);
    QPushButton* help = MakeButton(kOrgSubscriptionsHelpButton, "help", this);
    side->addWidget(create);
    side->addWidget(edit);
    side->addWidget(remove);
    side->addStretch(1);
    side->addWidget(help);
    body->addLayout(side);
    layout->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgSubscriptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgSubscriptionsDialog::reject);
    connect(create, &QPushButton::clicked, this, &COrgSubscriptionsDialog::NewSubscription);
    connect(edit, &QPushButton::clicked, this, &COrgSubscriptionsDialog::EditSelected);
    connect(remove, &QPushButton::clicked, this, &COrgSubscriptionsDialog::DeleteSelected);
    connect(help, &QPushButton::clicked, this, &COrgSubscriptionsDialog::ShowHelp);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &COrgSubscriptionsDialog::EditSelected);
    // Selects the first row if there is one; an empty table leaves nothing selected.
    Fill(0);
    resize(640, 360);
}

void COrgSubscriptionsDialog::Fill(int select) {
    m_list->clear();
    for (int row = 0; row < m_model.GetRowCount(); ++row)
        new QTreeWidgetItem(m_list, m_model.RowTexts(row));
    // An out-of-range select, such as -1 after the last row is deleted, leaves no row selected.
    if (select >= 0 && select < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(select));
}

int COrgSubscriptionsDialog::SelectedRow() const {
    QTreeWidgetItem* item = m_list->currentItem();
    // A current item can exist without being selected, so the row counts only when the item is
    // also selected.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void COrgSubscriptionsDialog::NewSubscription() {
    auto* editor = new COrgSubscriptionEditDialog(COrgSubscriptionsDialogModel::NewRecord(), this);
    // open() shows the editor window-modally and returns at once. WA_DeleteOnClose frees the
    // editor when it closes, so the handler below runs only on OK.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::accepted, this, [this, editor] {
        m_model.Append(editor->Record());
        // The new record goes at the end of the table, and that last row is selected.
        Fill(m_model.GetRowCount() - 1);
    });
    editor->open();
}

void COrgSubscriptionsDialog::EditSelected() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    auto* editor = new COrgSubscriptionEditDialog(m_model.Table().at(row), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The row is captured when the editor opens. Replace refuses a row that no longer exists when
    // OK arrives, and the list is then left as it was.
    connect(editor, &QDialog::accepted, this, [this, editor, row] {
        if (m_model.Replace(row, editor->Record()))
            Fill(row);
    });
    editor->open();
}

void COrgSubscriptionsDialog::DeleteSelected() {
    const int row = SelectedRow();
    if (row >= 0 && m_model.Delete(row))
        Fill(std::min(row, m_model.GetRowCount() - 1));
}

void COrgSubscriptionsDialog::ShowHelp() {
    OrgShowHelpTopic(kOrgSubscriptionsHelpTopic);
}

void COrgSubscriptionsDialog::accept() {
    // The result of Accept is ignored; the dialog closes whether or not anything was refreshed.
    m_model.Accept();
    QDialog::accept();
}

bool OrgShowSubscriptionsDialog(QWidget* parent) {
    // A null model argument makes the dialog edit the process-wide subscriptions. exec() blocks
    // until the dialog closes, and the function returns true only on OK.
    COrgSubscriptionsDialog dialog(nullptr, parent);
    return dialog.exec() == QDialog::Accepted;
}
