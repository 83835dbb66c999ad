#pragma once
// The general export tool without its window: which items go out, through which layout (a
// template, the built-in one, or the calendar's table of days), into which file, and what
// happens to the file afterwards. The dialog shows the choices and calls these.

#include "base/date_time.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class COrgDocument;
class COrgItem;

// The dialogs' texts.
inline const QString kOrgHtmlExportCaption = QStringLiteral("General Export tool");
inline const QString kOrgHtmlExportAllText = QStringLiteral("Export all items visible in the list window");
inline const QString kOrgHtmlExportSelectedText =
    QStringLiteral("Export only items selected in the list window");
inline const QString kOrgHtmlTemplateListText =
    QStringLiteral("List of all available templates, click to see a preview");
inline const QString kOrgHtmlPreviewText = QStringLiteral("Selected template preview");
inline const QString kOrgHtmlTargetText = QStringLiteral("Choose another location of file to be generated");
inline const QString kOrgHtmlOpenAfterText = QStringLiteral("Open the file after generating it");
inline const QString kOrgHtmlPrintAfterText = QStringLiteral("Print the file after generating it");
inline const QString kOrgHtmlNothingAfterText =
    QStringLiteral("Do nothing - just generate the file to the above location");
inline const QString kOrgHtmlGenerateText = QStringLiteral("Generate the file");
inline const QString kOrgHtmlEditTemplateText = QStringLiteral("Edit selected template (advanced)");
inline const QString kOrgHtmlBrowseTemplatesText = QStringLiteral("Browse the templates folder");
inline const QString kOrgHtmlNewTemplateText = QStringLiteral("Create your own template (advanced)");
inline const QString kOrgTemplateEditorCaption = QStringLiteral("Exporting: template editor");

inline const QString kOrgHtmlNothingToExport = QStringLiteral("nothing to export");
inline const QString kOrgHtmlTemplateLoadFailed = QStringLiteral("Failed loading template.");
inline const QString kOrgHtmlCreateFailedPrefix = QStringLiteral("failed creating file:");
inline const QString kOrgHtmlNoCalendarDates = QStringLiteral("no dates available at calendar module");
inline const QString kOrgHtmlTargetChooserTitle = QStringLiteral("Export to file");
inline const QString kOrgHtmlTargetChooserFilter = QStringLiteral("HTML files|*.html|All Files|*.*||");
inline const QString kOrgHtmlPreviewFileName = QStringLiteral("org_temp_generated.html");

enum class EOrgHtmlAfterExport {
    Open,   // "Open the file after generating it"
    Print,  // "Print the file after generating it": the dialog prints the written file
    Nothing // "Do nothing - just generate the file to the above location"
};

struct SOrgHtmlExportRequest {
    QStringList shownGuids;    // the items the list shows, in list order
    QStringList selectedGuids; // the selected ones, in list order
    bool selectedOnly = false; // "Export only items selected in the list window"
    QString templatePath;      // a template folder or file; empty for the built-in layout
    // Set when the tool was opened from the calendar panel: the days it shows (empty when it
    // has none), laid out as a table of days with their tasks instead of a template.
    std::optional<std::vector<COrgDateTime>> calendarDays;
    QString targetPath;
    EOrgHtmlAfterExport after = EOrgHtmlAfterExport::Open;
};

// The items of GUIDs in that order, under the document lock; GUIDs that no longer resolve are
// skipped. The pointers stay valid while the caller keeps the database unchanged.
std::vector<const COrgItem*> OrgHtmlCollectItems(const QStringList& guids, COrgDocument* doc = nullptr);

// The page text of a request's layout for items; none, with the message shown, when the
// template does not load or the calendar has no days.
std::optional<QString> OrgHtmlGenerate(const SOrgHtmlExportRequest& request,
                                       const std::vector<const COrgItem*>& items);

// "Generate the file": collects the items, generates, writes the target and opens it when asked.
// True when the file was written (the dialog then prints it when Print was chosen). Every
// failure shows its message: "nothing to export", "Failed loading template.",
// "no dates available at calendar module", "failed creating file:" + path.
bool OrgHtmlExport(const SOrgHtmlExportRequest& request, COrgDocument* doc = nullptr);

// Writes a page as UTF-8 without a byte-order mark, through a temporary file renamed over the
// target; shows "failed creating file:" + path and returns false when that fails.
bool OrgWriteHtmlFile(const QString& path, const QString& text);

// The preview of a template ("org_temp_generated.html" in the temporary folder) for the items:
// the path written, or empty when the template does not load or the file cannot be written.
// Quiet: a preview that cannot be made just shows nothing.
QString OrgHtmlTemplatePreview(const QString& templatePath, const QStringList& guids,
                               COrgDocument* doc = nullptr);
QString OrgHtmlPreviewPath();

// The save chooser of the target file.
std::optional<QString> OrgChooseHtmlTarget(const QString& startPath = QString());
