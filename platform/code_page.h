#pragma once
// Conversions between Windows code pages and Unicode: old databases hold strings in the system
// code page, RTF bodies name theirs with \ansicpg and with the character sets of their fonts,
// passwords are hashed in Windows-1252.
//
// The pages read are those of the Windows systems notes come from: 874 (Thai), 1250 to 1258
// (Central European, Cyrillic, Western, Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese) and
// the double-byte pages 932 (Japanese), 936 (Simplified Chinese), 949 (Korean) and 950
// (Traditional Chinese), where a lead byte and the byte after it make one character. Any other page
// is read as 1252.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <vector>

// One code page's characters, looked up in tables rather than through a converter, for readers
// that decode byte by byte. 1250, 1251 and 1252 are built in; the tables of the other pages are
// read from Qt's converters (ICU) on first use and kept for the life of the process.
class COrgCodePage {
public:
    // The tables of codePage; a page that is not read, or that this Qt cannot convert, gives 1252's.
    static const COrgCodePage& Get(int codePage);

    int Number() const { return m_number; }
    bool IsDoubleByte() const { return !m_pairs.empty(); }
    // True when byte opens a two-byte character (never in a single-byte page).
    bool IsLeadByte(unsigned char byte) const { return m_lead[byte]; }
    // The character of a byte read on its own: bytes below 128 are ASCII; a byte the page leaves
    // undefined is its C1 control when below 0xA0, as Windows reads it, else U+FFFD; so is a lead byte.
    char16_t Char(unsigned char byte) const { return m_single[byte]; }
    // The character of a lead byte and the byte after it: U+FFFD for a pair the page leaves
    // undefined, 0 when trail cannot follow a lead byte at all (the lead byte then stands alone).
    char16_t Pair(unsigned char lead, unsigned char trail) const {
        return m_pairs.empty() ? 0 : m_pairs[static_cast<size_t>(lead & 0x7F) * 256 + trail];
    }

private:
    explicit COrgCodePage(int codePage);
    bool FromConverter(int codePage);

    int m_number = 1252;
    std::array<char16_t, 256> m_single{};
    std::array<bool, 256> m_lead{};
    std::vector<char16_t> m_pairs; // double-byte pages: 128 rows of lead bytes, 256 trail bytes each
};

// True for the pages listed above that this build can convert.
bool OrgIsKnownCodePage(int codePage);
bool OrgIsDoubleByteCodePage(int codePage);
bool OrgIsLeadByte(int codePage, unsigned char byte);

// The character of one byte read on its own (see COrgCodePage::Char).
QChar OrgCodePageChar(unsigned char byte, int codePage);
// Text in a code page, two-byte characters included. A lead byte without a byte that can end it
// (the text is cut off, or the next byte cannot follow a lead byte) is U+FFFD, and the byte after
// it is read on its own.
QString OrgCodePageToUnicode(QByteArrayView bytes, int codePage);
// Writes 1250, 1251 or 1252 (any other page as 1252); characters the page cannot hold become "?".
QByteArray OrgUnicodeToCodePage(const QString& text, int codePage);

inline QString OrgWin1252ToUnicode(const QByteArray& bytes) {
    return OrgCodePageToUnicode(bytes, 1252);
}
inline QByteArray OrgUnicodeToWin1252(const QString& text) {
    return OrgUnicodeToCodePage(text, 1252);
}
