#include "base/text_file.h"

#include <gtest/gtest.h>

namespace {
QByteArray Utf16(const QString& text, bool littleEndian) {
    QByteArray bytes;
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

const QByteArray kLe("\xFF\xFE", 2);
const QByteArray kBe("\xFE\xFF", 2);
const QByteArray kUtf8Mark("\xEF\xBB\xBF");
} // namespace

TEST(TextFile, DecidesTheEncodingAndDecodes) {
    // Every kind of line end, a character outside the 16-bit range.
    const QString text = QString::fromUtf8("[Options]\r\nname=Jürgen € 😀\nend\r");
    const QString fffd(QChar::ReplacementCharacter);
    struct SCase {
        const char* name;
        QByteArray bytes;
        EOrgTextEncoding encoding;
        QString text;
    };
    const SCase cases[] = {
        {"empty", QByteArray(), EOrgTextEncoding::Utf8, QString()},
        {"plain ASCII", "a=b\r\n", EOrgTextEncoding::Utf8, "a=b\r\n"},
        {"UTF-8", text.toUtf8(), EOrgTextEncoding::Utf8, text},
        {"UTF-8 with its mark", kUtf8Mark + text.toUtf8(), EOrgTextEncoding::Utf8Bom, text},
        {"UTF-8 with its mark three times", kUtf8Mark + kUtf8Mark + kUtf8Mark + text.toUtf8(),
         EOrgTextEncoding::Utf8Bom, text},
        {"a mark later in the text is text", "a" + kUtf8Mark, EOrgTextEncoding::Utf8,
         "a" + QString(QChar(0xFEFF))},
        {"UTF-16LE", kLe + Utf16(text, true), EOrgTextEncoding::Utf16LE, text},
        {"UTF-16LE with its mark twice", kLe + kLe + Utf16(text, true), EOrgTextEncoding::Utf16LE, text},
        {"UTF-16BE", kBe + Utf16(text, false), EOrgTextEncoding::Utf16BE, text},
        {"only a mark", kLe, EOrgTextEncoding::Utf16LE, QString()},
        {"Windows-1252", "name=J\xFCrgen \x80\r\n", EOrgTextEncoding::Windows1252,
         QString::fromUtf8("name=Jürgen €\r\n")},
        // The last byte of "café" in Windows-1252 begins a UTF-8 sequence that never ends: the
        // file is not UTF-8, and the letter is not lost.
        {"Windows-1252 ending in a letter that opens a UTF-8 sequence", "caf\xE9",
         EOrgTextEncoding::Windows1252, QString::fromUtf8("café")},
        {"Windows-1252 whose two bytes look like the start of UTF-8", "a\xC3(b",
         EOrgTextEncoding::Windows1252, QString::fromUtf8("aÃ(b")},
        // A mark is believed: bytes after it that break its encoding read as U+FFFD.
        {"UTF-8 mark, bad byte", kUtf8Mark + "caf\xE9!", EOrgTextEncoding::Utf8Bom, "caf" + fffd + "!"},
        {"UTF-8 mark, cut sequence at the end", kUtf8Mark + "ab\xE2", EOrgTextEncoding::Utf8Bom, "ab" + fffd},
        {"UTF-16 with an odd byte at the end", kLe + Utf16("ab", true) + 'x', EOrgTextEncoding::Utf16LE,
         "ab" + fffd},
        // Without its mark UTF-16 is not recognised: its zero bytes are characters of the text.
        {"UTF-16LE without a mark", Utf16("ab", true), EOrgTextEncoding::Utf8,
         QString("a") + QChar(0) + "b" + QChar(0)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SOrgTextFile file = OrgDecodeTextFile(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_EQ(file.text, c.text);
    }
}
