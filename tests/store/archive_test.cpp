/*
 * Tests COrgArchive, which writes and reads little-endian bytes: numbers, counts, strings, string
 * arrays and dates. Strings are written in a tagged 16-bit form whose length prefix widens as the
 * text grows, and untagged 8-bit forms can also be read. A writer built with no bytes collects
 * output in Data(). A reader built from bytes consumes them in the order they were written and
 * throws COrgArchiveError on truncated or malformed input.
 */
#include "store/archive.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {
QByteArray WriteString(QString text) {
    COrgArchive ar;
    ar.String(text);
    return ar.Data();
}

QString ReadString(const QByteArray& bytes) {
    COrgArchive ar(bytes);
    QString text;
    ar.String(text);
    // Every read must use up exactly the bytes written, so a prefix read too long or too short
    // fails here too.
    EXPECT_EQ(ar.Remaining(), 0);
    return text;
}
} // namespace

TEST(ArchiveString, LengthPrefixBoundaries) {
    struct Case {
        int length;
        const char* prefix;
    };
    // The lengths sit on each side of the points where the length prefix widens. The expected
    // total is always the prefix plus two bytes per character: 300 characters give the prefix plus
    // 600 bytes.
    const Case cases[] = {
        {0, "FF FEFF 00"},
        {254, "FF FEFF FE"},
        {255, "FF FEFF FF FF00"},
        {300, "FF FEFF FF 2C01"},
        {65533, "FF FEFF FF FDFF"},
        {65534, "FF FEFF FF FFFF FEFF0000"},
        {70000, "FF FEFF FF FFFF 70110100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // U+0105 is outside Latin-1, so the writer cannot pick a one-byte form and each character
        // takes two bytes.
        const QString text(c.length, QChar(u'\u0105'));
        const QByteArray bytes = WriteString(text);
        const QByteArray prefix = OrgHex(c.prefix);
        EXPECT_EQ(bytes.left(prefix.size()).toHex(), prefix.toHex());
        EXPECT_EQ(bytes.size(), prefix.size() + 2 * c.length);
        EXPECT_EQ(ReadString(bytes), text);
    }
}

TEST(ArchiveString, UntaggedEightBitFormsReadAsWindows1252) {
    struct Case {
        const char* label;
        QByteArray bytes;
        QString text;
    };
    // The two buffers use the wider untagged length forms with lengths just past the narrower
    // limits: 256 and 65536 bytes.
    QByteArray word = OrgHex("FF 0001") + QByteArray(256, 'x');
    QByteArray dword = OrgHex("FF FFFF 00000100") + QByteArray(65536, 'y');
    const Case cases[] = {
        {"short", OrgHex("03 80 E9 41"), QString::fromUtf8("€éA")},
        {"empty", OrgHex("00"), QString()},
        {"word length", word, QString(256, QLatin1Char('x'))},
        {"dword length", dword, QString(65536, QLatin1Char('y'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadString(c.bytes), c.text);
    }
    // And such a string goes back tagged.
    EXPECT_EQ(WriteString(QString::fromUtf8("é")).toHex(), OrgHex("FF FEFF 01 E900").toHex());
}

TEST(ArchiveString, ShortAndHostileInput) {
    // Each input ends early or is malformed. The read must throw rather than read past the end or
    // size a buffer from the claimed length.
    const char* cases[] = {
        "",                            // nothing at all
        "05 41 42",                    // three of five bytes
        "FF",                          // marker without its word
        "FF FEFF",                     // tag without a length
        "FF FEFF 02 4100",             // half the text
        "FF FEFF FF FFFF FFFFFFFF 41", // a length of four billion
        "FF FEFF FF FEFF 00",          // the tag twice
    };
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        COrgArchive ar(OrgHex(hex));
        QString text;
        EXPECT_THROW(ar.String(text), COrgArchiveError);
    }
}

TEST(ArchiveNumbers, LittleEndianAndCounts) {
    COrgArchive ar;
    quint8 b = 0xAB;
    quint16 w = 0x1234;
    quint32 d = 0xDEADBEEF;
    qint64 q = -2;
    double x = 1.0;
    // 65534 still fits in a two-byte count, while 65535 switches to a longer form: six bytes in
    // the expected output.
    quint32 small = 65534, big = 65535;
    ar.Byte(b);
    ar.Word(w);
    ar.Dword(d);
    ar.Int64(q);
    ar.Double(x);
    ar.Count(small);
    ar.Count(big);
    // Every value is compared as written bytes, lowest byte first. The double 1.0 appears as its
    // eight IEEE 754 bytes.
    EXPECT_EQ(ar.Data().toHex(),
              OrgHex("AB 3412 EFBEADDE FEFFFFFFFFFFFFFF 000000000000F03F FEFF FFFF FFFF0000").toHex());

    COrgArchive in(ar.Data());
    quint8 b2;
    quint16 w2;
    quint32 d2, c1, c2;
    qint64 q2;
    double x2;
    in.Byte(b2);
    in.Word(w2);
    in.Dword(d2);
    in.Int64(q2);
    in.Double(x2);
    in.Count(c1);
    in.Count(c2);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(q2, q);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(c1, 65534u);
    EXPECT_EQ(c2, 65535u);
    EXPECT_EQ(in.Remaining(), 0);
    // Once everything is consumed, any further read throws.
    EXPECT_THROW(in.Byte(b2), COrgArchiveError);
}

TEST(ArchiveArrays, StringArrayAndDateTime) {
    COrgArchive ar;
    QStringList list{QStringLiteral("a"), QString(), QStringLiteral("ccc")};
    COrgDateTime when(45000.5, COrgDateTime::Null);
    ar.StringArray(list);
    ar.DateTime(when);
    // The array starts with its element count. Three strings take a two-byte count.
    EXPECT_EQ(ar.Data().left(2).toHex(), OrgHex("0300").toHex());
    COrgArchive in(ar.Data());
    QStringList list2;
    COrgDateTime when2;
    in.StringArray(list2);
    in.DateTime(when2);
    // The null QString in the middle comes back equal to the original, so the empty element keeps
    // its place.
    EXPECT_EQ(list2, list);
    EXPECT_EQ(when2, when);
    // A count of strings that cannot fit in what remains is refused before anything is allocated.
    COrgArchive hostile(OrgHex("FFFF FFFFFFFF 00"));
    EXPECT_THROW(hostile.StringArray(list2), COrgArchiveError);
}
