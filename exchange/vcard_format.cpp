/*
 * Turns a vCard file's bytes into cards of properties, and writes properties back as folded
 * content lines. Reading runs in stages: FallbackPage picks one code page for the whole file,
 * Unfold joins physical lines, and ParseLine splits each line into group, name, parameters and
 * value. ParseLine undoes quoted-printable and the character set but leaves escapes, which the
 * property's Text, Components and List helpers undo on demand. OrgReadVCards walks the unfolded
 * lines with a small state machine (current card, nesting depth, truncation) and collects a
 * problems list. COrgVCardWriter builds every line through Content, which folds and ends it, so
 * Begin, Raw, Text and Structured all share one folding rule.
 */
#include "exchange/vcard_format.h"

#include "exchange/text_encoding.h"
#include "platform/code_page.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace {
// One unfolded line, still as bytes: the character set of its value is known only once its
// parameters are read.
struct SRawLine {
    QByteArray bytes;
    int number = 0; // of its first physical line, for the problems list
};

// The decoder is stateless and only its error flag is used; the decoded text itself is thrown
// away.
bool IsValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Physical lines end at CR LF, LF or CR. A line that begins with a blank or a tab continues the
// one before (its first character goes); a quoted-printable value that ends with "=" continues
// on the next line as it is (2.1 folds those so).
std::vector<SRawLine> Unfold(const QByteArray& bytes) {
    // Examples: "NOTE:ab" followed by " cd" gives "NOTE:abcd";
    // "NOTE;ENCODING=QUOTED-PRINTABLE:ab=" followed by "cd" gives
    // "NOTE;ENCODING=QUOTED-PRINTABLE:abcd". Lines that are blank or only whitespace are dropped.
    std::vector<SRawLine> lines;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    int number = 0;
    bool softBreak = false;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        QByteArrayView line(data + pos, end - pos);
        ++number;
        // CR, LF and CR LF each count as one line end; a CR then LF is consumed together so it is
        // not read as an empty line.
        if (end < size && data[end] == '\r')
            ++end;
        if (end < size && data[end] == '\n')
            ++end;
        pos = end;
        // A soft break applies only when the previous line ended with "=" and its head named
        // QUOTED-PRINTABLE, as worked out at the bottom of the loop.
        if (softBreak && !lines.empty()) {
            lines.back().bytes.chop(1); // the "=" of the soft break
            lines.back().bytes.append(line);
        } else if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back().bytes.append(line.sliced(1));
        } else if (!line.trimmed().isEmpty()) {
            lines.push_back({line.toByteArray(), number});
        } else {
            softBreak = false;
            continue;
        }
        // Recomputed after every kept or joined line, so a value broken across several soft breaks
        // keeps joining until a line no longer ends with "=".
        const QByteArray& current = lines.back().bytes;
        const qsizetype colon = current.indexOf(':');
        softBreak =
            colon > 0 && current.endsWith('=') && current.first(colon).toUpper().contains("QUOTED-PRINTABLE");
    }
    return lines;
}

// Example: 'B' and 'b' both give 11; anything that is not a hex digit gives -1, which the callers
// treat as "not an escape".
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(QByteArrayView in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // "=3D" becomes a single '='. An '=' not followed by two hex digits is copied as it
        // stands.
        if (in[i] == '=' && i + 2 < in.size() && HexDigit(in[i + 1]) >= 0 && HexDigit(in[i + 2]) >= 0) {
            out.append(static_cast<char>(HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2])));
            i += 2;
        } else if (in[i] == '=' && i + 1 == in.size()) {
            // a soft break left at the end
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

// The order is: an explicit UTF-8 label, then any encoding the program's own parser knows, then
// any name Qt can convert. Only an empty or unknown charset falls through to the file-wide
// fallback.
QString DecodeCharset(const QByteArray& bytes, const QString& charset, int fallbackPage) {
    if (!charset.isEmpty()) {
        const QString name = charset.toLower();
        SOrgTextEncoding encoding;
        if (name == QLatin1String("utf-8"))
            return OrgDecodeText(bytes, {SOrgTextEncoding::Utf8, 0});
        if (OrgParseTextEncoding(name, encoding) && encoding.kind != SOrgTextEncoding::Auto)
            return OrgDecodeText(bytes, encoding);
        // ISO-8859-1, Shift_JIS...: whatever this Qt can convert.
        QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // Page 0: the whole file is UTF-8, no need to look at each value.
    if (fallbackPage == 0 || IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return OrgCodePageToUnicode(bytes, fallbackPage);
}

// Cuts at a separator outside double quotes (parameter values may quote ";" and ":").
qsizetype FindUnquoted(QByteArrayView text, char wanted, qsizetype from) {
    // Each double quote toggles the quoted state, so in `TYPE="a;b";X` the first separator found
    // is the one after the closing quote. Returns -1 when there is none.
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (!quoted && text[i] == wanted)
            return i;
    }
    return -1;
}

// An escaped pair is copied whole, so "\;" never splits: "Doe;John\;Jr" gives "Doe" and "John;Jr".
// There is always at least one piece, so an empty value gives one empty piece. A lone trailing
// backslash is copied as a plain character.
QStringList SplitUnescaped(QStringView value, QChar separator, bool unescape = true) {
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            piece += value[i];
            piece += value[++i];
        } else if (value[i] == separator) {
            pieces << (unescape ? OrgVCardUnescape(piece) : piece);
            piece.clear();
        } else {
            piece += value[i];
        }
    }
    pieces << (unescape ? OrgVCardUnescape(piece) : piece);
    return pieces;
}

