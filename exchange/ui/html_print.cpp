/*
 * Prints HTML through a QTextDocument, either to a given printer or to one picked in the print
 * dialog. The file variant and the items variant both end in OrgPrintHtml: one after reading a
 * UTF-8 file, the other after building the built-in page from the current document's items.
 */
#include "exchange/ui/html_print.h"

#include "exchange/html_export.h"
#include "exchange/html_page.h"
#include "platform/desktop.h"
#include "store/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <mutex>

bool OrgPrintHtml(QWidget* parent, const QString& html, const QString& baseFolder, QPrinter* printer) {
    QTextDocument document;
    // The trailing slash makes relative image and style references resolve inside baseFolder. The
    // base is set before setHtml so that the page loads its resources against it.
    if (!baseFolder.isEmpty())
        document.setBaseUrl(QUrl::fromLocalFile(QDir(baseFolder).absolutePath() + QLatin1Char('/')));
    document.setHtml(html);
    if (printer) {
        document.print(printer);
        return true;
    }
    // This high-resolution printer exists only when the caller passed none, and it lives for this
    // call only.
    QPrinter chosen(QPrinter::HighResolution);
    QPrintDialog dialog(&chosen, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    document.print(&chosen);
    return true;
}

bool OrgPrintHtmlFile(QWidget* parent, const QString& path, QPrinter* printer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    return OrgPrintHtml(parent, html, QFileInfo(path).absolutePath(), printer);
}

bool OrgPrintItems(QWidget* parent, const QStringList& guids, QPrinter* printer) {
    QString html;
    {
        COrgDocument* doc = OrgGetCurDoc();
        // The lock covers only collecting items and building the page, and it is released before
        // printing, so the document is not held while the print dialog waits for the user.
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        const std::vector<const COrgItem*> items = OrgHtmlCollectItems(guids, doc);
        if (items.empty()) {
            OrgDesktop().Beep();
            return false;
        }
        html = OrgHtmlBuiltInPage(items);
    }
    return OrgPrintHtml(parent, html, QString(), printer);
}
