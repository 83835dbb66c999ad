/*
 * Edits an export template as six plain texts. The constructor builds one fixed-width editor per
 * kFields entry, names each by its key, and loads the file when it exists. Load and Save go
 * through COrgExportTemplate and convert between the editors' line feeds and the file's line
 * endings; m_bareLineFeeds remembers, per key, which texts used bare line feeds. OK saves to the
 * current file and closes only on success. Open and Save as change m_file only after their load or
 * save has succeeded.
 */
#include "exchange/ui/template_editor_dialog.h"

#include "exchange/html_export.h"
#include "exchange/template_file.h"
#include "platform/desktop.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// key is both the template text's key and the editor's object name, and label is the text shown
// above that editor.
struct STextField {
    const char* key;
    const char* label;
};
// Laid out in two columns, in the order the texts are written out.
const STextField kFields[] = {
    {"sAuthorAndComment", "Author and comment (not exported):"},
    {"sStart", "Start of the file (once, before all items):"},
    {"sItemStart", "Start of every item (%org_title% and other variables):"},
    {"sItemVariables", "Every shown variable of an item (%var_name%, %var%):"},
    {"sItemEnd", "End of every item:"},
    {"sEnd", "End of the file (once, after all items):"},
};
} // namespace

COrgTemplateEditorDialog::COrgTemplateEditorDialog(const QString& templateFile, QWidget* parent)
    : QDialog(parent), m_file(OrgTemplateFilePath(templateFile)) {
    setWindowTitle(kOrgTemplateEditorCaption);
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Template file:"), this));
    m_fileEdit = new QLineEdit(this);
    m_fileEdit->setObjectName(QStringLiteral("templateFile"));
    m_fileEdit->setReadOnly(true);
    fileRow->addWidget(m_fileEdit, 1);
    auto* open = new QPushButton(QStringLiteral("Open..."), this);
    open->setObjectName(QStringLiteral("openTemplate"));
    open->setAutoDefault(false);
    auto* saveAs = new QPushButton(QStringLiteral("Save as..."), this);
    saveAs->setObjectName(QStringLiteral("saveTemplateAs"));
    saveAs->setAutoDefault(false);
    fileRow->addWidget(open);
    fileRow->addWidget(saveAs);
    layout->addLayout(fileRow);

    auto* grid = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int index = 0;
    for (const STextField& field : kFields) {
        // Each pair of fields shares two grid rows, label above editor, and the column comes from
        // the index parity. Indexes 0 and 1 fill rows 0 and 1, indexes 2 and 3 rows 2 and 3, and
        // indexes 4 and 5 rows 4 and 5.
        const int row = (index / 2) * 2;
        const int column = index % 2;
        grid->addWidget(new QLabel(QString::fromLatin1(field.label), this), row, column);
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(field.key));
        edit->setFont(fixed);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab moves the focus instead of inserting a tab character into the text.
        edit->setTabChangesFocus(true);
        grid->addWidget(edit, row + 1, column);
        // Only the editor rows stretch; the label rows keep their height.
        grid->setRowStretch(row + 1, 1);
        m_edits.emplace_back(QString::fromLatin1(field.key), edit);
        ++index;
    }
    layout->addLayout(grid, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    layout->addWidget(buttons);
    // Connected to the overriding accept, so OK saves before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &COrgTemplateEditorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COrgTemplateEditorDialog::reject);
    connect(open, &QPushButton::clicked, this, &COrgTemplateEditorDialog::OpenOther);
    connect(saveAs, &QPushButton::clicked, this, &COrgTemplateEditorDialog::SaveAs);

    // A file that is not there yet starts empty and is made on OK.
    if (QFileInfo::exists(m_file) && !Load(m_file))
        OrgDesktop().MessageBox(kOrgHtmlTemplateLoadFailed);
    // The path is shown even when the file does not exist yet or failed to load.
    ShowFile();
    resize(900, 640);
}

QPlainTextEdit* COrgTemplateEditorDialog::TextEdit(const QString& key) const {
    // The key lookup is case-insensitive, and an unknown key gives null.
    for (const auto& [name, edit] : m_edits)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

bool COrgTemplateEditorDialog::Load(const QString& file) {
    // Loads into a fresh template; on failure the method returns before the editors or
    // m_bareLineFeeds are touched.
    COrgExportTemplate tmpl;
    if (!tmpl.Load(file))
        return false;
    for (const auto& [key, edit] : m_edits) {
        QString text = tmpl.Get(key);
        // A text written with bare line feeds keeps them; any other gets CR LF back on saving.
        m_bareLineFeeds[key] = text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
        // CR LF becomes a single line feed for display in the editor.
        edit->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    return true;
}

bool COrgTemplateEditorDialog::Save(const QString& file) {
    COrgExportTemplate tmpl;
    // The edits hold line feeds; templates are written with CR LF like the ones people bring along.
    for (const auto& [key, edit] : m_edits) {
        QString text = edit->toPlainText();
        // value() gives false for a key never recorded, as in a file that did not exist when the
        // editor opened, so such texts are written with CR LF.
        if (!m_bareLineFeeds.value(key))
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        tmpl.Set(key, text);
    }
    // On failure the message names the file, and the false result keeps callers from closing the
    // dialog or changing m_file.
    if (!tmpl.Save(file)) {
        OrgDesktop().MessageBox(kOrgHtmlCreateFailedPrefix + file);
        return false;
    }
    return true;
}

void COrgTemplateEditorDialog::ShowFile() {
    m_fileEdit->setText(QDir::toNativeSeparators(m_file));
}

void COrgTemplateEditorDialog::OpenOther() {
    // The chooser starts in the current file's folder.
    const std::optional<QString> chosen = OrgChooseTemplateFile(false, QFileInfo(m_file).absolutePath());
    if (!chosen || chosen->isEmpty())
        return;
    // A failed load leaves m_file, the shown path and the editors as they were.
    if (!Load(*chosen)) {
        OrgDesktop().MessageBox(kOrgHtmlTemplateLoadFailed);
        return;
    }
    m_file = *chosen;
    ShowFile();
}

void COrgTemplateEditorDialog::SaveAs() {
    const std::optional<QString> chosen = OrgChooseTemplateFile(true, QFileInfo(m_file).absolutePath());
    if (!chosen || chosen->isEmpty())
        return;
    if (!Save(*chosen))
        return;
    // After saving under the new name, later OKs save to that file.
    m_file = *chosen;
    ShowFile();
}

void COrgTemplateEditorDialog::accept() {
    // A failed save keeps the editor open with its texts.
    if (Save(m_file))
        QDialog::accept();
}

bool OrgShowTemplateEditor(QWidget* parent, const QString& templateFile) {
    // Modal; the result is true only after OK and a successful save.
    COrgTemplateEditorDialog dialog(templateFile, parent);
    return dialog.exec() == QDialog::Accepted;
}
