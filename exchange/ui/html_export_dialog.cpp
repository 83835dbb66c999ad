/*
 * Implements the HTML export tool. The constructor lays out the item choice, the template list
 * with its preview, the target file and the after-export choice, then wires each button to a
 * method. Request() turns the current widgets into an SOrgHtmlExportRequest, and both
 * RefreshPreview and Generate start from it, so the preview is drawn from the same choices the
 * export uses. The template list holds the built-in layout first, stored with an empty title, then
 * each store title; FillTemplates rebuilds it with signals blocked, so callers refresh the preview
 * themselves. When calendar days are given, the list and editing are disabled and no request
 * carries a template path.
 */
#include "exchange/ui/html_export_dialog.h"

#include "base/paths.h"
#include "exchange/template_file.h"
#include "exchange/ui/html_print.h"
#include "exchange/ui/template_editor_dialog.h"
#include "platform/special_folders.h"
#include "store/document.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <mutex>

namespace {
// The preview shows what the layout looks like; the first items of the list are enough for that,
// and a long list would make every click in the template list wait.
constexpr int kPreviewItems = 30;
// Only the shown text of the built-in entry; its stored title is empty, and that empty title is
// what SelectedTemplate reports for it.
const QString kBuiltInLayoutEntry = QStringLiteral("(built-in layout, no template)");

// Gives export.html in the user's Documents folder, or in the home folder when that folder's path
// comes back empty.
QString DefaultTarget() {
    QString folder = OrgSpecialFolderPath(EOrgSpecialFolder::Documents);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return OrgPathJoin(folder, QStringLiteral("export.html"));
}

QString ReadUtf8(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty string, which leaves the preview blank.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused helper button does not become the default, so Return keeps
    // going to Generate.
    button->setAutoDefault(false);
    return button;
}
} // namespace

COrgHtmlExportDialog::COrgHtmlExportDialog(const QStringList& shownGuids, const QStringList& selectedGuids,
                                           std::optional<std::vector<COrgDateTime>> calendarDays,
                                           const COrgTemplateStore& store, QWidget* parent)
    : QDialog(parent), m_shown(shownGuids), m_selected(selectedGuids),
      m_calendarDays(std::move(calendarDays)), m_store(store) {
    setWindowTitle(kOrgHtmlExportCaption);
    auto* layout = new QVBoxLayout(this);

    m_all = new QRadioButton(kOrgHtmlExportAllText, this);
    m_all->setObjectName(QStringLiteral("exportAll"));
    m_selectedOnly = new QRadioButton(kOrgHtmlExportSelectedText, this);
    m_selectedOnly->setObjectName(QStringLiteral("exportSelected"));
    auto* which = new QButtonGroup(this);
    which->addButton(m_all);
    which->addButton(m_selectedOnly);
    // The button group makes the two choices exclusive, and the whole list starts chosen.
    m_all->setChecked(true);
    layout->addWidget(m_all);
    layout->addWidget(m_selectedOnly);

    auto* templatesBox = new QGridLayout;
    templatesBox->addWidget(new QLabel(kOrgHtmlTemplateListText, this), 0, 0);
    templatesBox->addWidget(new QLabel(kOrgHtmlPreviewText, this), 0, 1);
    m_templates = new QListWidget(this);
    m_templates->setObjectName(QStringLiteral("templates"));
    m_templates->setSelectionMode(QAbstractItemView::SingleSelection);
    templatesBox->addWidget(m_templates, 1, 0);
    m_preview = new QTextBrowser(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // Links in the preview are not followed, so clicking one does not replace the generated page.
    m_preview->setOpenLinks(false);
    m_preview->setMinimumSize(380, 260);
    templatesBox->addWidget(m_preview, 1, 1);
    templatesBox->setColumnStretch(0, 2);
    templatesBox->setColumnStretch(1, 3);
    templatesBox->setRowStretch(1, 1);
    layout->addLayout(templatesBox, 1);

    auto* templateButtons = new QHBoxLayout;
    QPushButton* edit = MakeButton(kOrgHtmlEditTemplateText, "editTemplate", this);
    QPushButton* browse = MakeButton(kOrgHtmlBrowseTemplatesText, "browseTemplates", this);
    QPushButton* create = MakeButton(kOrgHtmlNewTemplateText, "newTemplate", this);
    templateButtons->addWidget(edit);
    templateButtons->addWidget(browse);
    templateButtons->addWidget(create);
    templateButtons->addStretch(1);
    layout->addLayout(templateButtons);

    auto* targetRow = new QHBoxLayout;
    m_target = new QLineEdit(DefaultTarget(), this);
    m_target->setObjectName(QStringLiteral("target"));
    QPushButton* choose = MakeButton(kOrgHtmlTargetText, "chooseTarget", this);
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(choose);
    layout->addLayout(targetRow);

    auto* afterBox = new QGroupBox(this);
    auto* afterLayout = new QVBoxLayout(afterBox);
    m_open = new QRadioButton(kOrgHtmlOpenAfterText, afterBox);
    m_open->setObjectName(QStringLiteral("afterOpen"));
    m_print = new QRadioButton(kOrgHtmlPrintAfterText, afterBox);
    m_print->setObjectName(QStringLiteral("afterPrint"));
    m_nothing = new QRadioButton(kOrgHtmlNothingAfterText, afterBox);
    m_nothing->setObjectName(QStringLiteral("afterNothing"));
    m_open->setChecked(true);
    afterLayout->addWidget(m_open);
    afterLayout->addWidget(m_print);
    afterLayout->addWidget(m_nothing);
    layout->addWidget(afterBox);

    auto* buttons = new QDialogButtonBox(this);
    // Generate is connected directly, and the box's accepted signal is left unconnected, so the
    // dialog closes only when Generate calls accept after a written file.
    QPushButton* generate = buttons->addButton(kOrgHtmlGenerateText, QDialogButtonBox::AcceptRole);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setDefault(true);
    // Close has the reject role and so reaches reject through the rejected connection below.
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);

    connect(generate, &QPushButton::clicked, this, &COrgHtmlExportDialog::Generate);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &COrgHtmlExportDialog::EditSelectedTemplate);
    connect(browse, &QPushButton::clicked, this, &COrgHtmlExportDialog::BrowseTemplates);
    connect(create, &QPushButton::clicked, this, &COrgHtmlExportDialog::CreateTemplate);
    connect(choose, &QPushButton::clicked, this, &COrgHtmlExportDialog::ChooseTarget);
    // toggled fires both when the selection button is checked and when it is unchecked, so this
    // one connection covers switching either way between the whole list and the selection.
    connect(m_templates, &QListWidget::currentRowChanged, this, &COrgHtmlExportDialog::RefreshPreview);
    connect(m_selectedOnly, &QRadioButton::toggled, this, &COrgHtmlExportDialog::RefreshPreview);

    // An empty select leaves row 0, the built-in layout, current.
    FillTemplates(QString());
    if (m_calendarDays) {
        // The calendar's table of days has a layout of its own.
        m_templates->setEnabled(false);
        edit->setEnabled(false);
    }
    // The first preview has to be drawn here, because FillTemplates blocked currentRowChanged
    // while it set the row.
    RefreshPreview();
    resize(860, 640);
}

