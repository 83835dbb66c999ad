#include "rich_describe.h"
#include "richtext/rtf_document.h"
#include "richtext/rtf_plain_text.h"

#include <QStringList>
#include <gtest/gtest.h>

// Readable failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct ReadCase {
    const char* name;
    QByteArray body;
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// As the Windows rich-edit control writes a short Polish note: bytes above 127 escaped in the
// Central European code page of the font, a colour table, the final paragraph mark.
const QByteArray kRichEditBody =
    R"({\rtf1\ansi\ansicpg1250\deff0\deflang1045{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1\fnil\fcharset0 Tahoma;}})"
    "\r\n"
    R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue0;})"
    "\r\n"
    R"({\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\f0\fs20 Za\'bf\'f3\'b3\'e6 g\'eal\u261?\par)"
    "\r\n"
    R"(\pard\qc\cf1\b Bold\b0\cf0  and \f1\cf2 green\par)"
    "\r\n}\r\n";

class RtfReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadTest, GivesTheParagraphsAndFormats) {
    EXPECT_EQ(OrgTestDescribe(OrgRtfToRichDocument(GetParam().body)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReadTest,
    ::testing::Values(
        ReadCase{"RichEditBody", kRichEditBody,
                 QString::fromUtf16(u"L|<20>Za\u017C\u00F3\u0142\u0107 g\u0119l\u0105\n"
                                    u"C|<b,20,#ff0000>Bold<20> and <Tahoma,20,#008000>green")},
        ReadCase{"TogglesEndWithZeroOrNone", R"({\rtf1 a\b b\i c\b0 d\i0\ul e\ulnone\strike f\strike0 g})",
                 "L|<>a<b>b<b,i>c<i>d<u>e<s>f<>g"},
        ReadCase{"UnderlineKindsAreUnderline", R"({\rtf1 \uldb a\ul0 b\ulwave c})", "L|<u>a<>b<u>c"},
        ReadCase{"GroupsRestoreTheFormat", R"({\rtf1 a{\b b{\i c}d}e})", "L|<>a<b>b<b,i>c<b>d<>e"},
        ReadCase{"PlainResetsFontSizeAndColour",
                 R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier;}}{\colortbl;\red1\green2\blue3;})"
                 R"(\f1\fs40\cf1\b x\plain y})",
                 "L|<b,Courier,40,#010203>x<>y"},
        ReadCase{"AlignmentBelongsToTheParagraphItEnds",
                 R"({\rtf1\pard\qc one\par\qr two\par\pard three\par\qj four\par})",
                 "C|<>one\nR|<>two\nL|<>three\nJ|<>four"},
        ReadCase{"AlignmentInAGroupEndsWithIt", R"({\rtf1{\qr a\par}b})", "R|<>a\nL|<>b"},
        ReadCase{"LastParagraphWithoutMarkKeepsItsAlignment", R"({\rtf1 a\par\qc b})", "L|<>a\nC|<>b"},
        ReadCase{"DefaultFontNamesNoFont",
                 R"({\rtf1\deff1{\fonttbl{\f0 Courier;}{\f1\fnil Tahoma;}}\f1 a\f0 b\f1 c})",
                 "L|<>a<Courier>b<>c"},
        ReadCase{"AutomaticColourIsNoColour",
                 R"({\rtf1{\colortbl;\red0\green0\blue255;;}\cf1 a\cf0 b\cf2 c\cf9 d})", "L|<#0000ff>a<>bcd"},
        ReadCase{"LineAndTabStayInTheParagraph", R"({\rtf1 a\tab b\line c\par d})",
                 QString::fromUtf16(u"L|<>a\tb\u2028c\nL|<>d")},
        ReadCase{"UnicodeSkipsItsFallback", R"({\rtf1 \u233?x\uc2\u8364\'80\'80y{\uc0\u-3913 z}\u1234 ?!w})",
                 QString::fromUtf16(u"L|<>\u00E9x\u20ACy\uF0B7z\u04D2w")},
        ReadCase{"HexInTheCodePageOfTheFont",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\'e9{\f1\'e9}})",
                 QString::fromUtf16(u"L|<>\u00E9<Arial Cyr>\u0439")},
        ReadCase{"EscapedMarkupIsText", R"({\rtf1 \{a\}\\b\~c})", QString::fromUtf16(u"L|<>{a}\\b\u00A0c")},
        ReadCase{
            "DestinationsHoldNoText",
            R"({\rtf1{\*\unknown x{\b y}}{\info{\title T}}{\pict\bin2 {}}A{\field{\*\fldinst X}{\fldrslt B}}})",
            "L|<>AB"},
        ReadCase{"FinalParagraphMarkMakesNoEmptyParagraph", R"({\rtf1 a\par\par}trailing)", "L|<>a\nL|"},
        ReadCase{"EmptyBodyIsOneEmptyParagraph", R"({\rtf1})", "L|"},
        ReadCase{"PlainBodyLinesBecomeParagraphs", "first\r\nsecond\nthird",
                 "L|<0>first\nL|<0>second\nL|<0>third"},
        ReadCase{"PlainBodyInTheWindowsCodePage", QByteArray("caf\xe9\0\0", 6),
                 QString::fromUtf16(u"L|<0>caf\u00E9")},
        ReadCase{"PlainEmptyBody", QByteArray(), "L|"}));

