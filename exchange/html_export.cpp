/*
 * Turns list items into an HTML page and writes it. The GUIDs are resolved to items under the
 * document lock, and one layout is picked: the calendar table, the built-in page or a loaded
 * template. The page is made while the lock is held, and the UTF-8 file is written only after the
 * lock is released. The preview path runs the same steps into a fixed file in the temporary folder
 * and shows no messages.
 */
#include "exchange/html_export.h"

#include "base/paths.h"
#include "base/safe_file.h"
#include "base/trace.h"
#include "exchange/html_page.h"
#include "exchange/template_expand.h"
#include "exchange/template_file.h"
#include "platform/desktop.h"
#include "store/document.h"

#include <QDir>
#include <mutex>

namespace {
bool WriteUtf8(const QString& path, const QString& text) {
    if (path.isEmpty())
        return false;
    return OrgWriteFileSafely(path, text.toUtf8());
}
} // namespace

// May be called with the lock already held, as both OrgHtmlExport and OrgHtmlTemplatePreview do;
// the recursive mutex allows the second lock.
std::vector<const COrgItem*> OrgHtmlCollectItems(const QStringList& guids, COrgDocument* doc) {
    std::vector<const COrgItem*> items;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return items;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    items.reserve(static_cast<size_t>(guids.size()));
    for (const QString& guid : guids) {
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            items.push_back(item);
    }
    return items;
}

std::optional<QString> OrgHtmlGenerate(const SOrgHtmlExportRequest& request,
                                       const std::vector<const COrgItem*>& items) {
    // A calendar request ignores the template path entirely; an empty template path selects the
    // built-in page.
    if (request.calendarDays) {
        if (request.calendarDays->empty()) {
            OrgDesktop().MessageBox(kOrgHtmlNoCalendarDates);
            return std::nullopt;
        }
        return OrgHtmlCalendarPage(*request.calendarDays, items);
    }
    if (request.templatePath.isEmpty())
        return OrgHtmlBuiltInPage(items);
    COrgExportTemplate tmpl;
    if (!tmpl.Load(request.templatePath)) {
        OrgDesktop().MessageBox(kOrgHtmlTemplateLoadFailed);
        return std::nullopt;
    }
    return OrgGenerateFromTemplate(tmpl, items);
}

bool OrgHtmlExport(const SOrgHtmlExportRequest& request, COrgDocument* doc) {
    // Checked before anything is locked, so the calendar message is shown ahead of any item
    // lookup.
    if (request.calendarDays && request.calendarDays->empty()) {
        OrgDesktop().MessageBox(kOrgHtmlNoCalendarDates);
        return false;
    }
    doc = OrgDocOrCurrent(doc);
    QString text;
    {
        // The items are read while the page is made: nothing may change them in between.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const std::vector<const COrgItem*> items =
            OrgHtmlCollectItems(request.selectedOnly ? request.selectedGuids : request.shownGuids, doc);
        if (items.empty()) {
            OrgDesktop().MessageBox(kOrgHtmlNothingToExport);
            return false;
        }
        const std::optional<QString> generated = OrgHtmlGenerate(request, items);
        if (!generated)
            return false;
        text = *generated;
    }
    // The file is written outside the lock, from the finished text.
    if (!OrgWriteHtmlFile(request.targetPath, text))
        return false;
    // Print is left to the caller, which gets true once the file is written.
    if (request.after == EOrgHtmlAfterExport::Open)
        OrgDesktop().OpenUrl(request.targetPath);
    return true;
}

bool OrgWriteHtmlFile(const QString& path, const QString& text) {
    if (WriteUtf8(path, text))
        return true;
    OrgTrace(QStringLiteral("OrgWriteHtmlFile: cannot write ") + path);
    OrgDesktop().MessageBox(kOrgHtmlCreateFailedPrefix + path);
    return false;
}

QString OrgHtmlPreviewPath() {
    return OrgPathJoin(QDir::tempPath(), kOrgHtmlPreviewFileName);
}

QString OrgHtmlTemplatePreview(const QString& templatePath, const QStringList& guids, COrgDocument* doc) {
    COrgExportTemplate tmpl;
    if (!tmpl.Load(templatePath))
        return QString();
    doc = OrgDocOrCurrent(doc);
    QString text;
    {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        // The lock spans both collecting and generating, so the item pointers cannot be
        // invalidated in between.
        text = OrgGenerateFromTemplate(tmpl, OrgHtmlCollectItems(guids, doc));
    }
    const QString path = OrgHtmlPreviewPath();
    // Returns an empty path with no message when writing fails, unlike OrgWriteHtmlFile.
    return WriteUtf8(path, text) ? path : QString();
}

std::optional<QString> OrgChooseHtmlTarget(const QString& startPath) {
    return OrgDesktop().ChooseSaveFile(kOrgHtmlTargetChooserTitle, kOrgHtmlTargetChooserFilter, startPath);
}
