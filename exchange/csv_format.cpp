/*
 * Converts between contact fields and delimited text. The export side turns CR, LF, semicolon and
 * comma into numeric entities; the import side decodes them, guesses the delimiter and whether the
 * first line holds field names, and cuts the text into records. ReadRecord is the one parser:
 * ForEachRecord walks the text with it, OrgCsvScanRecords keeps only each record's start and field
 * count, and OrgCsvRecordFields runs ReadRecord again at a saved start, so a span is only valid
 * for the text and delimiter that produced it. OrgCsvParseRecords keeps every field in a single
 * pass.
 */
#include "exchange/csv_format.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {
bool IsLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The position of the quote that closes a quoted field whose text starts at from, or -1. Pairs
// of quotes inside are data. Each search either ends where the parser then continues, or fails
// once: after a failure every later quote stands in a pair, so later fields that open a quote
// find its end within their own run of quotes. Parsing stays linear whatever the quotes.
qsizetype FindClosingQuote(const QChar* data, qsizetype size, qsizetype from) {
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] != QLatin1Char('"'))
            continue;
        // A doubled quote is data and is stepped over whole. Example: for a""b" searched from 0,
        // the quotes at 1 and 2 pair up and the one at 4 is returned.
        if (i + 1 < size && data[i + 1] == QLatin1Char('"')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// Copies from up to to while dropping the second quote of each pair; this relies on
// FindClosingQuote having shown that every quote before to belongs to a pair. Example: a""b gives
// a"b.
QString UnquotedText(const QChar* data, qsizetype from, qsizetype to) {
    QString text;
    text.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        text += data[i];
        if (data[i] == QLatin1Char('"'))
            ++i; // the second quote of a pair
    }
    return text;
}
} // namespace

