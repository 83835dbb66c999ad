/*
 * Checks OrgRtfToPlainText, the reader that gives only the text of a body, against a table of RTF
 * and plain bodies and against three whole-body properties. Each Case pairs a body with the exact
 * QString expected and goes through the reader once in the parameterised test. The rich-edit
 * sample and its text are shared by that table and by the truncation test. The remaining tests cut
 * the sample at every length, nest groups far past the reader's depth limit under a time bound,
 * and nest groups just within that limit.
 */
#include "richtext/rtf_plain_text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// A named body and the exact QString the reader must return. The name also becomes the test name,
// so it must keep to letters, digits and underscores.
struct Case {
    const char* name;
    QByteArray body;
    QString expected;
};

// Makes gtest print a failing parameter by its name instead of the body's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Takes an explicit size so that embedded NULs stay in the array: Bytes("{\\rtf1 a\0b\\'00c}", 16)
// keeps all 16 bytes, where building from the pointer alone would end right after the a.
QByteArray Bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

// As the Windows rich-edit control writes a short Polish note: every byte above 127 escaped, the
// text font tagged Central European, the final paragraph mark closing the body.
const QByteArray kRichEditBody =
    R"({\rtf1\ansi\ansicpg1250\deff0\deflang1045{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1\fnil\fcharset0 Tahoma;}})"
    "\r\n"
    R"({\colortbl ;\red255\green0\blue0;})"
    "\r\n"
    R"({\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\f0\fs20 Za\'bf\'f3\'b3\'e6 g\'eal\u261?\par)"
    "\r\n"
    R"(\cf1\b Bold\b0\cf0\par)"
    "\r\n}\r\n";
// What the reader must give for kRichEditBody: the hex escapes decoded in the font's code page,
// the two paragraphs joined by \r\n, all formatting gone, and the last \par adding nothing after
// "Bold".
const QString kRichEditText = QString::fromUtf16(u"Za\u017C\u00F3\u0142\u0107 g\u0119l\u0105\r\nBold");

class RtfPlainTextTest : public ::testing::TestWithParam<Case> {};

// Each case is one call on the whole body. The result must equal expected exactly, including its
// \r\n breaks and any trailing text.
TEST_P(RtfPlainTextTest, GivesTheTextTheControlShows) {
    EXPECT_EQ(OrgRtfToPlainText(GetParam().body), GetParam().expected);
}

