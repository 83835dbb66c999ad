#include "exchange/csv_format.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {
using Records = std::vector<QStringList>;

QString Repeat(const char* piece, int times) {
    return QString::fromUtf8(piece).repeated(times);
}

// Parsed at once, and scanned first and read record by record, a text gives the same records.
void ExpectRecords(const QString& text, QChar delimiter, const Records& expected) {
    EXPECT_EQ(OrgCsvParseRecords(text, delimiter), expected);
    const std::vector<SOrgCsvRecordSpan> spans = OrgCsvScanRecords(text, delimiter);
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].fields, expected[i].size());
        EXPECT_EQ(OrgCsvRecordFields(text, spans[i], delimiter), expected[i]);
    }
}
} // namespace

TEST(CsvField, EntitiesBothWays) {
    struct SCase {
        const char* text;
        const char* encoded;
    };
    const SCase cases[] = {
        {"1 Main St\r\nApt 4", "1 Main St&#13&#10Apt 4"},
        {"Quill, Sons; Daughters", "Quill&#44 Sons&#59 Daughters"},
        {"\\Friends;\\Work", "\\Friends&#59\\Work"},
        {"Tom & Jerry &#", "Tom & Jerry &#"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgCsvEncodeField(QString::fromUtf8(c.text)), QString::fromUtf8(c.encoded));
        EXPECT_EQ(OrgCsvDecodeField(QString::fromUtf8(c.encoded)), QString::fromUtf8(c.text));
    }
    // Only the four entities, without a closing semicolon, are read; other texts stay.
    EXPECT_EQ(OrgCsvDecodeField(u"a&#59b"), QStringLiteral("a;b"));
    EXPECT_EQ(OrgCsvDecodeField(u"&#59;"), QStringLiteral(";;"));
    EXPECT_EQ(OrgCsvDecodeField(u"&#60 &amp; &#5"), QStringLiteral("&#60 &amp; &#5"));
}