// Each escaped character grows by three, so the reservation is only a lower bound. Example:
// "Smith, J" becomes "Smith&#44 J", which leaves the comma out of both delimiters' way.
QString OrgCsvEncodeField(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\r':
            out += QLatin1String("&#13");
            break;
        case '\n':
            out += QLatin1String("&#10");
            break;
        case ';':
            out += QLatin1String("&#59");
            break;
        case ',':
            out += QLatin1String("&#44");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString OrgCsvDecodeField(QStringView text) {
    // Fast path: without an ampersand nothing can decode.
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // i + 3 < size requires all four characters "&#dd" to lie inside the text. Example: in
        // a&#59b, i is 1, "59" gives ';', i moves to 4 and the loop steps on to 'b', giving a;b.
        if (text[i] == QLatin1Char('&') && i + 3 < text.size() && text[i + 1] == QLatin1Char('#')) {
            const QStringView code = text.mid(i + 2, 2);
            QChar decoded;
            if (code == QLatin1String("13"))
                decoded = QLatin1Char('\r');
            else if (code == QLatin1String("10"))
                decoded = QLatin1Char('\n');
            else if (code == QLatin1String("59"))
                decoded = QLatin1Char(';');
            else if (code == QLatin1String("44"))
                decoded = QLatin1Char(',');
            // An unknown code such as "&#65" leaves decoded null, so the ampersand is copied and
            // the scan goes on from the next character.
            if (!decoded.isNull()) {
                out += decoded;
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString OrgCsvDecodeBytes(const QByteArray& bytes, const SOrgTextEncoding& encoding, SOrgTextEncoding* used) {
    return OrgDecodeText(bytes, encoding, used);
}

SOrgCsvDelimiterGuess OrgCsvGuessDelimiter(const QString& text) {
    const QStringView sample = QStringView(text).left(kOrgCsvDelimiterSample);
    const qsizetype commas = sample.count(QLatin1Char(','));
    const qsizetype semicolons = sample.count(QLatin1Char(';'));
    const qsizetype tabs = sample.count(QLatin1Char('\t'));
    SOrgCsvDelimiterGuess guess;
    // Tabs must beat both counts strictly. Example: 3 tabs, 3 commas, 0 semicolons is no tab win;
    // commas then beat semicolons and ',' is chosen.
    if (tabs > commas && tabs > semicolons) {
        guess.delimiter = QLatin1Char('\t');
        guess.decided = true;
    } else if (commas != semicolons) {
        guess.delimiter = commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
        guess.decided = true;
    }
    return guess;
}

QString OrgCsvFirstLine(const QString& text, bool* hasLineEnd) {
    const auto end = std::find_if(text.cbegin(), text.cend(), IsLineEnd);
    // Without a CR or LF the whole text is returned and hasLineEnd is false.
    if (hasLineEnd)
        *hasLineEnd = end != text.cend();
    return text.left(end - text.cbegin());
}

int OrgCsvHeaderScore(const QString& line) {
    static const char* const kWords[] = {"e-mail", "email", "name", "phone", "mobile", "city", "adres"};
    // Words count as substrings, each once. Example: "Name;E-mail;Phone;City" holds four, then +1
    // for no at sign and +1 for no zero, scoring 6.
    int score = 0;
    for (const char* word : kWords)
        if (line.contains(QLatin1String(word), Qt::CaseInsensitive))
            ++score;
    score += line.contains(QLatin1Char('@')) ? -1 : 1;
    score += line.contains(QLatin1Char('0')) ? -1 : 1;
    return score;
}

namespace {
// Words of the field names in address-book exports, lower case, with and without accents where
// programs write them both ways. A field counts when one of its words is here. Words that data
// holds as often as headers do ("via", "rue", "home") are left out.
const QSet<QString>& HeaderWords() {
    // Built once, on the first call, from the UTF-8 literals below; words listed under two
    // languages, such as "firma" and "telefon", are kept once by the set. Entries are lower case
    // because IsHeaderField lowers each letter before the lookup.
    static const QSet<QString> words = [] {
        const char* const list[] = {
            // English
            "name",
            "first",
            "middle",
            "last",
            "given",
            "family",
            "surname",
            "nickname",
            "title",
            "suffix",
            "prefix",
            "company",
            "organization",
            "organisation",
            "department",
            "job",
            "e-mail",
            "email",
            "mail",
            "phone",
            "telephone",
            "mobile",
            "cell",
            "fax",
            "pager",
            "street",
            "address",
            "city",
            "state",
            "province",
            "zip",
            "postal",
            "postcode",
            "country",
            "region",
            "web",
            "website",
            "homepage",
            "birthday",
            "anniversary",
            "notes",
            "note",
            "categories",
            // German
            "vorname",
            "nachname",
            "zweiter",
            "anrede",
            "titel",
            "firma",
            "abteilung",
            "position",
            "e-mail-adresse",
            "telefon",
            "mobiltelefon",
            "handy",
            "mobil",
            "straße",
            "strasse",
            "ort",
            "stadt",
            "plz",
            "postleitzahl",
            "bundesland",
            "land",
            "webseite",
            "geburtstag",
            "notizen",
            // French
            "prénom",
            "prenom",
            "nom",
            "civilité",
            "société",
            "entreprise",
            "courriel",
            "adresse",
            "téléphone",
            "telephone",
            "portable",
            "ville",
            "pays",
            "anniversaire",

            // Spanish
            "nombre",
            "apellido",
            "apellidos",
            "empresa",
            "correo",
            "electrónico",
            "teléfono",
            "telefono",
            "móvil",
            "movil",
            "celular",
            "dirección",
            "direccion",
            "ciudad",
            "provincia",
            "país",
            "pais",
            "cumpleaños",
            "notas",
            // Italian
            "nome",
            "cognome",
            "secondo",
            "società",
            "azienda",
            "posta",
            "elettronica",
            "cellulare",
            "indirizzo",
            "città",
            "citta",
            "paese",
            "compleanno",

            // Polish
            "imię",
            "imie",
            "nazwisko",
            "drugie",
            "firma",
            "stanowisko",
            "adres",
            "telefon",
            "komórkowy",
            "komorkowy",
            "komórka",
            "ulica",
            "miasto",
            "kod",
            "pocztowy",
            "kraj",
            "województwo",
            "urodziny",
            "uwagi",
            "notatki",
            // Czech
            "jméno",
            "jmeno",
            "příjmení",
            "prijmeni",
            "společnost",
            "mobilní",
            "mobil",
            "ulice",
            "město",
            "mesto",
            "psč",
            "psc",
            "země",
            "zeme",
            "narozeniny",
            "poznámka",
            "poznámky",

            // Dutch
            "voornaam",
            "achternaam",
            "tussenvoegsel",
            "bedrijf",
            "functie",
            "e-mailadres",
            "telefoonnummer",
            "mobiel",
            "straat",
            "plaats",
            "woonplaats",
            "postcode",
            "verjaardag",
            "notities",
        };
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromUtf8(word));
        return set;
    }();
    return words;
}

bool IsHeaderField(QStringView field) {
    // Words are runs of letters (and the hyphens of "e-mail"); "E-mail 2 Address" and
    // "Telefon (privat)" have theirs.
    const QSet<QString>& words = HeaderWords();
    QString word;
    // Trailing hyphens are dropped before the lookup, and the word is cleared on every call, so
    // any non-letter ends the word in progress.
    const auto check = [&]() {
        while (word.endsWith(QLatin1Char('-')))
            word.chop(1);
        const bool known = !word.isEmpty() && words.contains(word);
        word.clear();
        return known;
    };
    for (QChar c : field) {
        // A hyphen joins a word only once one has begun, so a leading hyphen never starts one.
        if (c.isLetter() || (c == QLatin1Char('-') && !word.isEmpty())) {
            word += c.toLower();
        } else if (check()) {
            return true;
        }
    }
    // The last word has no character after it to trigger the check.
    return check();
}
} // namespace

bool OrgCsvHasHeaderWords(const QString& line, QChar delimiter) {
    // An at sign anywhere marks the line as data.
    if (line.contains(QLatin1Char('@')))
        return false;
    int known = 0;
    int fields = 0;
    // The split ignores quoting, so a delimiter inside quotes splits a field; a single leading and
    // trailing quote are then stripped, not unescaped.
    for (QStringView field : QStringView(line).split(delimiter)) {
        field = field.trimmed();
        if (field.startsWith(QLatin1Char('"')))
            field = field.mid(1);
        if (field.endsWith(QLatin1Char('"')))
            field.chop(1);
        if (field.trimmed().isEmpty())
            continue;
        ++fields;
        known += IsHeaderField(field) ? 1 : 0;
    }
    // Empty fields count toward neither side. Example: "Vorname;Nachname;Straße;Kundennr" has 4
    // fields and 3 known, and 3 >= 3 with 6 >= 4 makes it a header.
    return known >= 3 && known * 2 >= fields;
}

bool OrgCsvLooksLikeHeader(const QString& text, QChar delimiter) {
    bool hasLineEnd = false;
    const QString line = OrgCsvFirstLine(text, &hasLineEnd);
    // A text without a line end is never taken for a header, whatever its score.
    return hasLineEnd &&
           (OrgCsvHeaderScore(line) > kOrgCsvHeaderThreshold || OrgCsvHasHeaderWords(line, delimiter));
}

namespace {
bool Quoting(QChar delimiter) {
    // A quote or a line end as the delimiter leaves quoting nothing to mean.
    return delimiter != QLatin1Char('"') && !IsLineEnd(delimiter);
}

// Reads the record that begins at pos (not a line end) and returns the position after its line
// end. Every field is counted; the first maxFields are put into out when there is one.
qsizetype ReadRecord(const QString& text, qsizetype pos, QChar delimiter, qsizetype& fieldCount,
                     QStringList* out, qsizetype maxFields) {
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    const bool quoting = Quoting(delimiter);
    fieldCount = 0;
    for (;;) {
        // Fields past maxFields are still counted and scanned, only not kept.
        const bool keep = out && fieldCount < maxFields;
        QString field;
        bool quoted = false;
        // When no closing quote is found, quoted stays false and the field is read from its
        // opening quote as plain text.
        if (quoting && pos < size && data[pos] == QLatin1Char('"')) {
            const qsizetype close = FindClosingQuote(data, size, pos + 1);
            if (close >= 0) {
                if (keep)
                    field = UnquotedText(data, pos + 1, close);
                pos = close + 1;
                quoted = true;
            }
        }
        const qsizetype start = pos;
        while (pos < size && data[pos] != delimiter && !IsLineEnd(data[pos]))
            ++pos;
        // Text after a closing quote is added raw, while an unquoted field has its entities
        // decoded. Example: "a;b"x;c gives a;bx and then c.
        if (keep) {
            const QStringView piece(data + start, pos - start);
            if (quoted)
                field += piece;
            else
                field = OrgCsvDecodeField(piece);
            out->append(std::move(field));
        }
        ++fieldCount;
        // A delimiter at the very end gives one more, empty field, so "a;" has two fields; the
        // loop always counts at least one.
        if (pos < size && data[pos] == delimiter) {
            ++pos;
            continue;
        }
        break;
    }
    // CR, LF and CR LF are each consumed as one line end; an LF followed by a CR ends at the LF,
    // and ForEachRecord skips the CR.
    if (pos < size && data[pos] == QLatin1Char('\r'))
        ++pos;
    if (pos < size && data[pos] == QLatin1Char('\n'))
        ++pos;
    return pos;
}

// Calls visit(start, field count) for every record in order; empty lines are skipped.
template <typename Visit>
void ForEachRecord(const QString& text, QChar delimiter, QStringList* out, qsizetype maxFields, Visit visit) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (IsLineEnd(text[pos])) {
            ++pos; // an empty line, or the LF of a CR LF already ended by the record before
            continue;
        }
        const qsizetype start = pos;
        qsizetype fields = 0;
        // ReadRecord appends to out rather than replacing it, so a visitor that keeps fields must
        // take and reset them.
        pos = ReadRecord(text, pos, delimiter, fields, out, maxFields);
        visit(start, fields);
    }
}
} // namespace

std::vector<SOrgCsvRecordSpan> OrgCsvScanRecords(const QString& text, QChar delimiter) {
    std::vector<SOrgCsvRecordSpan> spans;
    // With no output list no field text is built, though quoted fields are still searched for
    // their ends.
    ForEachRecord(text, delimiter, nullptr, 0, [&](qsizetype start, qsizetype fields) {
        spans.push_back({start, fields});
    });
    return spans;
}

QStringList OrgCsvRecordFields(const QString& text, const SOrgCsvRecordSpan& span, QChar delimiter,
                               int maxFields) {
    QStringList fields;
    // An out-of-range start or one on a line end yields an empty list instead of a record that was
    // never scanned.
    if (span.start < 0 || span.start >= text.size() || IsLineEnd(text[span.start]))
        return fields;
    // The reservation is capped by maxFields, so a record counted with huge numbers of fields does
    // not reserve for all of them.
    fields.reserve(std::min<qsizetype>(span.fields, maxFields));
    qsizetype count = 0;
    ReadRecord(text, span.start, delimiter, count, &fields, maxFields);
    return fields;
}

std::vector<QStringList> OrgCsvParseRecords(const QString& text, QChar delimiter) {
    std::vector<QStringList> records;
    QStringList fields;
    // The unlimited maximum keeps every field; the lambda moves them into records and leaves a
    // fresh empty list for the next record.
    ForEachRecord(text, delimiter, &fields, std::numeric_limits<qsizetype>::max(), [&](qsizetype, qsizetype) {
        records.push_back(std::move(fields));
        fields = QStringList();
    });
    return records;
}

qsizetype OrgCsvCountLines(const QString& text) {
    qsizetype lines = 0;
    const qsizetype size = text.size();
    // An LF counts once, and a CR only when no LF follows, so CR LF is one line. Example:
    // "a\r\nb\rc" gives 2; text after the last line end adds nothing, so "a\nb" gives 1.
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == QLatin1Char('\n'))
            ++lines;
        else if (text[i] == QLatin1Char('\r') && (i + 1 >= size || text[i + 1] != QLatin1Char('\n')))
            ++lines;
    }
    return lines;
}
