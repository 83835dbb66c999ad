#include "richtext/ui/rich_edit_ctrl.h"

#include "platform/desktop.h"
#include "richtext/note_links.h"
#include "richtext/ui/rich_text_document.h"

#include <QMouseEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// Past this size a note's links are not drawn, only opened: finding them in every paragraph of a
// note of many megabytes would keep the editor from opening for seconds.
constexpr int kDrawLinksUpToCharacters = 1 << 20;

// Draws the addresses found in the text as links. Only the layout shows it: the document's own
// formats, and so the note as it is saved, stay as the user wrote them.
class CLinkHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override {
        if (document()->characterCount() > kDrawLinksUpToCharacters)
            return;
        QTextCharFormat link;
        link.setForeground(QColor(0, 0, 238));
        link.setFontUnderline(true);
        for (const SOrgNoteLink& found : OrgFindNoteLinks(text))
            setFormat(found.start, found.length, link);
    }
};
} // namespace

COrgRichEditCtrl::COrgRichEditCtrl(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    m_links = new CLinkHighlighter(document());
    viewport()->setMouseTracking(true);
}

void COrgRichEditCtrl::LoadBody(const QByteArray& body) {
    QTextDocument* document = this->document();
    // A body's default font must not stay for the next, plain one.
    document->setDefaultFont(font());
    OrgLoadBodyIntoTextDocument(body, document);
    moveCursor(QTextCursor::Start);
}

QString COrgRichEditCtrl::LinkAt(const QPoint& point) const {
    const QString anchor = anchorAt(point);
    if (!anchor.isEmpty())
        return anchor;
    const QTextCursor cursor = cursorForPosition(point);
    const QTextBlock block = cursor.block();
    // The position beside the click: a click on a link's last half character still counts.
    const QRect caret = cursorRect(cursor);
    int position = cursor.position() - block.position();
    if (point.x() < caret.x() && position > 0)
        --position;
    const SOrgNoteLink link = OrgNoteLinkAt(block.text(), position);
    return link.length > 0 ? block.text().mid(link.start, link.length) : QString();
}

bool COrgRichEditCtrl::OpenLink(const QString& linkText) {
    const QString target = OrgNoteLinkTarget(linkText);
    if (target.isEmpty())
        return false;
    emit LinkOpened(target);
    return OrgDesktop().OpenUrl(target);
}

void COrgRichEditCtrl::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void COrgRichEditCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    // A click, not the end of a selection drag.
    if (!m_pressed || event->button() != Qt::LeftButton || textCursor().hasSelection() ||
        (event->position().toPoint() - m_pressedAt).manhattanLength() > 3)
        return;
    m_pressed = false;
    const QString link = LinkAt(event->position().toPoint());
    if (!link.isEmpty())
        OpenLink(link);
}

void COrgRichEditCtrl::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                        : Qt::PointingHandCursor);
}