void COrgHtmlExportDialog::FillTemplates(const QString& select) {
    // Blocking signals keeps the clear and each refill step from calling RefreshPreview halfway
    // through the rebuild.
    const QSignalBlocker blocker(m_templates);
    m_templates->clear();
    auto* builtIn = new QListWidgetItem(kBuiltInLayoutEntry, m_templates);
    QFont font = builtIn->font();
    font.setItalic(true);
    builtIn->setFont(font);
    // The empty title marks the built-in layout; SelectedTemplate and Request treat an empty title
    // as no template.
    builtIn->setData(Qt::UserRole, QString());
    int current = 0;
    for (const QString& title : m_store.Titles()) {
        auto* item = new QListWidgetItem(title, m_templates);
        item->setData(Qt::UserRole, title);
        // The match is case-insensitive, and count - 1 is the row just appended, counting the
        // built-in entry at row 0. For example, the second store title sits at row 2. When nothing
        // matches, row 0 stays current.
        if (!select.isEmpty() && title.compare(select, Qt::CaseInsensitive) == 0)
            current = m_templates->count() - 1;
    }
    m_templates->setCurrentRow(current);
}

QString COrgHtmlExportDialog::SelectedTemplate() const {
    const QListWidgetItem* item = m_templates->currentItem();
    // A current item that is not selected, for instance after the user deselects it, counts as the
    // built-in layout.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

void COrgHtmlExportDialog::SelectTemplate(const QString& title) {
    // Looks rows up by their stored title, case-insensitively; a title that is not listed leaves
    // the current row as it is.
    for (int row = 0; row < m_templates->count(); ++row) {
        if (m_templates->item(row)->data(Qt::UserRole).toString().compare(title, Qt::CaseInsensitive) == 0) {
            m_templates->setCurrentRow(row);
            return;
        }
    }
}

SOrgHtmlExportRequest COrgHtmlExportDialog::Request() const {
    SOrgHtmlExportRequest request;
    request.shownGuids = m_shown;
    request.selectedGuids = m_selected;
    request.selectedOnly = m_selectedOnly->isChecked();
    const QString title = SelectedTemplate();
    // With calendar days, or with the built-in layout, templatePath stays empty, so the export
    // uses the calendar table or the built-in page.
    if (!m_calendarDays && !title.isEmpty())
        request.templatePath = m_store.TemplateFolder(title);
    request.calendarDays = m_calendarDays;
    // Trimmed, so spaces around a typed path do not become part of the file name.
    request.targetPath = m_target->text().trimmed();
    // Print is tested first, then Nothing, and Open is the fallback. The three buttons share one
    // group box, and Open starts checked.
    request.after = m_print->isChecked()     ? EOrgHtmlAfterExport::Print
                    : m_nothing->isChecked() ? EOrgHtmlAfterExport::Nothing
                                             : EOrgHtmlAfterExport::Open;
    return request;
}

void COrgHtmlExportDialog::RefreshPreview() {
    const SOrgHtmlExportRequest request = Request();
    // The preview takes the same item choice as the export.
    QStringList guids = request.selectedOnly ? m_selected : m_shown;
    // Outside the calendar, the list is cut to the first kPreviewItems: 100 shown items preview as
    // 30. Calendar days are previewed in full.
    if (!m_calendarDays)
        guids = guids.mid(0, kPreviewItems);
    QString html;
    QString base;
    // A template preview is rendered to a file by OrgHtmlTemplatePreview and read back; an empty
    // path leaves the page blank.
    if (!request.templatePath.isEmpty()) {
        const QString path = OrgHtmlTemplatePreview(request.templatePath, guids);
        if (!path.isEmpty())
            html = ReadUtf8(path);
        // Pictures and style sheets of a template sit beside its file.
        base = request.templatePath;
    } else if (!m_calendarDays || !m_calendarDays->empty()) {
        // The built-in or calendar layout is generated in memory. Calendar days that are present
        // but empty skip this branch, which leaves the preview blank.
        COrgDocument* doc = OrgGetCurDoc();
        // The lock is held while items are collected and the page is built, because the collected
        // items are pointers into the document.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        if (const std::optional<QString> page = OrgHtmlGenerate(request, OrgHtmlCollectItems(guids, doc)))
            html = *page;
    }
    // The trailing slash makes relative references resolve inside the template folder rather than
    // next to it; an empty base clears a base left by an earlier preview.
    m_preview->document()->setBaseUrl(base.isEmpty() ? QUrl()
                                                     : QUrl::fromLocalFile(QDir(base).absolutePath() + '/'));
    m_preview->setHtml(html);
}

void COrgHtmlExportDialog::ChooseTarget() {
    // A cancelled or empty choice keeps the typed path.
    if (const std::optional<QString> chosen = OrgChooseHtmlTarget(m_target->text());
        chosen && !chosen->isEmpty())
        m_target->setText(*chosen);
}

void COrgHtmlExportDialog::Generate() {
    // An empty target asks for a file first; if it is still empty, the choice was abandoned and
    // the dialog stays open.
    if (m_target->text().trimmed().isEmpty()) {
        ChooseTarget();
        if (m_target->text().trimmed().isEmpty())
            return;
    }
    const SOrgHtmlExportRequest request = Request();
    // After a failed export the dialog stays open for another try.
    if (!OrgHtmlExport(request))
        return;
    // Printing reads back the written file and uses m_printer when one was set, otherwise the
    // print dialog. Its result is not checked, so the dialog closes even when printing is
    // cancelled.
    if (request.after == EOrgHtmlAfterExport::Print)
        OrgPrintHtmlFile(this, request.targetPath, m_printer);
    accept();
}

void COrgHtmlExportDialog::OpenEditor(const QString& templateFile) {
    // The editor is parented to this dialog and deleted when it closes. open() shows it
    // window-modal without blocking, so this method returns at once.
    auto* editor = new COrgTemplateEditorDialog(templateFile, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted editor, which has saved its file, redraws the preview; cancelling leaves
    // the preview as it was.
    connect(editor, &QDialog::accepted, this, &COrgHtmlExportDialog::RefreshPreview);
    editor->open();
}

void COrgHtmlExportDialog::EditSelectedTemplate() {
    // Nothing opens when the store gives no file for the selected title.
    if (const std::optional<QString> file = m_store.TemplateFileForEditing(SelectedTemplate()))
        OpenEditor(*file);
}

void COrgHtmlExportDialog::BrowseTemplates() {
    m_store.Browse();
}

void COrgHtmlExportDialog::CreateTemplate() {
    // When the store returns no title, the list and preview are left untouched.
    const std::optional<QString> title = m_store.CreateNew();
    if (!title)
        return;
    // The refill selects the new title; the explicit refresh is needed because FillTemplates
    // blocks currentRowChanged.
    FillTemplates(*title);
    RefreshPreview();
    if (const std::optional<QString> file = m_store.TemplateFileForEditing(*title))
        OpenEditor(*file);
}

bool OrgShowHtmlExportDialog(QWidget* parent, const QStringList& shownGuids, const QStringList& selectedGuids,
                             std::optional<std::vector<COrgDateTime>> calendarDays) {
    // Runs over the store's default templates; exec blocks until Generate accepts or the user
    // closes the dialog.
    COrgHtmlExportDialog dialog(shownGuids, selectedGuids, std::move(calendarDays),
                                COrgTemplateStore::Default(), parent);
    return dialog.exec() == QDialog::Accepted;
}
