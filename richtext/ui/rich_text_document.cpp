/*
 * Converts between the rich-text model (paragraphs of runs, each run with a character format) and
 * a QTextDocument in both directions, plus two shorthands that pass through RTF. Helpers map
 * alignments and character formats each way. OrgRichDocumentToTextDocument builds one block per
 * paragraph with a cursor, and OrgRichDocumentFromTextDocument walks blocks and their fragments
 * back into paragraphs. On the way back, a font family equal to the document default is left
 * unnamed.
 */
#include "richtext/ui/rich_text_document.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

// Left falls out of the switch to the shared AlignLeft return.
Qt::Alignment ToQtAlignment(EOrgRichAlign align) {
    switch (align) {
    case EOrgRichAlign::Center:
        return Qt::AlignHCenter;
    case EOrgRichAlign::Right:
        return Qt::AlignRight;
    case EOrgRichAlign::Justify:
        return Qt::AlignJustify;
    case EOrgRichAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The bits are tested in a fixed order, so a value with both center and right bits reads as
// Center. AlignLeft, AlignLeading or no horizontal bit at all read as Left.
EOrgRichAlign FromQtAlignment(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return EOrgRichAlign::Center;
    if (horizontal & Qt::AlignJustify)
        return EOrgRichAlign::Justify;
    // The control writes left to right: "trailing" is the right edge.
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return EOrgRichAlign::Right;
    return EOrgRichAlign::Left;
}

QTextCharFormat ToQtFormat(const COrgRichCharFormat& format) {
    QTextCharFormat qt;
    if (format.bold)
        qt.setFontWeight(QFont::Bold);
    if (format.italic)
        qt.setFontItalic(true);
    if (format.underline)
        qt.setFontUnderline(true);
    if (format.strike)
        qt.setFontStrikeOut(true);
    if (!format.font.isEmpty())
        qt.setFontFamilies(QStringList{format.font});
    if (format.halfPoints > 0)
        qt.setFontPointSize(format.halfPoints / 2.0);
    if (format.hasColor)
        qt.setForeground(QColor::fromRgb(format.color));
    return qt;
}

// A format may name its font as a list under FontFamilies or as one name under FontFamily. The
// first entry of the list wins, and a format with neither gives an empty string.
QString FamilyOf(const QTextCharFormat& qt) {
    if (qt.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = qt.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty())
            return families.front();
    }
    if (qt.hasProperty(QTextFormat::FontFamily))
        return qt.property(QTextFormat::FontFamily).toString();
    return QString();
}

// The size is rounded to the nearest half point, so 10.3 points is 20.6 half-points, stored as 21.
// The colour is kept only when a foreground brush with a style is set, and is masked to its low 24
// bits, which drops the alpha.
COrgRichCharFormat FromQtFormat(const QTextCharFormat& qt, const QString& defaultFamily) {
    COrgRichCharFormat format;
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.underline = qt.fontUnderline();
    format.strike = qt.fontStrikeOut();
    format.font = FamilyOf(qt);
    if (format.font == defaultFamily)
        format.font.clear();
    if (qt.hasProperty(QTextFormat::FontPointSize) && qt.fontPointSize() > 0)
        format.halfPoints = static_cast<int>(std::lround(qt.fontPointSize() * 2));
    if (qt.hasProperty(QTextFormat::ForegroundBrush) && qt.foreground().style() != Qt::NoBrush) {
        format.hasColor = true;
        format.color = qt.foreground().color().rgb() & 0xFFFFFFu;
    }
    return format;
}

} // namespace

// Undo is switched off while the document is rebuilt, so the load is not an undoable step and the
// earlier history is dropped. The previous setting is restored at the end.
void OrgRichDocumentToTextDocument(const COrgRichDocument& rich, QTextDocument* document) {
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    // An empty default font name keeps the document's current font.
    if (!rich.defaultFont.isEmpty()) {
        QFont font = document->defaultFont();
        font.setFamilies(QStringList{rich.defaultFont});
        document->setDefaultFont(font);
    }
    QTextCursor cursor(document);
    bool first = true;
    for (const COrgRichParagraph& paragraph : rich.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToQtAlignment(paragraph.align));
        const QTextCharFormat start =
            paragraph.runs.empty() ? QTextCharFormat() : ToQtFormat(paragraph.runs.front().format);
        // An empty document already has one block, so the first paragraph reuses it through
        // setBlockFormat. Each later paragraph starts a new block whose own character format is
        // its first run's, or an empty format for a paragraph without runs.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, start);
        first = false;
        for (const COrgRichRun& run : paragraph.runs)
            cursor.insertText(run.text, ToQtFormat(run.format));
    }
    document->setUndoRedoEnabled(undo);
    // Marked unmodified so that a freshly loaded note does not count as changed.
    document->setModified(false);
}

COrgRichDocument OrgRichDocumentFromTextDocument(const QTextDocument& document) {
    COrgRichDocument rich;
    const QFont defaultFont = document.defaultFont();
    rich.defaultFont = defaultFont.family();
    // A font sized in pixels reports a point size of -1, so the size falls back to 24 half-points
    // (12 points).
    rich.defaultHalfPoints =
        defaultFont.pointSizeF() > 0 ? static_cast<int>(std::lround(defaultFont.pointSizeF() * 2)) : 24;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        COrgRichParagraph paragraph;
        paragraph.align = FromQtAlignment(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Block iteration yields only the text inside the block; the separator between blocks
            // is no fragment, so paragraphs carry no line break of their own.
            if (fragment.isValid())
                paragraph.Append(fragment.text(), FromQtFormat(fragment.charFormat(), rich.defaultFont));
        }
        rich.paragraphs.push_back(std::move(paragraph));
    }
    return rich;
}

void OrgLoadBodyIntoTextDocument(const QByteArray& body, QTextDocument* document) {
    OrgRichDocumentToTextDocument(OrgRtfToRichDocument(body), document);
}

QByteArray OrgTextDocumentToRtf(const QTextDocument& document) {
    return OrgRichDocumentToRtf(OrgRichDocumentFromTextDocument(document));
}
