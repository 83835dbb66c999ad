#pragma once
// The "General Export tool": which items go out (the whole list or its selection), through which
// template (with a preview), into which HTML file, and what happens to the file afterwards; with
// the commands that edit, browse and create templates.

#include "base/date_time.h"
#include "exchange/html_export.h"
#include "exchange/template_store.h"

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextBrowser;

class COrgHtmlExportDialog : public QDialog {
    Q_OBJECT
public:
    // shownGuids and selectedGuids come from the current list; calendarDays is set when the tool
    // is opened from the calendar panel (its table of days replaces the templates).
    COrgHtmlExportDialog(const QStringList& shownGuids, const QStringList& selectedGuids,
                         std::optional<std::vector<COrgDateTime>> calendarDays,
                         const COrgTemplateStore& store, QWidget* parent = nullptr);

    QListWidget* TemplateList() const { return m_templates; }
    QTextBrowser* Preview() const { return m_preview; }
    QLineEdit* TargetEdit() const { return m_target; }
    // The title of the selected template; empty for the built-in layout.
    QString SelectedTemplate() const;
    void SelectTemplate(const QString& title);
    // The request the current choices make.
    SOrgHtmlExportRequest Request() const;
    // Prints to this printer without asking for one (scripted runs); null: the print dialog asks.
    void SetPrinter(QPrinter* printer) { m_printer = printer; }

    // "Generate the file": exports, prints when asked, and closes after a written file.
    void Generate();
    // "Edit selected template (advanced)": the editor, opened without waiting for it.
    void EditSelectedTemplate();
    void BrowseTemplates();
    // "Create your own template (advanced)": a new template, selected and opened in the editor.
    void CreateTemplate();
    void ChooseTarget();
    void RefreshPreview();

private:
    void FillTemplates(const QString& select);
    void OpenEditor(const QString& templateFile);

    QStringList m_shown;
    QStringList m_selected;
    std::optional<std::vector<COrgDateTime>> m_calendarDays;
    COrgTemplateStore m_store;
    QPrinter* m_printer = nullptr;

    QRadioButton* m_all = nullptr;
    QRadioButton* m_selectedOnly = nullptr;
    QListWidget* m_templates = nullptr;
    QTextBrowser* m_preview = nullptr;
    QLineEdit* m_target = nullptr;
    QRadioButton* m_open = nullptr;
    QRadioButton* m_print = nullptr;
    QRadioButton* m_nothing = nullptr;
};

// Runs the tool modally over the installation's templates; true when a file was generated.
bool OrgShowHtmlExportDialog(QWidget* parent, const QStringList& shownGuids, const QStringList& selectedGuids,
                             std::optional<std::vector<COrgDateTime>> calendarDays = std::nullopt);