QString Unquote(QString text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// The types 2.1 writes as bare words.
bool IsEncodingWord(const QString& word) {
    return word == QLatin1String("QUOTED-PRINTABLE") || word == QLatin1String("BASE64") ||
           word == QLatin1String("8BIT") || word == QLatin1String("7BIT") || word == QLatin1String("B");
}

// Reads one unfolded line into a property; false when it is not one (no name or no colon).
bool ParseLine(const QByteArray& line, int fallbackPage, SOrgVCardProperty& property) {
    // The first colon outside quotes ends the head, so the value itself may contain further
    // colons. A colon at position 0 means the line has no name.
    const qsizetype colon = FindUnquoted(line, ':', 0);
    if (colon <= 0)
        return false;
    const QByteArrayView head(line.constData(), colon);
    qsizetype semicolon = FindUnquoted(head, ';', 0);
    QByteArrayView nameBytes = semicolon < 0 ? head : head.first(semicolon);
    // Only the first dot separates group from name: "item1.EMAIL" gives group "item1" and name
    // "EMAIL".
    const qsizetype dot = nameBytes.indexOf('.');
    if (dot >= 0) {
        property.group = QString::fromLatin1(nameBytes.first(dot));
        nameBytes = nameBytes.sliced(dot + 1);
    }
    property.name = QString::fromLatin1(nameBytes).trimmed().toUpper();
    if (property.name.isEmpty())
        return false;
    // Names and groups are ASCII letters, digits and hyphens: nothing else could be written back.
    const auto isToken = [](const QString& text) {
        for (QChar c : text)
            if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == QLatin1Char('-')))
                return false;
        return true;
    };
    // An empty group passes this check, because the loop has no characters to reject.
    if (!isToken(property.name) || !isToken(property.group))
        return false;

    QString charset;
    bool quotedPrintable = false;
    while (semicolon >= 0) {
        const qsizetype next = FindUnquoted(head, ';', semicolon + 1);
        const QByteArrayView param =
            head.sliced(semicolon + 1, (next < 0 ? head.size() : next) - semicolon - 1);
        semicolon = next;
        // Empty parameters, as in "TEL;;HOME", are skipped and do not count toward the limit.
        if (param.trimmed().isEmpty())
            continue;
        // Parameters beyond kOrgVCardMaxParams are dropped without a problem entry, but the value
        // is still read.
        if (static_cast<int>(property.params.size()) >= kOrgVCardMaxParams)
            break;
        SOrgVCardParam parsed;
        const qsizetype equals = param.indexOf('=');
        if (equals < 0) {
            const QString word = QString::fromUtf8(param).trimmed().toUpper();
            parsed.name = IsEncodingWord(word) ? QStringLiteral("ENCODING") : QStringLiteral("TYPE");
            parsed.values << word;
        } else {
            parsed.name = QString::fromUtf8(param.first(equals)).trimmed().toUpper();
            const QString values = QString::fromUtf8(param.sliced(equals + 1));
            // Values are separated by commas outside quotes.
            QString value;
            bool quoted = false;
            for (QChar c : values) {
                if (c == QLatin1Char('"'))
                    quoted = !quoted;
                if (c == QLatin1Char(',') && !quoted) {
                    parsed.values << Unquote(value.trimmed());
                    value.clear();
                } else {
                    value += c;
                }
            }
            parsed.values << Unquote(value.trimmed());
        }
        // Example: TYPE="voice,home" first gives the single unquoted value "voice,home", which is
        // split here into "voice" and "home".
        if (parsed.name == QLatin1String("TYPE")) {
            // TYPE="voice,home" is one quoted list.
            QStringList types;
            for (const QString& value : parsed.values)
                types << value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            parsed.values = types;
        }
        // If a property repeats ENCODING or CHARSET, the last one wins. Only quoted-printable is
        // decoded here, so a base64 value stays as text for the caller.
        if (parsed.name == QLatin1String("ENCODING"))
            quotedPrintable =
                parsed.values.value(0).compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0;
        if (parsed.name == QLatin1String("CHARSET"))
            charset = parsed.values.value(0);
        property.params.push_back(std::move(parsed));
    }
    QByteArray value = line.mid(colon + 1);
    if (quotedPrintable)
        value = DecodeQuotedPrintable(value);
    property.value = DecodeCharset(value, charset, fallbackPage);
    return true;
}

