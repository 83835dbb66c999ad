/*
 * Checks the platform layer in three areas: conversion between Windows code pages and Unicode,
 * GUID text, and the fake desktop that scripts dialog answers. The code-page tests start with
 * single bytes and round trips. They then cover which pages are known, the fallback to 1252, and
 * how double-byte pages pair a lead byte with its trail, including what a broken pair becomes. The
 * GUID tests hold the braced text to a printf reference, then check version bits, uniqueness and
 * that a forked child gets GUIDs of its own.
 */
#include "platform/code_page.h"
#include "platform/fake_desktop.h"
#include "platform/guid.h"
#include "support/code_page_sentences.h"
#include "support/test_support.h"

#include <QSet>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(CodePage, Windows1252UpperHalf) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    // Each case pairs one byte with the single UTF-16 unit it must read as. The loop also converts
    // back, so every listed byte, including the two that 1252 leaves undefined, must round-trip to
    // itself.
    const Case cases[] = {{0x41, u'A'},      {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x93, u'\u201C'},
                          {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
                          {0x81, u'\u0081'}, {0x8D, u'\u008D'}}; // undefined bytes keep their value
    for (const Case& c : cases) {
        const QByteArray bytes(1, static_cast<char>(c.byte));
        const QString text = OrgWin1252ToUnicode(bytes);
        ASSERT_EQ(text.size(), 1);
        // The byte is streamed as an int so that a failure names the byte in digits instead of
        // printing an unprintable char.
        EXPECT_EQ(text[0].unicode(), c.unit) << int(c.byte);
        EXPECT_EQ(OrgUnicodeToWin1252(text), bytes) << int(c.byte);
    }
}

