/*
 * Builds per-page lookup tables that turn Windows code-page bytes into UTF-16, and turns UTF-16
 * back into bytes. Three single-byte pages come from the tables compiled in here; every other
 * supported page is probed once through a QStringDecoder, byte by byte and, for double-byte pages,
 * pair by pair within the ranges LayoutOf gives. Get keeps one lazily built COrgCodePage per
 * supported page in function-local statics, and the free functions at the end read through it.
 * Writing bytes uses only reverse maps of the three compiled-in tables, so any other page is
 * written as 1252.
 */
#include "platform/code_page.h"

#include <QStringDecoder>
#include <array>
#include <unordered_map>

namespace {
// Upper halves (bytes 0x80 to 0xFF) of the code pages that need no converter: the database's and
// the passwords' 1252 and its two neighbours. 0xFFFD marks a byte the page leaves undefined.
constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Indexed by byte minus 0x80, laid out like kCp1252.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

using ReverseMap = std::unordered_map<char16_t, char>;

// Each reverse map sends a table entry back to byte 0x80 + index. emplace keeps the first byte for
// a character that occurs more than once, so U+FFFD, which kCp1252 holds at several indexes, maps
// to 0x81, the lowest of them. The maps are function-local statics, built once on first call. Any
// page other than 1250 and 1251 gets the 1252 map.
const ReverseMap& ReverseFor(int codePage) {
    static const auto build = [](const std::array<char16_t, 128>& table) {
        ReverseMap map;
        for (int i = 0; i < 128; ++i)
            map.emplace(table[i], static_cast<char>(0x80 + i));
        return map;
    };
    static const ReverseMap r1250 = build(kCp1250);
    static const ReverseMap r1251 = build(kCp1251);
    static const ReverseMap r1252 = build(kCp1252);
    switch (codePage) {
    case 1250:
        return r1250;
    case 1251:
        return r1251;
    default:
        return r1252;
    }
}

// Where Windows puts lead bytes and the bytes that may follow them.
struct DoubleByteLayout {
    // Up to two inclusive lead-byte ranges; a pair whose first value is 0 is an unused slot.
    std::array<std::pair<unsigned char, unsigned char>, 2> lead;
    // Up to three inclusive trail-byte ranges, with the same empty-slot rule as lead.
    std::array<std::pair<unsigned char, unsigned char>, 3> trail;
};

// Null means the page is single-byte; FromConverter then builds no pair table, so IsDoubleByte
// stays false.
const DoubleByteLayout* LayoutOf(int codePage) {
    static constexpr DoubleByteLayout k932{{{{0x81, 0x9F}, {0xE0, 0xFC}}},
                                           {{{0x40, 0x7E}, {0x80, 0xFC}, {0, 0}}}};
    static constexpr DoubleByteLayout k936{{{{0x81, 0xFE}, {0, 0}}}, {{{0x40, 0x7E}, {0x80, 0xFE}, {0, 0}}}};
    static constexpr DoubleByteLayout k949{{{{0x81, 0xFE}, {0, 0}}},
                                           {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}};
    static constexpr DoubleByteLayout k950{{{{0x81, 0xFE}, {0, 0}}}, {{{0x40, 0x7E}, {0xA1, 0xFE}, {0, 0}}}};
    switch (codePage) {
    case 932:
        return &k932;
    case 936:
        return &k936;
    case 949:
        return &k949;
    case 950:
        return &k950;
    default:
        return nullptr;
    }
}

// Bounds are inclusive, and a range starting at 0 is skipped as an empty slot, so byte 0 never
// matches.
bool InRanges(unsigned char byte, const auto& ranges) {
    for (const auto& [first, last] : ranges) {
        if (first != 0 && byte >= first && byte <= last)
            return true;
    }
    return false;
}

// What a byte the page leaves undefined reads as.
char16_t Undefined(unsigned char byte) {
    // A byte below 0xA0 becomes the C1 control of the same value, for example 0x81 gives U+0081;
    // from 0xA0 upward the result is U+FFFD.
    return byte < 0xA0 ? char16_t(byte) : char16_t(0xFFFD);
}

// The one character the converter makes of bytes, or 0 when it makes none, several, or one that
// only stands for its failure (ICU substitutes U+001A in some pages). The converter's error flag
// is no help: once set, resetting the state does not clear it.
char16_t ConvertedChar(QStringDecoder& decoder, QByteArrayView bytes) {
    // Resetting first keeps a byte left over from the previous probe from joining this one.
    decoder.resetState();
    const QString text = decoder(bytes);
    // No output, or more than one UTF-16 unit, counts as no single character.
    if (text.size() != 1)
        return 0;
    const char16_t c = text[0].unicode();
    // U+001A is accepted only when the input itself is the single byte 0x1A; for any other input
    // it is read as the converter's substitute.
    if (c == 0xFFFD || (c == 0x1A && bytes != QByteArrayView("\x1A")))
        return 0;
    return c;
}

} // namespace

