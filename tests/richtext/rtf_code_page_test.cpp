// Notes written on Windows systems of other languages: the bytes of their text are in the code
// page of the font they are written in, or of the document, and in the double-byte pages a lead
// byte and the byte after it make one character. Both readers must read them alike.
#include "platform/code_page.h"
#include "richtext/rtf_document.h"
#include "richtext/rtf_plain_text.h"
#include "support/code_page_sentences.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>

static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString ReadByBoth(const QByteArray& body) {
    const QString plain = OrgRtfToPlainText(body);
    EXPECT_EQ(OrgRtfToRichDocument(body).PlainText(), plain) << body.constData();
    return plain;
}

// How a word processor writes the bytes of the text.
enum class EForm {
    Escaped,      // every byte above 127 as \'hh, and both bytes of a double-byte character
    LiteralTrail, // the byte after a lead byte as itself when it is ASCII (escaped markup as \\ \{ \})
    Wrapped,      // as Escaped, with the source line broken after every lead byte
};

QByteArray Escape(unsigned char byte) {
    return "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
}

QByteArray WriteText(const QByteArray& bytes, int codePage, EForm form) {
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (OrgIsLeadByte(codePage, byte) && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[++i]);
            out += Escape(byte);
            if (form == EForm::Wrapped)
                out += "\r\n";
            if (form == EForm::LiteralTrail && trail < 0x80)
                out +=
                    (trail == '\\' || trail == '{' || trail == '}' ? "\\" : "") + QByteArray(1, char(trail));
            else
                out += Escape(trail);
        } else if (byte >= 0x80 || byte == '\\' || byte == '{' || byte == '}') {
            out += Escape(byte);
        } else {
            out += char(byte);
        }
    }
    return out;
}

// As a word processor on a system of that language writes a one-line note: the document's code
// page, a Western font first, the text in a font of the language's character set.
QByteArray Body(const COrgTestSentence& sentence, EForm form) {
    return "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(sentence.codePage) +
           "\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset" +
           QByteArray::number(sentence.charset) + " Font;}}\r\n\\viewkind4\\uc1\\pard\\f1\\fs20 " +
           WriteText(OrgHex(sentence.hex), sentence.codePage, form) + "\\par\r\n}\r\n";
}

class RtfSentenceTest : public ::testing::TestWithParam<COrgTestSentence> {};

