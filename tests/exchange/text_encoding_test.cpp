/*
 * Checks how text bytes are identified and read. OrgGuessTextEncoding settles on a byte order
 * mark, zero-byte patterns or valid UTF-8 before it considers any 8-bit page. Among the pages, it
 * chooses by the letters the bytes make and falls back on the system page it is given.
 * OrgDecodeText reads bytes under a guessed or chosen encoding, and OrgParseTextEncoding turns a
 * name a user types into an encoding. Test bytes are produced with Qt's own encoders.
 */
#include "exchange/text_encoding.h"
#include "platform/code_page.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
// Encodes UTF-8 text into a code page through a QStringEncoder named "windows-N", or "Shift_JIS"
// for 932. The validity check puts the page number in the output when Qt cannot build that
// encoder.
QByteArray InPage(const char* utf8, int page) {
    // The pages tests need beyond the three the program writes come from Qt's converters.
    QStringEncoder encoder(QStringLiteral("windows-%1").arg(page).toLatin1().constData());
    if (page == 932)
        encoder = QStringEncoder("Shift_JIS");
    EXPECT_TRUE(encoder.isValid()) << page;
    return encoder.encode(QString::fromUtf8(utf8));
}

// Appends the text's UTF-16 units byte for byte after an optional FF FE mark.
QByteArray Utf16LE(const QString& text, bool mark) {
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}
} // namespace

// Each row encodes its text in page, guesses with localePage as the system page, and expects a
// code page guess equal to expected. The two Polish rows show that the letters can outvote the
// system page: even the single word is enough to pick 1250 on a 1252 system.
TEST(TextEncodingGuess, TheLettersOfATextNameItsCodePage) {
    struct SCase {
        const char* name;
        const char* text;
        int page;       // the page the text is written in
        int localePage; // the system's
        int expected;
    };
    const SCase cases[] = {
        {"Polish city", "Łódź;Żółkiewska;Świętojańska", 1250, 1252, 1250},
        {"Polish city alone", "Łódź", 1250, 1252, 1250},
        {"Czech sentence", "Příliš žluťoučký kůň úpěl ďábelské ódy", 1250, 1252, 1250},
        {"German names", "Müller;Käthe;Weißmann;Straße", 1252, 1252, 1252},
        {"French names", "François;Renée;Hélène;Noël", 1252, 1252, 1252},
        // Letters both pages read alike: the system's page decides.
        {"shared letters, Czech system", "Müller;Käthe", 1252, 1250, 1250},
        {"Russian", "Дмитрий;Соколов;Санкт-Петербург", 1251, 1252, 1251},
        {"Greek", "Νίκος;Παπαδόπουλος;Αθήνα", 1253, 1252, 1253},
        {"Turkish", "Işık;Öztürk;İstanbul;Ağaoğlu;Şişli", 1254, 1252, 1254},
        {"Lithuanian", "Žemaitė;Šiaulių gatvė;Ąžuolų;Vėjų", 1257, 1252, 1257},
        {"Japanese on a Japanese system", "山田太郎;東京都", 932, 932, 932},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = InPage(c.text, c.page);
        const SOrgTextEncoding guess = OrgGuessTextEncoding(bytes, c.localePage);
        EXPECT_EQ(guess.kind, SOrgTextEncoding::CodePage);
        EXPECT_EQ(guess.codePage, c.expected);
        // Decoding is checked only when the guess is the text's own page. In the shared-letters
        // row the guess is 1250 for 1252 bytes, and no decoded text is asserted.
        if (c.expected == c.page) {
            EXPECT_EQ(OrgDecodeText(bytes, guess), QString::fromUtf8(c.text));
        }
    }
}