TEST(CsvDelimiter, TheMoreFrequentOfCommaAndSemicolonWins) {
    struct SCase {
        QString text;
        QChar delimiter;
        bool decided;
    };
    const SCase cases[] = {
        {Repeat("a,", 10) + Repeat("b;", 3), QLatin1Char(','), true},
        {Repeat("a;", 4) + Repeat("b,", 3), QLatin1Char(';'), true},
        {Repeat("a,b;", 3), QLatin1Char(';'), false},
        {QStringLiteral("no delimiter at all\r\nsecond"), QLatin1Char(';'), false},
        {QString(), QLatin1Char(';'), false},
        // Only the first 2001 characters count: the commas after them are not seen.
        {Repeat("x", 1999) + Repeat(";", 2) + Repeat(",", 50), QLatin1Char(';'), true},
        {Repeat("x", 1999) + Repeat(";", 1) + Repeat(",", 50), QLatin1Char(';'), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const SOrgCsvDelimiterGuess guess = OrgCsvGuessDelimiter(c.text);
        EXPECT_EQ(guess.delimiter, c.delimiter);
        EXPECT_EQ(guess.decided, c.decided);
    }
}

TEST(CsvHeader, ScoresOfFirstLines) {
    struct SCase {
        const char* line;
        int score;
    };
    const SCase cases[] = {
        {"Name;E-mail;Phone;City;Mobile", 7},
        {"name;e-mail;phone;city;mobile", 7},
        {"Ada Quill;ada@example.com;555 0100", -2},
        {"First Name,Last Name,Primary Email,Mobile Number", 5},
        {"Vorname;Nachname;E-Mail-Adresse", 5},
        {"E-mail;Email;Name;Phone;Mobile;City;Adres", 9},
        {"abc", 2},
        {"a@b 0", -2},
        {"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(OrgCsvHeaderScore(QString::fromUtf8(c.line)), c.score);
    }
}

TEST(CsvHeader, AboveFourOnTheFirstLineMakesAHeader) {
    struct SCase {
        const char* text;
        bool header;
    };
    const SCase cases[] = {
        {"Name;E-mail;Phone;City;Mobile\r\nAda;ada@example.com;555;Ashby;556", true},
        {"Name;E-mail;Phone;City;Mobile\nx", true},
        // A line ended by a CR alone is a line too.
        {"Name;E-mail;Phone;City;Mobile\rx", true},
        // The last character of a line without a CR is part of it: "Phone" still counts.
        {"Name;Email;Phone\nx", true},
        {"Ada Quill;ada@example.com;020 7946 0000\r\nName;E-mail;Phone;City;Mobile", false},
        {"Name;Phone\r\n", false},
        // A single line is never a header.
        {"Name;E-mail;Phone;City;Mobile", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgCsvLooksLikeHeader(QString::fromUtf8(c.text)), c.header);
    }
}

TEST(CsvHeader, FieldNamesOfAddressBooksInOtherLanguagesMakeAHeader) {
    struct SCase {
        const char* text;
        QChar delimiter;
        bool header;
    };
    const SCase cases[] = {
        {"Vorname;Nachname;Firma;Straße;PLZ;Ort;Telefon (privat);E-Mail-Adresse\r\nx", ';', true},
        {"Imię;Nazwisko;Ulica;Kod pocztowy;Miasto;Telefon\r\nx", ';', true},
        {"Jméno,Příjmení,Ulice,Město,PSČ,Telefon\r\nx", ',', true},
        {"Prénom;Nom;Société;Adresse;Ville;Code postal;Téléphone\r\nx", ';', true},
        {"Nombre,Apellidos,Empresa,Dirección,Ciudad,Teléfono móvil\r\nx", ',', true},
        {"Nome;Cognome;Indirizzo;Città;CAP;Cellulare\r\nx", ';', true},
        {"Voornaam;Achternaam;Straat;Postcode;Woonplaats;Mobiel\r\nx", ';', true},
        {"\"First Name\"\t\"Last Name\"\t\"Company\"\r\nx", '\t', true},
        // Data, even where a word or two look like field names.
        {"Jan;Kowalski;ul. Długa 5;00-950;Warszawa\r\nx", ';', false},
        {"Mario;Rossi;Via Roma 1;Roma;Telefono\r\nx", ';', false},
        {"Jan;Nowak;Firma;Miasto;jan@example.pl\r\nx", ';', false},
        // Field names, but cut at the wrong character they are one field.
        {"Vorname;Nachname;Telefon;Ort\r\nx", ',', false},
        // Two English words alone stay with the score (4, not a header).
        {"Name;Phone\r\n", ';', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgCsvLooksLikeHeader(QString::fromUtf8(c.text), c.delimiter), c.header);
    }
}

TEST(CsvDelimiter, TabsWinOnlyWhenMoreFrequentThanBoth) {
    struct SCase {
        const char* text;
        QChar delimiter;
        bool decided;
    };
    const SCase cases[] = {
        {"First\tLast\tCity\r\nAda\tQuill\tAshby", '\t', true},
        {"Smith, John\tSmith\tAshby, Kent\tUK", '\t', true},
        // As many tabs as commas: the old rule, which picks the comma.
        {"a,b\tc", ',', true},
        {"a;b,c\td", ';', false},
        {"a\tb;c;d", ';', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SOrgCsvDelimiterGuess guess = OrgCsvGuessDelimiter(QString::fromUtf8(c.text));
        EXPECT_EQ(guess.delimiter, c.delimiter);
        EXPECT_EQ(guess.decided, c.decided);
    }
}

TEST(CsvRecords, LineEndsEmptyLinesAndTrailingPieces) {
    struct SCase {
        const char* text;
        Records records;
    };
    const SCase cases[] = {
        {"a;b\r\nc;d", {{"a", "b"}, {"c", "d"}}},
        {"a;b\nc;d\n", {{"a", "b"}, {"c", "d"}}},
        {"a;b\rc;d\r", {{"a", "b"}, {"c", "d"}}},
        {"a\r\n\r\n\n\rb\r\n", {{"a"}, {"b"}}},
        {"a;;\r\n;", {{"a", "", ""}, {"", ""}}},
        {"one", {{"one"}}},
        {"x&#59y;z&#13&#10w", {{"x;y", "z\r\nw"}}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRecords(QString::fromUtf8(c.text), QLatin1Char(';'), c.records);
    }
}

TEST(CsvRecords, QuotedFieldsAsAddressBooksWriteThem) {
    struct SCase {
        const char* text;
        Records records;
    };
    const SCase cases[] = {
        {R"("Smith, John",john@example.com)", {{"Smith, John", "john@example.com"}}},
        {R"("He said ""hi""",x)", {{"He said \"hi\"", "x"}}},
        {"\"22 Orchard Close\r\nFenwick\",Fenwick\r\nnext",
         {{"22 Orchard Close\r\nFenwick", "Fenwick"}, {"next"}}},
        {"\"\",\"\"\n", {{"", ""}}},
        // Inside quotes the text is taken as it is: no entities.
        {R"("a&#44b",a&#44b)", {{"a&#44b", "a,b"}}},
        // What follows the closing quote belongs to the field.
        {R"("abc"def,g)", {{"abcdef", "g"}}},
        // A quote that does not begin the field is an ordinary character.
        {R"(ab"c,"d")", {{"ab\"c", "d"}}},
        {R"( "a",b)", {{" \"a\"", "b"}}},
        // An opening quote that is never closed: the field is read as any other.
        {"\"unclosed,b\r\nc,d", {{"\"unclosed", "b"}, {"c", "d"}}},
        {"x,\"\"\"", {{"x", "\"\"\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRecords(QString::fromUtf8(c.text), QLatin1Char(','), c.records);
    }
    // A quote chosen as the delimiter ends quoting.
    ExpectRecords(QStringLiteral("a\"b\"c"), QLatin1Char('"'), Records{{"a", "b", "c"}});
}

TEST(CsvRecords, FieldsBeyondTheColumnLimitAreCountedButNotRead) {
    const QString text = QStringLiteral("x") + Repeat(";y", 5000) + QStringLiteral("\nlast");
    const std::vector<SOrgCsvRecordSpan> spans = OrgCsvScanRecords(text, QLatin1Char(';'));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].fields, 5001);
    const QStringList fields = OrgCsvRecordFields(text, spans[0], QLatin1Char(';'));
    ASSERT_EQ(fields.size(), kOrgCsvMaxColumns);
    EXPECT_EQ(fields.front(), "x");
    EXPECT_EQ(fields.back(), "y");
    EXPECT_EQ(OrgCsvRecordFields(text, spans[1], QLatin1Char(';')), QStringList{"last"});
}

TEST(CsvRecords, LineCount) {
    EXPECT_EQ(OrgCsvCountLines(QStringLiteral("a\r\nb\rc\nd")), 3);
    EXPECT_EQ(OrgCsvCountLines(QStringLiteral("\r\n\r\n\r")), 3);
    EXPECT_EQ(OrgCsvCountLines(QStringLiteral("one")), 0);
}

TEST(CsvBytes, EncodingsAFileMayComeIn) {
    const QString text = QString::fromUtf8("Jürgen;Weißmann €");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    struct SCase {
        const char* name;
        QByteArray bytes;
    };
    const SCase cases[] = {
        {"UTF-16LE with its mark", utf16},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8 without it", text.toUtf8()},
        {"Windows-1252", QByteArray("J\xFCrgen;Wei\xDFmann \x80")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrgCsvDecodeBytes(c.bytes), text);
    }
    EXPECT_EQ(OrgCsvDecodeBytes(QByteArray()), QString());
    // An odd byte at the end of UTF-16 text does not take the text with it.
    EXPECT_TRUE(OrgCsvDecodeBytes(utf16 + 'x').startsWith(text));
}
