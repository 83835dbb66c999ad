/*
 * Builds the properties dialog of an item or a folder from an SOrgPropertiesFields snapshot: a
 * title edit, read-only rows for type, GUID, path and times, a colour row with swatch and
 * field-manager menu, and the dynamic variables. Only a folder can change anything; for an item
 * every field is read-only or disabled, and OK just closes. The chosen colour lives in m_rgb and
 * is painted by ShowSwatch after each toggle or choice. On OK a folder's title and colour go
 * through OrgFolderPropertiesAccept, and m_folderPath follows any rename.
 */
#include "editors/ui/item_properties_dialog.h"

#include "platform/desktop.h"
#include "store/item_types.h"
#include "views/ui/column_manager_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

COrgItemPropertiesDlg::COrgItemPropertiesDlg(const SOrgPropertiesFields& fields, QWidget* parent,
                                             COrgDocument* doc)
    : QDialog(parent), m_doc(doc), m_fields(fields) {
    setWindowTitle(kOrgPropertiesCaption);
    setSizeGripEnabled(true);
    // The default chooser turns a cancelled QColorDialog, which reports an invalid colour, into
    // nullopt; SetColorChooser can replace it.
    m_chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, this, QStringLiteral("Folder colour"));
        if (!color.isValid())
            return std::nullopt;
        return color;
    };
    // Only a folder has a path to track; it starts as the shown full path and accept replaces it
    // after a rename.
    m_folderPath = m_fields.isFolder ? m_fields.fullPath : QString();
    m_rgb = m_fields.color.rgb;

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_title = new QLineEdit(m_fields.title, this);
    m_title->setObjectName(QStringLiteral("title"));
    // Raised from the line edit's default of 32767 characters to 16777216 (1 << 24), so a long
    // stored title is shown whole.
    m_title->setMaxLength(1 << 24);
    m_title->setCursorPosition(0);
    // Only a folder's title is changed here; an item's is changed in its editor.
    m_title->setReadOnly(!m_fields.isFolder);
    // titleEditable can disable the row outright, whatever the read-only rule above decided.
    m_title->setEnabled(m_fields.titleEditable);
    form->addRow(QStringLiteral("&Title:"), m_title);
    const QList<QPair<QString, QString>> shown = {
        {QStringLiteral("Type:"), m_fields.type},          {QStringLiteral("Unique ID:"), m_fields.guid},
        {QStringLiteral("Full path:"), m_fields.fullPath}, {QStringLiteral("Created:"), m_fields.created},
        {QStringLiteral("Modified:"), m_fields.modified},
    };
    for (const auto& [label, value] : shown) {
        auto* edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        edit->setCursorPosition(0);
        m_edits.append({label, edit});
        form->addRow(label, edit);
    }

    auto* colorRow = new QHBoxLayout;
    m_colorOn = new QCheckBox(QStringLiteral("&Color"), this);
    m_colorOn->setChecked(m_fields.color.on);
    m_swatch = new QToolButton(this);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setFixedSize(48, 22);
    m_swatch->setToolTip(QStringLiteral("Click to choose the folder's colour"));
    m_fieldsButton = new QPushButton(QStringLiteral("&Manage fields of this folder..."), this);
    m_fieldsButton->setAutoDefault(false);
    auto* managers = new QMenu(m_fieldsButton);
    managers->setToolTipsVisible(true);
    const QList<QPair<const char*, int>> entries = {{"Manage tasks' fields", OrgItemTask},
                                                    {"Manage todo(s)' fields", OrgItemToDo},
                                                    {"Manage notes' fields", OrgItemNote},
                                                    {"Manage contacts' fields", OrgItemContact}};
    for (const auto& [text, type] : entries) {
        QAction* entry = managers->addAction(QString::fromLatin1(text));
        // type is captured by value, so each menu entry opens the manager for its own item type.
        connect(entry, &QAction::triggered, this, [this, type] { ManageFields(type); });
    }
    m_fieldsButton->setMenu(managers);
    colorRow->addWidget(m_colorOn);
    colorRow->addWidget(m_swatch);
    colorRow->addStretch(1);
    colorRow->addWidget(m_fieldsButton);
    form->addRow(QString(), colorRow);
    // For items neither applies.
    m_colorOn->setEnabled(m_fields.isFolder);
    m_swatch->setEnabled(m_fields.isFolder);
    m_fieldsButton->setEnabled(m_fields.isFolder);
    layout->addLayout(form);

    auto* variablesLabel = new QLabel(QStringLiteral("All &dynamic variables:"), this);
    m_variables = new QPlainTextEdit(this);
    m_variables->setReadOnly(true);
    m_variables->setPlainText(
        QString(m_fields.variables).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    variablesLabel->setBuddy(m_variables);
    layout->addWidget(variablesLabel);
    layout->addWidget(m_variables, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgItemPropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgItemPropertiesDlg::reject);
    connect(m_swatch, &QToolButton::clicked, this, &COrgItemPropertiesDlg::ClickSwatch);
    connect(m_colorOn, &QCheckBox::toggled, this, [this] { ShowSwatch(); });
    // Called once here because toggled fires only on a change, and the initial check state must
    // already be painted.
    ShowSwatch();
    resize(560, 520);
}

void COrgItemPropertiesDlg::ManageFields(int itemType) {
    // The fields of this very folder: no question about the scope.
    OrgShowColumnManager(this, itemType, EOrgColumnMgrMode::UserFields, m_fields.fullPath, false, m_doc);
}

QLineEdit* COrgItemPropertiesDlg::FieldEdit(const QString& label) const {
    // Labels match the row captions with the colon ("Type:", "Unique ID:"); "Title:" is looked up
    // separately because the title row is not in m_edits, and any other label gives null.
    for (const auto& [name, edit] : m_edits)
        if (name == label)
            return edit;
    return label == QLatin1String("Title:") ? m_title : nullptr;
}

SOrgFolderColor COrgItemPropertiesDlg::Color() const {
    return {m_colorOn->isChecked(), m_rgb};
}

void COrgItemPropertiesDlg::ShowSwatch() {
    const QColor color(static_cast<QRgb>(m_rgb));
    // While unchecked the swatch takes the window colour so it looks empty, but m_rgb is kept and
    // comes back when the box is checked again.
    const QColor shown = m_colorOn->isChecked() ? color : palette().window().color();
    m_swatch->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; border: 1px solid #808080; }").arg(shown.name()));
}

void COrgItemPropertiesDlg::ClickSwatch() {
    // ClickSwatch is public and can be called directly, not only through the enabled button, so
    // the folder and checkbox rules are checked again here.
    if (!m_fields.isFolder || !m_colorOn->isChecked()) {
        OrgDesktop().Beep();
        return;
    }
    const std::optional<QColor> chosen = m_chooseColor(QColor(static_cast<QRgb>(m_rgb)));
    if (!chosen || !chosen->isValid())
        return;
    // QColor(QRgb) ignores alpha, so masking to the low 24 bits keeps m_rgb plain RGB; e.g.
    // 0xFF336699 becomes 0x336699.
    m_rgb = chosen->rgb() & 0xFFFFFFu;
    ShowSwatch();
}

void COrgItemPropertiesDlg::accept() {
    if (!m_fields.isFolder) {
        // An item has nothing to save here.
        QDialog::accept();
        return;
    }
    QString path;
    // A false result keeps the dialog open with its entries as they are; path receives the
    // folder's path after the change.
    if (!OrgFolderPropertiesAccept(m_folderPath, m_title->text(), Color(), m_doc, &path))
        return;
    m_folderPath = path;
    QDialog::accept();
}