// The text holds Polish letters and the system page is 1250, so a code page guess would be
// plausible, yet every row must come out as one of the Unicode kinds. Empty input and pure ASCII
// count as UTF-8.
TEST(TextEncodingGuess, MarksZeroBytesAndValidUtf8ComeBeforeAnyCodePage) {
    const QString text = QString::fromUtf8("Name\tMiasto\r\nŁucja\tŁódź\r\n");
    // Built by hand: the FE FF mark, then each UTF-16 unit high byte first.
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text)
        utf16be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    struct SCase {
        const char* name;
        QByteArray bytes;
        SOrgTextEncoding::EKind kind;
    };
    const SCase cases[] = {
        {"UTF-16LE with its mark", Utf16LE(text, true), SOrgTextEncoding::Utf16LE},
        {"UTF-16LE without a mark", Utf16LE(text, false), SOrgTextEncoding::Utf16LE},
        {"UTF-16BE with its mark", utf16be, SOrgTextEncoding::Utf16BE},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), SOrgTextEncoding::Utf8},
        {"UTF-8 without it", text.toUtf8(), SOrgTextEncoding::Utf8},
        {"plain ASCII", "Name;City\r\nAda;Ashby\r\n", SOrgTextEncoding::Utf8},
        {"empty", QByteArray(), SOrgTextEncoding::Utf8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SOrgTextEncoding guess = OrgGuessTextEncoding(c.bytes, 1250);
        EXPECT_EQ(guess.kind, c.kind);
        // Rows over 30 bytes are decoded with {}, the encoding "auto" parses to below, and must
        // return the text. This leaves out the ASCII row (22 bytes) and the empty row, whose
        // contents are not this text.
        if (c.bytes.size() > 30) {
            EXPECT_EQ(OrgDecodeText(c.bytes, {}), text);
        }
    }
}

TEST(TextEncodingChoice, ChosenEncodingsAreReadAsChosen) {
    const QByteArray cp1250 = InPage("Łódź", 1250);
    // Read as 1252, the same bytes give £ and Ÿ where 1250 gives Ł and ź, because the two pages
    // give those byte values different letters; ó is shared by both.
    EXPECT_EQ(OrgDecodeText(cp1250, SOrgTextEncoding::Page(1252)), QString::fromUtf8("£ódŸ"));
    EXPECT_EQ(OrgDecodeText(cp1250, SOrgTextEncoding::Page(1250)), QString::fromUtf8("Łódź"));
    // A mark that matches the chosen encoding is not text; bytes UTF-8 cannot read are kept as
    // replacement characters rather than dropped.
    EXPECT_EQ(OrgDecodeText(Utf16LE(QStringLiteral("ab"), true), {SOrgTextEncoding::Utf16LE, 0}), "ab");
    // 0xFF can never occur in UTF-8, so it becomes U+FFFD, written here as its UTF-8 bytes. Both
    // literals are split so that "b" is not read as a further hex digit.
    EXPECT_EQ(OrgDecodeText(QByteArray("a\xFF"
                                       "b"),
                            {SOrgTextEncoding::Utf8, 0}),
              QString::fromUtf8("a\xEF\xBF\xBD"
                                "b"));
}

// Names are matched ignoring case and accept a "windows-" or "cp" prefix or a bare page number.
// "utf-16" without a byte order means little-endian, and an unknown page, an unlisted name or an
// empty string fails. parsed is compared only when parsing succeeds.
TEST(TextEncodingChoice, NamesAUserTypes) {
    struct SCase {
        const char* name;
        bool ok;
        SOrgTextEncoding encoding;
    };
    const SCase cases[] = {
        {"auto", true, {}},
        {"UTF-8", true, {SOrgTextEncoding::Utf8, 0}},
        {"utf8", true, {SOrgTextEncoding::Utf8, 0}},
        {"utf-16", true, {SOrgTextEncoding::Utf16LE, 0}},
        {"UTF-16BE", true, {SOrgTextEncoding::Utf16BE, 0}},
        {"windows-1250", true, SOrgTextEncoding::Page(1250)},
        {"cp1251", true, SOrgTextEncoding::Page(1251)},
        {"1257", true, SOrgTextEncoding::Page(1257)},
        {"CP932", true, SOrgTextEncoding::Page(932)},
        {"windows-1234", false, {}},
        {"latin-9", false, {}},
        {"", false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SOrgTextEncoding parsed{SOrgTextEncoding::Utf8, 0};
        EXPECT_EQ(OrgParseTextEncoding(QString::fromUtf8(c.name), parsed), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed, c.encoding);
        }
    }
    // Every choice a list offers reads back from its own name.
    for (const SOrgTextEncodingChoice& choice : OrgTextEncodingChoices()) {
        SOrgTextEncoding parsed;
        EXPECT_TRUE(OrgParseTextEncoding(choice.name, parsed)) << choice.name.toStdString();
        EXPECT_EQ(parsed, choice.encoding) << choice.name.toStdString();
    }
}