// The plain-text reader is what searches, previews and exports see: both readers must agree on
// the text of any body.
TEST(RtfDocumentTest, TextAgreesWithThePlainTextReader) {
    const QByteArray bodies[] = {
        kRichEditBody,
        R"({\rtf1 a\tab b\line c\row d\cell e\par f\~g\_h\-i\emdash\bullet})",
        R"({\rtf1{\fonttbl{\f0\fcharset238 A;}}\ansicpg1251 \'e9{\f0\'e9}\u-10179?\u-8704?})",
        R"({\rtf1 x{\*\ignored{\b y}}\uc3\u8364 abc\u8364{\b d}})",
        R"({\rtf1 a\par\par})",
        R"({\rtf1 a\
b})",
        "  {\\rtf1 lead}",
        R"({\rtf1 \u233)",
        "plain \xe9 text",
    };
    for (const QByteArray& body : bodies)
        EXPECT_EQ(OrgRtfToRichDocument(body).PlainText(), OrgRtfToPlainText(body)) << body.constData();
}

TEST(RtfDocumentTest, HostileBodiesEndWithoutHarm) {
    QByteArray deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "x";
    EXPECT_EQ(OrgRtfToRichDocument(deep).PlainText(), QString());
    for (const char* body : {"{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'4", "{\\rtf1 \\bin99999999 ab",
                             "{\\rtf1 \\u-99999999999 a", "{\\rtf1 \\fs-5 a\\cf-3 b\\f-1 c}"}) {
        const COrgRichDocument document = OrgRtfToRichDocument(body);
        EXPECT_FALSE(document.paragraphs.empty()) << body;
    }
}

TEST(RtfDocumentTest, WritesWhatTheControlWrites) {
    COrgRichDocument document;
    document.defaultFont = QStringLiteral("Tahoma");
    document.defaultHalfPoints = 16;
    COrgRichParagraph first;
    first.Append(QStringLiteral("Hi "), {});
    COrgRichCharFormat bold;
    bold.bold = true;
    bold.hasColor = true;
    bold.color = 0xFF0000;
    first.Append(QStringLiteral("there"), bold);
    first.Append(QString::fromUtf16(u" caf\u00E9 {x}"), {});
    COrgRichParagraph second;
    second.align = EOrgRichAlign::Center;
    COrgRichCharFormat arial;
    arial.font = QStringLiteral("Arial");
    arial.halfPoints = 20;
    second.Append(QString::fromUtf16(u"\tA\u2028B \u4E2D"), arial);
    document.paragraphs = {first, second, COrgRichParagraph{}};

    EXPECT_EQ(
        OrgRichDocumentToRtf(document),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
                   "{\\f1\\fnil\\fcharset0 Arial;}}\r\n"
                   "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs16 Hi \\cf1\\b there\\cf0\\b0  caf\\u233? \\{x\\}\\par\r\n"
                   "\\pard\\qc\\f1\\fs20\\tab A\\line B \\u20013?\\par\r\n"
                   "\\pard\\par\r\n"
                   "}\r\n"));
}