// Bytes below 0x80 are ASCII on every page and are set before any table or converter is read.
COrgCodePage::COrgCodePage(int codePage) {
    for (int byte = 0; byte < 0x80; ++byte)
        m_single[byte] = char16_t(byte);
    const std::array<char16_t, 128>* table = nullptr;
    switch (codePage) {
    case 1250:
        table = &kCp1250;
        break;
    case 1251:
        table = &kCp1251;
        break;
    case 1252:
        table = &kCp1252;
        break;
    default:
        // When FromConverter succeeds, table stays null and m_single comes from the converter.
        // When this Qt has no decoder, FromConverter returns before writing anything and the 1252
        // table is used.
        if (FromConverter(codePage))
            m_number = codePage;
        else
            table = &kCp1252; // this Qt cannot convert the page
        break;
    }
    if (table) {
        // A page that fell back is numbered 1252 rather than the number asked for;
        // OrgIsKnownCodePage depends on this difference.
        m_number = table == &kCp1252 ? 1252 : codePage;
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char16_t c = (*table)[byte - 0x80];
            // Table entries marked U+FFFD go through Undefined, so 0x81 on page 1252 reads as
            // U+0081.
            m_single[byte] = c == 0xFFFD ? Undefined(static_cast<unsigned char>(byte)) : c;
        }
    }
}

// Asks Qt for a decoder named "windows-" plus the number, for example "windows-874". It returns
// false only when that decoder is invalid.
bool COrgCodePage::FromConverter(int codePage) {
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    const DoubleByteLayout* layout = LayoutOf(codePage);
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        // Only bytes from 0x80 upward can be lead bytes; entries below 0x80 keep their
        // zero-initialised false.
        m_lead[b] = layout && InRanges(b, layout->lead);
        const char c = static_cast<char>(b);
        // A lead byte read on its own is U+FFFD and is not probed alone.
        if (m_lead[b]) {
            m_single[b] = 0xFFFD;
            continue;
        }
        const char16_t converted = ConvertedChar(decoder, QByteArrayView(&c, 1));
        m_single[b] = converted ? converted : Undefined(b);
    }
    if (!layout)
        return true;
    // Allocating the pair table is what makes IsDoubleByte true. Rows are indexed by lead & 0x7F:
    // lead 0x81 with trail 0x40 is at 1 * 256 + 0x40 = 320.
    m_pairs.assign(128 * 256, 0);
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (!m_lead[lead])
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const auto t = static_cast<unsigned char>(trail);
            // Trail bytes outside the ranges keep 0, which Pair reports as a trail that cannot
            // follow a lead byte.
            if (!InRanges(t, layout->trail))
                continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t converted = ConvertedChar(decoder, QByteArrayView(pair, 2));
            // A pair inside the ranges that the converter cannot read is stored as U+FFFD, never
            // 0, so a reader still consumes both bytes.
            m_pairs[static_cast<size_t>(lead & 0x7F) * 256 + t] = converted ? converted : char16_t(0xFFFD);
        }
    }
    return true;
}