TEST(CodePage, Windows1250Polish) {
    // "zażółć" in Windows-1250
    const QByteArray bytes("za\xbf\xf3\xb3\xe6");
    EXPECT_EQ(OrgCodePageToUnicode(bytes, 1250), QString::fromUtf8("zażółć"));
    EXPECT_EQ(OrgUnicodeToCodePage(QString::fromUtf8("zażółć"), 1250), bytes);
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
    // U+0105 has no byte in 1252, so it becomes '?' while the ASCII neighbours pass through
    // unchanged.
    EXPECT_EQ(OrgUnicodeToWin1252(QString::fromUtf8("a\u0105b")), QByteArray("a?b"));
    // A character outside the basic plane is one question mark, not two.
    EXPECT_EQ(OrgUnicodeToWin1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
}

class CodePageSentence : public ::testing::TestWithParam<COrgTestSentence> {};

// Each shared sentence gives its page, the page's bytes in hex and the expected text. The page
// must be a known one before the text is compared.
TEST_P(CodePageSentence, ReadsAsTheLanguageWritesIt) {
    const COrgTestSentence& sentence = GetParam();
    ASSERT_TRUE(OrgIsKnownCodePage(sentence.codePage));
    EXPECT_EQ(OrgCodePageToUnicode(OrgHex(sentence.hex), sentence.codePage),
              QString::fromUtf16(sentence.text));
}

// The name generator labels each instance with the sentence's own name instead of an index, so a
// failure points at the language directly.
INSTANTIATE_TEST_SUITE_P(Pages, CodePageSentence, ::testing::ValuesIn(kOrgTestSentences),
                         [](const ::testing::TestParamInfo<COrgTestSentence>& info) {
                             return std::string(info.param.name);
                         });

TEST(CodePage, PagesReadAndPagesNot) {
    for (const int page : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        EXPECT_TRUE(OrgIsKnownCodePage(page)) << page;
    // Pages outside the list are unknown, even a near neighbour such as 1259. The next check shows
    // an unknown page is still read as 1252: 0xE9 becomes é and 0x80 the euro sign.
    for (const int page : {0, -1, 437, 850, 1200, 1259, 10000, 65001})
        EXPECT_FALSE(OrgIsKnownCodePage(page)) << page;
    // Whatever is not read is read as 1252.
    EXPECT_EQ(OrgCodePageToUnicode(QByteArray("caf\xe9 \x80"), 437), QString::fromUtf16(u"caf\u00E9 \u20AC"));
    // Only these four pages pair bytes; 874 and 1258 are known but single-byte.
    for (const int page : {932, 936, 949, 950})
        EXPECT_TRUE(OrgIsDoubleByteCodePage(page)) << page;
    for (const int page : {874, 1252, 1253, 1258, 437})
        EXPECT_FALSE(OrgIsDoubleByteCodePage(page)) << page;
}

TEST(CodePage, LeadBytesOfTheDoubleBytePages) {
    struct Case {
        int codePage;
        unsigned char byte;
        bool lead;
    };
    // The cases probe range edges: in 932, 0x81–0x9F and 0xE0–0xFC lead, while 0xA0, 0xB1 and 0xFD
    // do not. In 936, 0x81 and 0xFE lead but 0x80 and 0xFF do not. Single-byte pages have no lead
    // bytes, even where 932 would.
    const Case cases[] = {
        {932, 0x81, true}, {932, 0x9F, true},  {932, 0xA0, false},  {932, 0xB1, false}, // half-width kana
        {932, 0xE0, true}, {932, 0xFC, true},  {932, 0xFD, false},  {932, 0x5C, false},  {936, 0x80, false},
        {936, 0x81, true}, {936, 0xFE, true},  {936, 0xFF, false},  {949, 0x81, true},   {949, 0xC8, true},
        {950, 0xA4, true}, {950, 0x80, false}, {1252, 0x81, false}, {1253, 0xE1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgIsLeadByte(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
}

TEST(CodePage, BytesOfTheirOwnInDoubleBytePages) {
    struct Case {
        int codePage;
        const char* hex;
        const char16_t* text;
    };
    // In a double-byte page a byte that is not a lead stands alone. A trail may be a byte that is
    // ASCII on its own, so 0x5C after 0x95 is half of one character, not a backslash.
    const Case cases[] = {
        {932, "B1 B2 DF", u"\uFF71\uFF72\uFF9F"}, // half-width katakana are single bytes
        {932, "5C 7E", u"\\~"},                   // the ASCII half is ASCII
        {936, "80", u"\u20AC"},                   // the euro sign is a single byte in 936
        {932, "95 5C 83 5C", u"\u8868\u30BD"},    // a backslash byte ends a character
        {950, "A7 5D A4 55", u"\u541E\u4E0B"},    // and so do brackets and letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgCodePageToUnicode(OrgHex(c.hex), c.codePage), QString::fromUtf16(c.text)) << c.hex;
}

// A lead byte alone is one U+FFFD, and the byte after it, when it cannot end a character, is read on
// its own: nothing reads past the end, and ASCII after a broken character survives.
TEST(CodePage, LeadByteWithoutItsTrail) {
    struct Case {
        int codePage;
        const char* hex;
        const char16_t* text;
    };
    // In "82 A0 82" the first two bytes make one character and the last 82 has no trail, giving
    // U+FFFD. In "82 20 41" a space cannot be a trail, so the lead alone is U+FFFD and the space
    // and A follow. "85 40" is a well-formed pair that the page leaves undefined, so it yields a
    // single U+FFFD.
    const Case cases[] = {
        {932, "82", u"\uFFFD"},
        {932, "41 82", u"A\uFFFD"},
        {932, "82 20 41", u"\uFFFD A"},
        {932, "82 0D 0A", u"\uFFFD\r\n"},
        {932, "82 A0 82", u"\u3042\uFFFD"},
        {949, "B0 30", u"\uFFFD0"}, // digits cannot follow a lead byte in 949
        {950, "A4 7F", u"\uFFFD\u007F"},
        {932, "85 40", u"\uFFFD"}, // a pair the page leaves undefined is one character
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrgCodePageToUnicode(OrgHex(c.hex), c.codePage), QString::fromUtf16(c.text)) << c.hex;
}

// Bytes a page leaves undefined: below 0xA0 their C1 control, as Windows reads them, above U+FFFD.
TEST(CodePage, UndefinedBytes) {
    // Single-byte reads: 0x81 and 0x98 are below 0xA0 and come back as the same code, while 0xD2
    // in 1253 and 0xFF in 1255 are above and become U+FFFD.
    EXPECT_EQ(OrgCodePageChar(0x81, 1252), QChar(0x81));
    EXPECT_EQ(OrgCodePageChar(0x98, 1251), QChar(0x98));
    EXPECT_EQ(OrgCodePageChar(0x81, 1253), QChar(0x81));
    EXPECT_EQ(OrgCodePageChar(0xD2, 1253), QChar(0xFFFD));
    EXPECT_EQ(OrgCodePageChar(0xFF, 1255), QChar(0xFFFD));
    EXPECT_EQ(OrgCodePageChar(0x82, 932), QChar(0xFFFD)); // a lead byte is no character by itself
}

TEST(Guid, BracedFormThirdGroupLowerCase) {
    // Only the third group is lower-case hex, so equal 0xABCD fields appear as ABCD and as abcd in
    // one string.
    const QUuid uuid(0xABCDEF01, 0xABCD, 0xABCD, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89);
    EXPECT_EQ(OrgFormatGuid(uuid), QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF0123456789}"));
    const QString fresh = OrgCreateGuidText();
    // The 38 characters are 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(fresh.size(), 38);
    EXPECT_TRUE(OrgIsGuidText(fresh));
    EXPECT_NE(fresh, OrgCreateGuidText());
}

namespace {
// The text the program always wrote, printf's way; kept here to hold the faster writer to it.
QString ReferenceGuidText(const QUuid& uuid) {
    return QString::asprintf("{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", uuid.data1, uuid.data2,
                             uuid.data3, uuid.data4[0], uuid.data4[1], uuid.data4[2], uuid.data4[3],
                             uuid.data4[4], uuid.data4[5], uuid.data4[6], uuid.data4[7]);
}
} // namespace

TEST(Guid, FormatMatchesThePrintfFormOnGeneratedValues) {
    // A fixed seed makes the xorshift sequence, and so every tested GUID, the same on each run.
    quint64 state = 0x6C8E9CF570932BD5ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        // Each GUID uses two 64-bit draws. From a, the top 32 bits become data1, the next 16 data2
        // and the lowest 16 data3 by truncation. The eight bytes of b, lowest first, fill data4.
        const quint64 a = next(), b = next();
        uchar tail[8];
        for (int k = 0; k < 8; ++k)
            tail[k] = uchar(b >> (8 * k));
        const QUuid uuid(uint(a >> 32), ushort(a >> 16), ushort(a), tail[0], tail[1], tail[2], tail[3],
                         tail[4], tail[5], tail[6], tail[7]);
        // ASSERT stops at the first mismatch instead of reporting thousands, and the streamed
        // index identifies the value that failed.
        ASSERT_EQ(OrgFormatGuid(uuid), ReferenceGuidText(uuid)) << i;
    }
    // The null QUuid and the all-ones value test zero padding and the widest digits at both ends.
    const QUuid extremes[] = {
        QUuid(), QUuid(0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)};
    for (const QUuid& uuid : extremes)
        EXPECT_EQ(OrgFormatGuid(uuid), ReferenceGuidText(uuid));
}

TEST(Guid, NewGuidsAreRandomVersionFourAndDistinct) {
    QSet<QString> seen;
    for (int i = 0; i < 50000; ++i) {
        const QString guid = OrgCreateGuidText();
        ASSERT_TRUE(OrgIsGuidText(guid)) << guid.toStdString();
        const QUuid uuid(guid);
        // Parsing the text back must give the random version and the DCE variant, so the generator
        // has to set those bits.
        EXPECT_EQ(uuid.version(), QUuid::Random);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
        seen.insert(guid);
    }
    // The set keeps each distinct string once, so its size reaches 50000 only if no GUID repeated.
    EXPECT_EQ(seen.size(), 50000);
}

// A child process made by fork must not repeat its parent's GUIDs.
TEST(Guid, AForkedChildMakesGuidsOfItsOwn) {
    // Because the generator is used before fork, both processes start from the same state; the
    // test shows they still diverge.
    OrgCreateGuidText(); // the generator is seeded before the fork
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child sends its GUID through the pipe and leaves with _exit, so it never returns into
    // the test framework. Its status is 0 only after a full write.
    if (child == 0) {
        const QByteArray guid = OrgCreateGuidText().toLatin1();
        const ssize_t written = write(pipeEnds[1], guid.constData(), size_t(guid.size()));
        _exit(written == guid.size() ? 0 : 1);
    }
    // Closing the parent's write end lets read return end-of-file if the child writes nothing,
    // instead of blocking.
    close(pipeEnds[1]);
    const QString mine = OrgCreateGuidText();
    char buffer[64] = {};
    // One byte is held back so the buffer stays zero-terminated; a GUID fills 38 of the remaining
    // 63.
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 38);
    EXPECT_NE(QString::fromLatin1(buffer, 38), mine);
}

TEST(Guid, Validation) {
    // Only the exact braced form passes; missing braces, a non-hex digit, a wrong separator and
    // empty text each fail.
    EXPECT_TRUE(OrgIsGuidText(QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF0123456789}")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("ABCDEF01-ABCD-abcd-ABCD-EF0123456789")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF012345678G}")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("{ABCDEF01xABCD-abcd-ABCD-EF0123456789}")));
    EXPECT_FALSE(OrgIsGuidText(QString()));
}

TEST(FakeUi, RecordsAndAnswersInOrder) {
    COrgFakeDesktop ui;
    COrgDesktopGuard guard(&ui);
    // Answers and texts are queued first and used in order. The replies coming back through
    // OrgDesktop() show that calls reach ui while the guard exists.
    ui.QueueAnswer(OrgIdYes);
    ui.QueueText(QStringLiteral("secret"));
    EXPECT_EQ(OrgDesktop().MessageBox(QStringLiteral("Sure?"), QString(), EOrgMsgButtons::YesNo), OrgIdYes);
    // The answer queue is empty by now, and the fake then answers No.
    EXPECT_EQ(OrgDesktop().MessageBox(QStringLiteral("Again?"), QString(), EOrgMsgButtons::YesNo), OrgIdNo);
    EXPECT_EQ(OrgDesktop().PromptPassword(EOrgPasswordMode::Enter),
              std::optional<QString>(QStringLiteral("secret")));
    // With its text queue empty, the password prompt gives no value.
    EXPECT_EQ(OrgDesktop().PromptPassword(EOrgPasswordMode::Enter), std::nullopt);
    // Messages holds the box texts in call order; the two prompts add nothing to it.
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Again?")}));
}