TEST(RtfDocumentTest, WrittenBodiesReadBackUnchanged) {
    COrgRichDocument document;
    document.defaultFont = QStringLiteral("Tahoma");
    COrgRichCharFormat all;
    all.bold = all.italic = all.underline = all.strike = true;
    all.font = QStringLiteral("Courier New");
    all.halfPoints = 31;
    all.hasColor = true;
    all.color = 0x123456;
    COrgRichCharFormat sized;
    sized.halfPoints = 18;
    COrgRichCharFormat colourOnly;
    colourOnly.hasColor = true;
    colourOnly.color = 0x000000; // black is a colour, not the automatic one
    const std::vector<std::pair<EOrgRichAlign, std::vector<COrgRichRun>>> paragraphs = {
        {EOrgRichAlign::Left, {{QStringLiteral(" leading blank and 123"), sized}}},
        {EOrgRichAlign::Right, {{QStringLiteral("all"), all}, {QStringLiteral("9 after"), sized}}},
        {EOrgRichAlign::Justify, {}},
        {EOrgRichAlign::Center,
         {{QString::fromUtf16(u"\\{}\t\u2028 \u00E9\u20AC\u0119\U0001D11E\uFFFF-"), colourOnly}}},
    };
    for (const auto& [align, runs] : paragraphs) {
        COrgRichParagraph paragraph;
        paragraph.align = align;
        for (const COrgRichRun& run : runs)
            paragraph.Append(run.text, run.format);
        document.paragraphs.push_back(paragraph);
    }
    const QByteArray rtf = OrgRichDocumentToRtf(document);
    COrgRichDocument back = OrgRtfToRichDocument(rtf);
    // Runs without a size of their own come back with the size they were written in.
    for (COrgRichParagraph& paragraph : document.paragraphs) {
        for (COrgRichRun& run : paragraph.runs) {
            if (run.format.halfPoints == 0)
                run.format.halfPoints = document.defaultHalfPoints;
        }
    }
    EXPECT_EQ(OrgTestDescribe(back), OrgTestDescribe(document));
    EXPECT_EQ(back, document);
    EXPECT_EQ(OrgRichDocumentToRtf(back), rtf);
    // Readers without formatting see the same text.
    EXPECT_EQ(OrgRtfToPlainText(rtf), document.PlainText());
}

TEST(RtfDocumentTest, AnEmptyDocumentIsWrittenAsOneEmptyParagraph) {
    const QByteArray rtf = OrgRichDocumentToRtf(COrgRichDocument{});
    EXPECT_TRUE(rtf.contains("\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"));
    EXPECT_TRUE(rtf.endsWith("\\pard\\f0\\fs24\\par\r\n}\r\n"));
    const COrgRichDocument back = OrgRtfToRichDocument(rtf);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    EXPECT_TRUE(back.paragraphs[0].runs.empty());
    EXPECT_EQ(OrgRtfToPlainText(rtf), QString());
}

TEST(RtfDocumentTest, FontNamesAreWrittenSafely) {
    COrgRichDocument document;
    COrgRichCharFormat odd;
    odd.font = QString::fromUtf16(u"We;ird {F}\u00F6nt");
    COrgRichParagraph paragraph;
    paragraph.Append(QStringLiteral("x"), odd);
    document.paragraphs = {paragraph};
    const COrgRichDocument back = OrgRtfToRichDocument(OrgRichDocumentToRtf(document));
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(back.paragraphs[0].runs[0].format.font, QString::fromUtf16(u"Weird {F}\u00F6nt"));
    EXPECT_EQ(back.paragraphs[0].runs[0].text, QStringLiteral("x"));
}

} // namespace