// The lambda at the end names each instance after its Case, so a failure reads as
// Cases/RtfPlainTextTest.GivesTheTextTheControlShows/HexIn1250.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfPlainTextTest,
    ::testing::Values(
        Case{"RichEditBody", kRichEditBody, kRichEditText},
        Case{"Formatting", R"({\rtf1\ansi Plain \b bold\b0  and \i italic\i0.})", "Plain bold and italic."},
        Case{"TablesAndInfoSkipped",
             R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}{\stylesheet{\s0 Normal;}})"
             R"({\info{\title T}{\author A}}{\*\generator Gen;}Text})",
             "Text"},
        Case{"PictureHexSkipped", R"({\rtf1 A{\pict\pngblip\picw10 89504e470d0a1a0a}B})", "AB"},
        Case{"UnknownIgnorableDestinationSkipped", R"({\rtf1 A{\*\unknownthing text {\b more}}B})", "AB"},
        Case{"HeaderAndFooterSkipped", R"({\rtf1{\header Page head\par}{\footerr Foot}Body})", "Body"},
        Case{"FieldKeepsResultOnly",
             R"({\rtf1 See {\field{\*\fldinst{HYPERLINK "http://x.example"}}{\fldrslt{\ul link}}} here})",
             "See link here"},
        Case{"BulletOfListNotText", R"({\rtf1{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt{\pntxtb\'B7}}Item})",
             "Item"},
        Case{"BinaryDataWithBracesSkipped", QByteArray("{\\rtf1 A{\\pict\\bin4 }}{\\}B}"), "AB"},
        Case{"BinaryLengthPastEnd", R"({\rtf1 A{\pict\bin999999999 xyz}B})", "A"},
        Case{"LineBreaksAndTab", R"({\rtf1 a\tab b\line c\par d})", "a\tb\r\nc\r\nd"},
        Case{"FinalParagraphMarkDropped", R"({\rtf1 Hello\par})", "Hello"},
        Case{"OnlyOneFinalMarkDropped", R"({\rtf1 Hello\par\par})", "Hello\r\n"},
        Case{"FinalLineBreakKept", R"({\rtf1 Hello\line})", "Hello\r\n"},
        Case{"SpaceAfterFinalMarkIsText", R"({\rtf1 Hello\par  })", "Hello\r\n "},
        Case{"SourceLineBreaksIgnored", "{\\rtf1 ab\r\ncd\nef\r}", "abcdef"},
        Case{"EscapedLineBreakIsParagraph", "{\\rtf1 ab\\\ncd}", "ab\r\ncd"},
        Case{"SpecialCharacters",
             R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote|\~|\-|\_|})",
             QString::fromUtf16(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D|\u00A0||\u2011|")},
        Case{"EscapedBracesAndBackslash", R"({\rtf1 \{a\}\\b})", "{a}\\b"},
        Case{"NestedGroupsKeepText", R"({\rtf1 a{b{\i c}{{d}}}e})", "abcde"},
        Case{"TextAfterDocumentIgnored", R"({\rtf1 A}}B{C})", "A"},
        Case{"HexIn1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", QString::fromUtf16(u"caf\u00E9")},
        Case{"HexIn1250", R"({\rtf1\ansi\ansicpg1250 \'b9})", QString::fromUtf16(u"\u0105")},
        Case{"HexIn1251", R"({\rtf1\ansi\ansicpg1251 \'e0})", QString::fromUtf16(u"\u0430")},
        Case{"HexIn1253", R"({\rtf1\ansi\ansicpg1253 \'e9})", QString::fromUtf16(u"\u03B9")},
        Case{"UnknownCodePageReadAs1252", R"({\rtf1\ansi\ansicpg437 \'e9})", QString::fromUtf16(u"\u00E9")},
        Case{"RawHighByteInCodePage", "{\\rtf1\\ansi\\ansicpg1250 \xb9}", QString::fromUtf16(u"\u0105")},
        Case{
            "FontCharsetIsGroupScoped",
            R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f0 \'b9{\f1 \'b9}\'b9})",
            QString::fromUtf16(u"\u00B9\u0105\u00B9")},
        Case{"DefaultFontCharset",
             R"({\rtf1\ansi\deff1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\'e0})",
             QString::fromUtf16(u"\u0430")},
        Case{"OldStyleFontTable",
             R"({\rtf1\ansi{\fonttbl\f0\fcharset0 Arial;\f1\fcharset238 Arial CE;}\f1\'b9})",
             QString::fromUtf16(u"\u0105")},
        Case{"AnsiCharsetFollowsDocument",
             R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset0 Tahoma;}}\f0\'b9})",
             QString::fromUtf16(u"\u0105")},
        Case{"PlainReturnsToDefaultFont",
             R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1\'b9\plain\'b9})",
             QString::fromUtf16(u"\u0105\u00B9")},
        Case{"UnicodeFallbackSkipped", R"({\rtf1 a\u261?b})", QString::fromUtf16(u"a\u0105b")},
        Case{"UnicodeFallbackAsHexEscape", R"({\rtf1\ansi\ansicpg1250 \u261\'b9b})",
             QString::fromUtf16(u"\u0105b")},
        Case{"UnicodeFallbackAsControlWord", R"({\rtf1 \u261\emdash b})", QString::fromUtf16(u"\u0105b")},
        Case{"TwoFallbackCharacters", R"({\rtf1\uc2 \u261\'b9\'b9b})", QString::fromUtf16(u"\u0105b")},
        Case{"NoFallbackCharacters", R"({\rtf1\uc0 \u261 b})", QString::fromUtf16(u"\u0105b")},
        Case{"FallbackCountRestoredAfterGroup", R"({\rtf1{\uc2 \u261??}\u261??})",
             QString::fromUtf16(u"\u0105\u0105?")},
        Case{"NegativeUnicode", R"({\rtf1 \u-3913?})", QString::fromUtf16(u"\uF0B7")},
        Case{"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", QString::fromUtf16(u"\U0001F600")},
        Case{"HugeParameterSaturates", R"({\rtf1 a\u99999999999999999999999?b})", "ab"},
        Case{"NulBytesInBodyNotText", Bytes("{\\rtf1 a\0b\\'00c}", 16), "abc"},
        Case{"LeadingWhitespaceBeforeRtf", "\r\n  {\\rtf1 x}", "x"},
        Case{"PlainUtf8", "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87",
             QString::fromUtf16(u"Za\u017C\u00F3\u0142\u0107")},
        Case{"PlainWindows1252", "caf\xe9 \x80", QString::fromUtf16(u"caf\u00E9 \u20AC")},
        Case{"PlainTrailingNulsStripped", Bytes("note\0\0\0", 7), "note"},
        Case{"PlainWithBracesIsNotRtf", "{not rtf}", "{not rtf}"}, Case{"Empty", QByteArray(), QString()},
        Case{"OnlyNuls", Bytes("\0\0", 2), QString()}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A body cut anywhere after its "{\rtf" keeps the text read up to the cut; only the character being
// read at the cut (a \u whose number lost digits) may differ from the whole body's.
TEST(RtfPlainText, TruncatedBodyKeepsTextSoFar) {
    // Length 5 is exactly "{\rtf", the shortest cut that still starts like RTF. The loop runs up
    // to and including the whole body.
    for (qsizetype length = 5; length <= kRichEditBody.size(); ++length) {
        const QString text = OrgRtfToPlainText(kRichEditBody.left(length));
        EXPECT_TRUE(kRichEditText.startsWith(text.chopped(text.isEmpty() ? 0 : 1))) << "cut at " << length;
    }
}

TEST(RtfPlainText, DeepNestingIsBoundedAndKeepsOuterText) {
    // 100000 levels is far past the group depth the reader keeps, so both bodies test what it does
    // with the excess.
    constexpr int kDepth = 100000;
    // The timer spans both reads, so the 5000 ms bound below covers them together.
    QElapsedTimer timer;
    timer.start();

    // With every group closed, the reader must find its way back out: the deep text is dropped,
    // yet the B after the matching closing braces is kept.
    const QByteArray closed = "{\\rtf1 A" + QByteArray(kDepth, '{') + "deep" + QByteArray(kDepth, '}') + "B}";
    EXPECT_EQ(OrgRtfToPlainText(closed), "AB");

    // With the groups never closed, the document never ends, and only the A before the deep run is
    // kept.
    const QByteArray unclosed = "{\\rtf1 A" + QByteArray(kDepth, '{') + "deep";
    EXPECT_EQ(OrgRtfToPlainText(unclosed), "A");

    // Generous even under sanitizers; a hang or a quadratic walk would take far longer.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(RtfPlainText, TextWithinDepthLimitKept) {
    // 900 levels, together with the document's own group, stay within the depth limit, so text
    // this deep is still kept; the golden test's 1005 levels show the other side.
    constexpr int kDepth = 900;
    const QByteArray body = "{\\rtf1 " + QByteArray(kDepth, '{') + "in" + QByteArray(kDepth, '}') + "}";
    EXPECT_EQ(OrgRtfToPlainText(body), "in");
}

} // namespace