// Each case builds its page on first call as a function-local static. Every other number, 1252
// included, shares the single default instance built for 1252.
const COrgCodePage& COrgCodePage::Get(int codePage) {
    switch (codePage) {
    case 874: {
        static const COrgCodePage page(874);
        return page;
    }
    case 932: {
        static const COrgCodePage page(932);
        return page;
    }
    case 936: {
        static const COrgCodePage page(936);
        return page;
    }
    case 949: {
        static const COrgCodePage page(949);
        return page;
    }
    case 950: {
        static const COrgCodePage page(950);
        return page;
    }
    case 1250: {
        static const COrgCodePage page(1250);
        return page;
    }
    case 1251: {
        static const COrgCodePage page(1251);
        return page;
    }
    case 1253: {
        static const COrgCodePage page(1253);
        return page;
    }
    case 1254: {
        static const COrgCodePage page(1254);
        return page;
    }
    case 1255: {
        static const COrgCodePage page(1255);
        return page;
    }
    case 1256: {
        static const COrgCodePage page(1256);
        return page;
    }
    case 1257: {
        static const COrgCodePage page(1257);
        return page;
    }
    case 1258: {
        static const COrgCodePage page(1258);
        return page;
    }
    default: {
        static const COrgCodePage page(1252);
        return page;
    }
    }
}

// True only when the instance Get returns keeps the number asked for. 437 gets the default
// instance, numbered 1252, so the result is false. 1253 on a Qt without that decoder falls back to
// 1252 and is also false.
bool OrgIsKnownCodePage(int codePage) {
    return COrgCodePage::Get(codePage).Number() == codePage;
}

bool OrgIsDoubleByteCodePage(int codePage) {
    return COrgCodePage::Get(codePage).IsDoubleByte();
}

bool OrgIsLeadByte(int codePage, unsigned char byte) {
    return COrgCodePage::Get(codePage).IsLeadByte(byte);
}

QChar OrgCodePageChar(unsigned char byte, int codePage) {
    return QChar(COrgCodePage::Get(codePage).Char(byte));
}

// The result is sized to the byte count, because each byte yields at most one UTF-16 unit. It is
// left uninitialised and cut to length at the end.
QString OrgCodePageToUnicode(QByteArrayView bytes, int codePage) {
    const COrgCodePage& page = COrgCodePage::Get(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* const begin = text.data();
    QChar* out = begin;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    // Single-byte pages fill exactly one unit per byte, so this path returns without truncating.
    if (!page.IsDoubleByte()) {
        while (p < end)
            *out++ = QChar(page.Char(*p++));
        return text;
    }
    while (p < end) {
        const unsigned char byte = *p++;
        if (!page.IsLeadByte(byte)) {
            *out++ = QChar(page.Char(byte));
            continue;
        }
        // A lead byte at the end of the input gets 0. Any nonzero pair, U+FFFD included, consumes
        // the trail byte. A 0 emits U+FFFD for the lead byte alone and leaves the next byte to be
        // read on its own in the next pass.
        const char16_t pair = p < end ? page.Pair(byte, *p) : 0;
        if (pair != 0)
            ++p;
        *out++ = QChar(pair != 0 ? pair : char16_t(0xFFFD));
    }
    // Every consumed pair leaves the output one unit shorter than the input.
    text.truncate(out - begin);
    return text;
}

// Works on UTF-16 units; units below 0x80 are written as the same byte on every page.
QByteArray OrgUnicodeToCodePage(const QString& text, int codePage) {
    const ReverseMap& reverse = ReverseFor(codePage);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        const auto found = reverse.find(unit);
        if (found != reverse.end())
            bytes.append(found->second);
        else if (unit >= 0x80 && unit < 0xA0)
            bytes.append(static_cast<char>(unit)); // C1 controls travel as their own byte
        else {
            // A surrogate pair yields one "?" because the low half is skipped; a lone surrogate
            // yields its own "?".
            bytes.append('?');
            if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i; // one question mark for a whole character
        }
    }
    return bytes;
}
