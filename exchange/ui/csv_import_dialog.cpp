#include "exchange/ui/csv_import_dialog.h"

#include "platform/desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

COrgCsvGridModel::COrgCsvGridModel(COrgCsvImport& import, QObject* parent)
    : QAbstractTableModel(parent), m_import(import) {}

int COrgCsvGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_import.RowCount();
}

int COrgCsvGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_import.ColumnCount();
}

QVariant COrgCsvGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_import.Cell(index.row(), index.column());
    case Qt::ForegroundRole:
        // A cell the record lacks is not data: it is drawn as such.
        if (m_import.IsCellMissing(index.row(), index.column()))
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant COrgCsvGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_import.ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_import.ColumnCaption(section);
    // The file's own field name helps to choose the variable for its column.
    if (role == Qt::ToolTipRole && m_import.HasHeader())
        return m_import.HeaderRecord().value(section);
    return {};
}

void COrgCsvGridModel::SetHeader(bool header) {
    beginResetModel();
    m_import.SetHeader(header);
    endResetModel();
}

bool COrgCsvGridModel::SetDelimiterText(const QString& text) {
    // A refusal shows a message: no reset may be open while it waits for the user.
    if (text.size() != 1)
        return m_import.SetDelimiterText(text);
    beginResetModel();
    const bool changed = m_import.SetDelimiterText(text);
    endResetModel();
    return changed;
}

bool COrgCsvGridModel::SetEncoding(const SOrgTextEncoding& encoding) {
    beginResetModel();
    const bool changed = m_import.SetEncoding(encoding);
    endResetModel();
    return changed;
}

void COrgCsvGridModel::AssignVariable(int column, const QString& variable) {
    if (column < 0 || column >= m_import.ColumnCount())
        return;
    m_import.AssignVariable(column, variable);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

COrgCsvImportDialog::COrgCsvImportDialog(std::unique_ptr<COrgCsvImport> import, const QString& folderPath,
                                         QWidget* parent)
    : QDialog(parent), m_import(std::move(import)), m_folder(folderPath),
      m_choices(OrgCsvColumnChoices(folderPath)) {
    setWindowTitle(kOrgCsvImportCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kOrgCsvGridCaption, this));

    m_model = new COrgCsvGridModel(*m_import, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setWordWrap(false);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed row heights: the view never measures the rows, whatever their number.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setDefaultSectionSize(kOrgCsvGridColumnWidth);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setMinimumSize(640, 300);
    layout->addWidget(m_grid, 1);

    auto* options = new QGroupBox(kOrgCsvOptionsGroup, this);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(new QLabel(kOrgCsvDelimiterLabel, options));
    m_delimiter = new QLineEdit(m_import->DelimiterText(), options);
    m_delimiter->setObjectName(QStringLiteral("delimiter"));
    m_delimiter->setFixedWidth(m_delimiter->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 12);
    optionsLayout->addWidget(m_delimiter);
    optionsLayout->addSpacing(16);
    m_header = new QCheckBox(kOrgCsvHeaderCheckText, options);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setChecked(m_import->HasHeader());
    optionsLayout->addWidget(m_header);

    // Files from other countries' programs come in their code pages; the guess is shown so that
    // a user who sees wrong letters knows what to change.
    optionsLayout->addWidget(new QLabel(QStringLiteral("Encoding:"), options));
    m_encoding = new QComboBox(options);
    m_encoding->setObjectName(QStringLiteral("encoding"));
    for (const SOrgTextEncodingChoice& choice : OrgTextEncodingChoices()) {
        QString caption = choice.caption;
        if (choice.encoding.kind == SOrgTextEncoding::Auto)
            caption += QStringLiteral(": ") + OrgTextEncodingName(m_import->UsedEncoding());
        m_encoding->addItem(caption);
    }
    optionsLayout->addWidget(m_encoding);
    optionsLayout->addStretch(1);
    layout->addWidget(options);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgCsvImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgCsvImportDialog::reject);

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &COrgCsvImportDialog::ShowColumnMenu);
    // One character takes effect as it is typed; anything else is refused when the user leaves
    // the field, so that clearing it to type a new one does not complain in between.
    connect(m_delimiter, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.size() == 1)
            ApplyDelimiter(false);
    });
    connect(m_delimiter, &QLineEdit::editingFinished, this, [this] { ApplyDelimiter(true); });
    connect(m_header, &QCheckBox::toggled, m_model, &COrgCsvGridModel::SetHeader);
    connect(m_encoding, &QComboBox::activated, this, [this](int index) {
        const auto& choices = OrgTextEncodingChoices();
        if (index >= 0 && index < static_cast<int>(choices.size()))
            m_model->SetEncoding(choices[static_cast<size_t>(index)].encoding);
    });
    resize(760, 480);
}

bool COrgCsvImportDialog::ApplyDelimiter(bool complain) {
    const QString text = m_delimiter->text();
    if (text == m_import->DelimiterText())
        return true;
    if (text.size() != 1 && !complain)
        return false;
    if (!m_model->SetDelimiterText(text)) {
        // The grid keeps the delimiter it was cut with; the field says which one that is.
        m_delimiter->setText(m_import->DelimiterText());
        return false;
    }
    return true;
}

void COrgCsvImportDialog::ShowColumnMenu(int column) {
    if (column < 0 || column >= m_import->ColumnCount())
        return;
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString assigned = m_import->AssignedVariable(column);
    for (const SOrgCsvColumnChoice& choice : m_choices) {
        QAction* action = menu->addAction(choice.caption);
        action->setCheckable(true);
        action->setChecked(!assigned.isEmpty() &&
                           choice.variable.compare(assigned, Qt::CaseInsensitive) == 0);
        const QString variable = choice.variable;
        connect(action, &QAction::triggered, this,
                [this, column, variable] { m_model->AssignVariable(column, variable); });
    }
    // A guarded pointer rather than a destroyed() handler: the menu is our child, so it can die
    // inside our own destructor, when a handler would touch a half-destroyed dialog.
    m_menu = menu;
    const QHeaderView* header = m_grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column), header->height());
    menu->popup(header->viewport()->mapToGlobal(at));
}

COrgCsvImportDialog::~COrgCsvImportDialog() {
    // The grid and its model read the import, which as a member dies before the dialog's children
    // do: a header asked for its captions while the dialog hides would read a freed import.
    delete m_grid;
    delete m_model;
}

void COrgCsvImportDialog::accept() {
    if (!ApplyDelimiter(true))
        return;
    m_import->Import(m_folder);
    QDialog::accept();
}

bool OrgShowImportCsvDialog(QWidget* parent, const QString& folderPath) {
    std::unique_ptr<COrgCsvImport> import = OrgCsvImportOpen(folderPath);
    if (!import)
        return false;
    COrgCsvImportDialog dialog(std::move(import), folderPath, parent);
    return dialog.exec() == QDialog::Accepted;
}