TEST_P(RtfSentenceTest, ReadsInTheCodePageOfItsFont) {
    const COrgTestSentence& sentence = GetParam();
    const QString expected = QString::fromUtf16(sentence.text);
    EXPECT_EQ(ReadByBoth(Body(sentence, EForm::Escaped)), expected);
    if (OrgIsDoubleByteCodePage(sentence.codePage)) {
        EXPECT_EQ(ReadByBoth(Body(sentence, EForm::LiteralTrail)), expected);
        EXPECT_EQ(ReadByBoth(Body(sentence, EForm::Wrapped)), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, RtfSentenceTest, ::testing::ValuesIn(kOrgTestSentences),
                         [](const ::testing::TestParamInfo<COrgTestSentence>& info) {
                             return std::string(info.param.name);
                         });

struct Case {
    const char* name;
    QByteArray body;
    const char16_t* text;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const QByteArray kFonts = R"({\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset161 Greek;}{\f2\fcharset128 Jp;}})";

class RtfCodePageCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(RtfCodePageCaseTest, Reads) {
    EXPECT_EQ(ReadByBoth(GetParam().body), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfCodePageCaseTest,
    ::testing::Values(
        // Which code page.
        Case{"FontCharsetWinsOverDocument",
             R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset161 G;}}\f0\'e1})", u"\u03B1"},
        Case{"AnsiFontFollowsDocument", R"({\rtf1\ansi\ansicpg1253{\fonttbl{\f0\fcharset0 A;}}\f0\'e1})",
             u"\u03B1"},
        Case{"DefaultFontWithoutAnyF",
             R"({\rtf1\ansi\ansicpg1252\deff1{\fonttbl{\f0 A;}{\f1\fcharset177 H;}}\'e0})", u"\u05D0"},
        Case{"FontSwitchMidParagraph",
             "{\\rtf1\\ansi\\ansicpg1252" + kFonts + R"(\f1\'e1\'e2\f2\'82\'a0\f0 caf\'e9})",
             u"\u03B1\u03B2\u3042caf\u00E9"},
        Case{"FontOfAGroupEndsWithIt",
             "{\\rtf1\\ansi\\ansicpg1252" + kFonts + R"(\f0{\f1\'e1}\'e1\plain\'e1})", u"\u03B1\u00E1\u00E1"},
        Case{"CodePageGivenByCpg", R"({\rtf1\ansi{\fonttbl{\f0\cpg936 S;}}\f0\'d6\'d0})", u"\u4E2D"},
        Case{"UnknownDocumentCodePage", R"({\rtf1\ansi\ansicpg9999 caf\'e9})", u"caf\u00E9"},
        Case{"UnknownFontCodePageFollowsDocument",
             R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\cpg9999 X;}{\f1\fcharset77 Mac;}}\f0\'e0\f1\'e0})",
             u"\u0430\u0430"},
        Case{"SymbolFontStaysWestern", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset2 Symbol;}}\f0\'e0})",
             u"\u00E0"},
        Case{"FontNotInTheTable", R"({\rtf1\ansi\ansicpg1253\f7\'e1})", u"\u03B1"},
        // A lead byte that gets no trail byte: one U+FFFD, and what follows is read as usual.
        Case{"LeadByteAtTheEnd", R"({\rtf1\ansi\ansicpg932 a\'82})", u"a\uFFFD"},
        Case{"LeadByteAtTheEndOfTheBody", R"({\rtf1\ansi\ansicpg932 a\'82)", u"a\uFFFD"},
        Case{"LeadByteThenCutEscape", R"({\rtf1\ansi\ansicpg932 a\'82\'8)", u"a\uFFFD"},
        Case{"LeadByteThenGroupClose", R"({\rtf1\ansi\ansicpg932 {\'82}b})", u"\uFFFDb"},
        Case{"LeadByteThenGroupOpen", R"({\rtf1\ansi\ansicpg932 \'82{\'a0}})", u"\uFFFD\uFFFD"},
        Case{"LeadByteThenParagraph", R"({\rtf1\ansi\ansicpg932 \'82\par b})", u"\uFFFD\r\nb"},
        Case{"LeadByteThenUnicode", R"({\rtf1\ansi\ansicpg932\uc2 \'82\u12354\'82\'a0!})", u"\uFFFD\u3042!"},
        Case{"LeadByteThenBlank", R"({\rtf1\ansi\ansicpg932 \'82 b})", u"\uFFFD b"},
        Case{"LeadByteThenTab", "{\\rtf1\\ansi\\ansicpg932 \\'82\tb}", u"\uFFFD\tb"},
        Case{"LeadByteThenControlSymbol", R"({\rtf1\ansi\ansicpg932 \'82\~b})", u"\uFFFD\u00A0b"},
        Case{"LeadByteInSkippedGroupStaysThere", R"({\rtf1\ansi\ansicpg932 {\*\x \'82}\'a0})", u"\uFFFD"},
        // The byte after a lead byte, however it is written.
        Case{"TrailAsEscapedBackslash", R"({\rtf1\ansi\ansicpg932 \'95\\\'83\'5c})", u"\u8868\u30BD"},
        Case{"TrailAsLetter", R"({\rtf1\ansi\ansicpg932 \'83e\'83X\'83g})", u"\u30C6\u30B9\u30C8"},
        Case{"TrailAcrossSourceLineBreak", "{\\rtf1\\ansi\\ansicpg932 \\'82\r\n\\'a0}", u"\u3042"},
        Case{"RawDoubleByteText", "{\\rtf1\\ansi\\ansicpg932 \x93\xfa\x96{\\'7b}", u"\u65E5\uFFFD{"},
        Case{"HalfWidthKanaAreSingleBytes", R"({\rtf1\ansi\ansicpg932 \'b1\'b2})", u"\uFF71\uFF72"},
        Case{"DoubleByteAfterUnicodeFallback", R"({\rtf1\ansi\ansicpg936\uc2\u20013\'d6\'d0\'d6\'d0})",
             u"\u4E2D\u4E2D"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Font names are text in the code page of their own font.
TEST(RtfCodePage, FontNamesInTheirCodePage) {
    const QByteArray body = R"({\rtf1\ansi\ansicpg932\deff0{\fonttbl{\f0\fcharset0 Arial;})"
                            R"({\f1\fnil\fcharset128 \'82\'6c\'82\'72 \'96\'be\'92\'a9;}}\f1 x})";
    const COrgRichDocument document = OrgRtfToRichDocument(body);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].format.font, QString::fromUtf16(u"\uFF2D\uFF33 \u660E\u671D"));
}

// A note cut anywhere reads without harm, and keeps the text before the cut: only the character
// being read there may differ.
TEST(RtfCodePage, CutDoubleByteNoteKeepsTextSoFar) {
    for (const COrgTestSentence& sentence : kOrgTestSentences) {
        if (!OrgIsDoubleByteCodePage(sentence.codePage))
            continue;
        for (const EForm form : {EForm::Escaped, EForm::LiteralTrail}) {
            const QByteArray body = Body(sentence, form);
            const QString whole = QString::fromUtf16(sentence.text);
            for (qsizetype length = 5; length <= body.size(); ++length) {
                const QString text = ReadByBoth(body.left(length));
                EXPECT_TRUE(whole.startsWith(text.chopped(text.isEmpty() ? 0 : 1)))
                    << sentence.name << " cut at " << length;
            }
        }
    }
}

} // namespace