// The page to read unlabelled 8-bit text in: the one its letters suggest, over the whole file;
// 0 when the file is UTF-8 throughout.
int FallbackPage(const QByteArray& bytes) {
    // Page 0 tells DecodeCharset that no per-value check is needed. When the guess is not a code
    // page, page 1252 is used.
    if (IsValidUtf8(bytes))
        return 0;
    const SOrgTextEncoding guess = OrgGuessTextEncoding(bytes);
    return guess.kind == SOrgTextEncoding::CodePage ? guess.codePage : 1252;
}

bool IsLine(const QByteArray& line, const char* text) {
    return line.trimmed().compare(text, Qt::CaseInsensitive) == 0;
}
} // namespace

// Every parameter with the wanted name contributes its values, so "TYPE=HOME;TYPE=CELL" gives
// both. Names are compared exactly, and the parser upper-cases them, so callers must pass upper
// case.
QStringList SOrgVCardProperty::Param(const QString& wanted) const {
    QStringList values;
    for (const SOrgVCardParam& param : params)
        if (param.name == wanted)
            values << param.values;
    if (wanted == QLatin1String("TYPE"))
        for (QString& value : values)
            value = value.toUpper();
    return values;
}

// Because Param gathers every TYPE parameter, a bare "HOME" and "TYPE=home,work" match alike.
bool SOrgVCardProperty::HasType(const QString& type) const {
    for (const QString& value : Param(QStringLiteral("TYPE")))
        if (value.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString SOrgVCardProperty::Text() const {
    return OrgVCardUnescape(value);
}

QStringList SOrgVCardProperty::Components() const {
    return SplitUnescaped(value, QLatin1Char(';'));
}

QStringList SOrgVCardProperty::List() const {
    return SplitUnescaped(value, QLatin1Char(','));
}

const SOrgVCardProperty* SOrgVCard::Find(const QString& name) const {
    for (const SOrgVCardProperty& property : properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

QStringList OrgVCardSplit(QStringView value, QChar separator, bool unescape) {
    return SplitUnescaped(value, separator, unescape);
}

QString OrgVCardUnescape(QStringView text) {
    // Text without a backslash is copied as it is, with no further scan.
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        // Unlike OrgVCardEscape, this also undoes "\:", so colons escaped by other writers are
        // read back.
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1String("\r\n");
        else if (next == QLatin1Char('\\') || next == QLatin1Char(',') || next == QLatin1Char(';') ||
                 next == QLatin1Char(':'))
            out += next;
        else
            out += QLatin1Char('\\') + QString(next); // not an escape: kept as written
    }
    return out;
}

QString OrgVCardEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Colons are not escaped; only backslash, comma and semicolon are. This keeps Components
        // and List able to split what they cut on.
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

SOrgVCardReadResult OrgReadVCards(const QByteArray& bytes) {
    SOrgVCardReadResult result;
    const int fallbackPage = FallbackPage(bytes);
    const std::vector<SRawLine> lines = Unfold(bytes);
    // card points into result.cards and is used only until the next emplace_back, which happens
    // only after card has been reset to null. A non-null card means "inside a card".
    SOrgVCard* card = nullptr;
    int nested = 0;
    bool truncatedCard = false;
    // A damaged file may have a problem on every line; the first few are listed, the rest counted.
    constexpr int kListedProblems = 20;
    int notProperties = 0;
    int outside = 0;
    int firstOutside = 0;
    for (const SRawLine& line : lines) {
        // BEGIN and END are matched after trimming and regardless of letter case.
        if (IsLine(line.bytes, "BEGIN:VCARD")) {
            if (card) {
                // 2.1's AGENT may hold a whole card; it is no contact of its own.
                if (++nested == 1)
                    result.problems << QStringLiteral("line %1: a card inside a card (AGENT) was left out")
                                           .arg(line.number);
                continue;
            }
            result.cards.emplace_back();
            card = &result.cards.back();
            truncatedCard = false;
            continue;
        }
        if (IsLine(line.bytes, "END:VCARD")) {
            if (nested > 0)
                --nested;
            else if (card)
                card = nullptr;
            else if (outside++ == 0)
                firstOutside = line.number;
            continue;
        }
        if (!card || nested > 0) {
            if (!card && outside++ == 0)
                firstOutside = line.number;
            continue;
        }
        // Once a card reaches the limit, every further line up to its END is skipped, and the
        // problem is listed only once per card.
        if (static_cast<int>(card->properties.size()) >= kOrgVCardMaxProperties) {
            if (!truncatedCard)
                result.problems << QStringLiteral(
                                       "line %1: a card of more than %2 properties; the rest of it "
                                       "was left out")
                                       .arg(line.number)
                                       .arg(kOrgVCardMaxProperties);
            truncatedCard = true;
            continue;
        }
        SOrgVCardProperty property;
        if (!ParseLine(line.bytes, fallbackPage, property)) {
            // Only the first 20 such lines are listed; the total is added after the loop only when
            // it exceeds 20.
            if (notProperties++ < kListedProblems)
                result.problems << QStringLiteral("line %1: not a property").arg(line.number);
            continue;
        }
        // VERSION goes into the card's version field and not into its properties, so the writer
        // can add its own VERSION on export.
        if (property.name == QLatin1String("VERSION"))
            card->version = property.value.trimmed();
        else
            card->properties.push_back(std::move(property));
    }
    // The unfinished card stays in result.cards with the properties read so far.
    if (card)
        result.problems << QStringLiteral("the last card has no END:VCARD; it was read as far as it goes");
    if (notProperties > kListedProblems)
        result.problems << QStringLiteral("%1 lines that are not properties in all").arg(notProperties);
    if (outside > 0)
        result.problems << QStringLiteral("line %1: text outside any card (%2 lines in all)")
                               .arg(firstOutside)
                               .arg(outside);
    return result;
}

// Begin must come before a card's properties and End after them. The writer neither checks nor
// tracks this order.
void COrgVCardWriter::Begin() {
    Content(QStringLiteral("BEGIN:VCARD"));
    Content(QStringLiteral("VERSION:") + m_version);
}

void COrgVCardWriter::End() {
    Content(QStringLiteral("END:VCARD"));
}

void COrgVCardWriter::Raw(const QString& name, const QList<std::pair<QString, QString>>& params,
                          const QString& value) {
    QString line = name;
    for (const auto& [param, paramValue] : params) {
        line += QLatin1Char(';') + param + QLatin1Char('=');
        // A value with a separator in it is quoted.
        if (paramValue.contains(QLatin1Char(':')) || paramValue.contains(QLatin1Char(';')))
            line += QLatin1Char('"') + QString(paramValue).remove(QLatin1Char('"')) + QLatin1Char('"');
        else
            line += paramValue;
    }
    // A line break would end the content line: a raw value (an address such as IMPP's, taken as
    // typed) carries it as the escape every reader knows, as a text value does.
    QString safe = value;
    // Example: "a\r\nb" becomes "a\\nb" (one escape, not two). A lone CR or LF each becomes one
    // escape as well.
    if (safe.contains(QLatin1Char('\r')) || safe.contains(QLatin1Char('\n'))) {
        safe.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        safe.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        safe.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }
    Content(line + QLatin1Char(':') + safe);
}

void COrgVCardWriter::Text(const QString& name, const QList<std::pair<QString, QString>>& params,
                           const QString& text) {
    if (!text.isEmpty())
        Raw(name, params, OrgVCardEscape(text));
}

void COrgVCardWriter::Structured(const QString& name, const QList<std::pair<QString, QString>>& params,
                                 const QStringList& components) {
    // Example: {"Doe", "John", "", "", ""} is written as "Doe;John;;;". Five empty components
    // write nothing.
    bool any = false;
    QStringList escaped;
    for (const QString& component : components) {
        any = any || !component.isEmpty();
        escaped << OrgVCardEscape(component);
    }
    if (any)
        Raw(name, params, escaped.join(QLatin1Char(';')));
}

void COrgVCardWriter::Content(const QString& line) {
    // Folded at 75 octets, never inside a UTF-8 character; continuation lines begin with a blank.
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    // The first physical line carries 75 bytes. Each continuation carries 74 plus its leading
    // blank, so every line is at most 75 octets. Example: a 200-byte ASCII line is written as 75,
    // 74 and 51 bytes.
    qsizetype limit = 75;
    while (bytes.size() - pos > limit) {
        qsizetype cut = pos + limit;
        // Steps back over bytes of the form 10xxxxxx, so the cut lands on the start of a UTF-8
        // character and that character moves whole to the next line.
        while (cut > pos && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        m_out.append(bytes.constData() + pos, cut - pos);
        m_out.append("\r\n ");
        pos = cut;
        limit = 74;
    }
    m_out.append(bytes.constData() + pos, bytes.size() - pos);
    m_out.append("\r\n");
}
