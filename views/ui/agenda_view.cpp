#include "views/ui/agenda_view.h"

#include <QEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QColor ColorOf(const SOrgRgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The page's black text and blue links are meant for a light page: on a dark palette they take
// the palette's text and link colours, or they would all but vanish. The day headings keep theirs.
QColor ForegroundOf(const SOrgRgb& rgb, const QPalette& palette) {
    if (palette.color(QPalette::Base).lightness() < 128) {
        if (rgb == kOrgAgendaTextColor)
            return palette.color(QPalette::Text);
        if (rgb == kOrgAgendaLinkColor)
            return palette.color(QPalette::Link);
    }
    return ColorOf(rgb);
}
} // namespace

COrgAgendaRichEditCtrl::COrgAgendaRichEditCtrl(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool isNumber = false;
        const int index = url.fragment().toInt(&isNumber);
        if (!isNumber || index < 0 || index >= m_targets.size())
            return;
        m_view.ClickLink(m_targets[index],
                         [this](const SOrgCalendarAction& action) { emit ActionRequested(action); });
    });
}

void COrgAgendaRichEditCtrl::Rebuild() {
    m_view.Rebuild();
    Show(m_view.Document());
}

void COrgAgendaRichEditCtrl::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        Show(m_view.Document());
}

void COrgAgendaRichEditCtrl::Show(const COrgAgendaDocument& page) {
    const int scroll = verticalScrollBar()->value();
    document()->clear();
    m_targets.clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const SOrgAgendaRun& run : page.Runs()) {
        QTextCharFormat format;
        format.setFontWeight(run.format.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.format.italic);
        format.setFontUnderline(run.format.underline);
        format.setFontPointSize(run.format.height);
        format.setForeground(ForegroundOf(run.format.color, palette()));
        if (!run.link.isEmpty()) {
            format.setAnchor(true);
            // A target such as "org_item_add:2" is no valid address (a scheme cannot hold "_"),
            // so the page links to its own fragments and keeps the targets aside.
            format.setAnchorHref(QLatin1Char('#') + QString::number(m_targets.size()));
            m_targets << run.link;
        }
        QString text = run.text;
        text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        cursor.insertText(text, format);
    }
    cursor.endEditBlock();
    // The edit follows its caret, which the rebuild left at the end of the page.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(scroll);
}
