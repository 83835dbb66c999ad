/*
 * Checks that an RTF note body loads into a QTextDocument with its text, character formats, fonts
 * and paragraph alignment intact, and that writing the document back to RTF keeps them. Each test
 * loads through OrgLoadBodyIntoTextDocument, may edit with QTextCursor, then writes with
 * OrgTextDocumentToRtf and inspects the result through a second load, OrgRtfToRichDocument's
 * paragraphs and runs, or OrgRtfToPlainText. The helpers let assertions name words instead of
 * offsets. A body without an RTF header is loaded as plain text.
 */
#include "richtext/rtf_plain_text.h"
#include "richtext/ui/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QByteArray kBody =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Tahoma;}{\f1\fswiss\fcharset0 Arial;}})"
    "\r\n"
    R"({\colortbl ;\red255\green0\blue0;})"
    "\r\n"
    R"(\viewkind4\uc1\pard\f0\fs16 Plain \b bold\b0  \i it\i0  \ul under\ulnone  \cf1 red\cf0\par)"
    "\r\n"
    R"(\pard\qc\f1\fs28 Big \u8364? \'e9\line next\tab tab\par)"
    "\r\n"
    R"(\pard\qr right\par)"
    "\r\n}\r\n";

// The format of the character at a position of the text.
QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    // QTextCursor needs a non-const document; this cursor only reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // charFormat() reports the character before the cursor, so stepping one past position reads
    // the character at it.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The text of each block, line breaks inside a block as U+2028.
QStringList BlockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// Index of the first occurrence, or -1. toPlainText() writes each block boundary and line
// separator as one newline, so indices match document positions.
int Find(const QTextDocument& document, const QString& text) {
    return static_cast<int>(document.toPlainText().indexOf(text));
}

TEST(RichTextTest, BodyLoadsWithItsFormatting) {
    QTextDocument document;
    OrgLoadBodyIntoTextDocument(kBody, &document);
    EXPECT_EQ(BlockTexts(document),
              QStringList({"Plain bold it under red", QString::fromUtf16(u"Big \u20AC \u00E9\u2028next\ttab"),
                           "right"}));
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_EQ(document.defaultFont().family(), QStringLiteral("Tahoma"));

    // Words are found by first occurrence, so none of these words may appear earlier inside
    // another word.
    EXPECT_EQ(FormatAt(document, Find(document, "Plain")).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(document, Find(document, "bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(document, Find(document, "it")).fontItalic());
    EXPECT_TRUE(FormatAt(document, Find(document, "under")).fontUnderline());
    EXPECT_EQ(FormatAt(document, Find(document, "red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(document, Find(document, "Plain")).fontPointSize(), 8.0);
    const QTextCharFormat big = FormatAt(document, Find(document, "Big"));
    EXPECT_EQ(big.fontPointSize(), 14.0);
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList({"Arial"}));

    // Only horizontal bits are compared, as alignment() can also hold vertical flags.
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST(RichTextTest, TextAndFormatsSurviveTwoRoundTrips) {
    QTextDocument first;
    OrgLoadBodyIntoTextDocument(kBody, &first);
    const QByteArray rtf = OrgTextDocumentToRtf(first);
    QTextDocument second;
    OrgLoadBodyIntoTextDocument(rtf, &second);

    // Load, write, load again: both documents must agree, and kBody parsed directly must give the
    // same paragraphs as the loaded document.
    EXPECT_EQ(BlockTexts(second), BlockTexts(first));
    EXPECT_EQ(OrgRichDocumentFromTextDocument(second), OrgRichDocumentFromTextDocument(first));
    EXPECT_EQ(OrgRichDocumentFromTextDocument(first).paragraphs, OrgRtfToRichDocument(kBody).paragraphs);
    // A body once written by us is written again byte for byte.
    EXPECT_EQ(OrgTextDocumentToRtf(second), rtf);
    EXPECT_EQ(OrgRtfToPlainText(rtf), OrgRtfToPlainText(kBody));
}

TEST(RichTextTest, FormattingAppliedInTheEditorIsSaved) {
    QTextDocument document;
    // The CRLF splits the body into the blocks "hello world" and "second"; positions 6 to 11
    // select "world".
    OrgLoadBodyIntoTextDocument(QByteArray("hello world\r\nsecond"), &document);
    QTextCursor cursor(&document);
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor(0, 0, 255));
    cursor.mergeCharFormat(format);
    // End lies in the "second" block, so the right alignment and the inserted text both land
    // there.
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.mergeBlockFormat(right);
    cursor.insertText(QString::fromUtf16(u" \u0119"));

    const COrgRichDocument saved = OrgRtfToRichDocument(OrgTextDocumentToRtf(document));
    ASSERT_EQ(saved.paragraphs.size(), 2u);
    const COrgRichParagraph& first = saved.paragraphs[0];
    // The bold blue word splits the first paragraph into two runs.
    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].text, QStringLiteral("hello "));
    EXPECT_FALSE(first.runs[0].format.bold);
    EXPECT_EQ(first.runs[1].text, QStringLiteral("world"));
    EXPECT_TRUE(first.runs[1].format.bold);
    EXPECT_TRUE(first.runs[1].format.hasColor);
    // QColor(0, 0, 255) comes back with blue in the lowest byte.
    EXPECT_EQ(first.runs[1].format.color, 0x0000FFu);
    EXPECT_EQ(saved.paragraphs[1].align, EOrgRichAlign::Right);
    EXPECT_EQ(saved.paragraphs[1].Text(), QString::fromUtf16(u"second \u0119"));
}

TEST(RichTextTest, PlainBodiesLoadAsPlainText) {
    QTextDocument document;
    // Braces, backslash and trailing CRLF stay literal; the trailing break leaves an empty last
    // block, seen as the final newline.
    OrgLoadBodyIntoTextDocument(QByteArray("line {one}\r\n\\two\r\n"), &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("line {one}\n\\two\n"));
    const QTextCharFormat format = FormatAt(document, 0);
    // Nothing was set on loaded plain text, so no weight or family property exists.
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontFamilies));
    // Saved as RTF, the braces and backslash are escaped and the text is the same.
    const QByteArray rtf = OrgTextDocumentToRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    EXPECT_EQ(OrgRtfToPlainText(rtf), QStringLiteral("line {one}\r\n\\two\r\n"));
}

TEST(RichTextTest, TextInTheDefaultFontNamesNoOtherFont) {
    QTextDocument document;
    OrgLoadBodyIntoTextDocument(kBody, &document);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(QTextCharFormat()); // what "Remove formatting" does
    const QByteArray rtf = OrgTextDocumentToRtf(document);
    // After clearing, only the default font f0 stays in the table, with no bold word or colour
    // table; the RTF is printed on failure.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("\\b"));
    EXPECT_FALSE(rtf.contains("\\colortbl"));
}

} // namespace
