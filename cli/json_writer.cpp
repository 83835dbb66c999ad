/*
 * Implements the streaming JSON writer. Every value call first runs BeforeValue, which writes the
 * comma and indentation its position needs. All text goes through Raw into a byte buffer. The
 * buffer is written to the file when it reaches 1 MiB, on Flush, and on destruction. A stack of
 * levels records, for each open object or array, whether it is inline and whether anything has
 * been written in it yet. A flag marks that a key was just written, so the value that follows
 * stays on the key's line.
 */
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>

namespace {
// The threshold is 1 << 20 bytes. The constructor reserves 4096 bytes beyond it, so the append
// that crosses the threshold usually fits without regrowing the buffer.
constexpr qsizetype kFlushAt = 1 << 20;

// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by range. For example, U+00E9 is below
// 0x800 and becomes 0xC3 0xA9.
void AppendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

void AppendEscape(QByteArray& out, char16_t unit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out.append("\\u");
    out.append(kDigits[(unit >> 12) & 0xF]);
    out.append(kDigits[(unit >> 8) & 0xF]);
    out.append(kDigits[(unit >> 4) & 0xF]);
    out.append(kDigits[unit & 0xF]);
}
} // namespace

QByteArray OrgJsonQuote(const QString& text) {
    QByteArray out;
    // Plus two for the quotes. This assumes about one byte per unit; longer output simply grows
    // the array.
    out.reserve(text.size() + 2);
    out.append('"');
    // Works on raw UTF-16 units so that surrogate halves can be examined one at a time.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        switch (unit) {
        case u'"':
            out.append("\\\"");
            continue;
        case u'\\':
            out.append("\\\\");
            continue;
        case u'\n':
            out.append("\\n");
            continue;
        case u'\r':
            out.append("\\r");
            continue;
        case u'\t':
            out.append("\\t");
            continue;
        default:
            break;
        }
        // The remaining controls below 0x20 have no short escape, and JSON forbids them raw, so
        // they get the four-digit form.
        if (unit < 0x20) {
            AppendEscape(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone half of a pair has no UTF-8 form; the escape keeps it visible and exact.
            AppendEscape(out, unit);
        } else {
            AppendUtf8(out, unit);
        }
    }
    out.append('"');
    return out;
}

// m_out is never closed here or in the destructor.
COrgJsonWriter::COrgJsonWriter(std::FILE* out) : m_out(out) {
    m_buffer.reserve(kFlushAt + 4096);
}

// The destructor cannot report the result, so a caller that needs it checks Flush before
// destruction.
COrgJsonWriter::~COrgJsonWriter() {
    Flush();
}

void COrgJsonWriter::Raw(const char* text, qsizetype size) {
    m_buffer.append(text, size);
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

void COrgJsonWriter::Raw(char c) {
    m_buffer.append(c);
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

// m_failed is sticky: once a write or fflush fails, every later Flush returns false. The buffer is
// cleared even after a short write, so bytes that failed are not retried.
bool COrgJsonWriter::Flush() {
    if (!m_buffer.isEmpty()) {
        if (std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_out) != size_t(m_buffer.size()))
            m_failed = true;
        m_buffer.clear();
    }
    if (std::fflush(m_out) != 0)
        m_failed = true;
    return !m_failed;
}

void COrgJsonWriter::Newline() {
    Raw('\n');
    for (size_t i = 0; i < m_levels.size(); ++i)
        Raw("  ", 2);
}

// Runs before every key and value. Right after a key nothing is written, because the value follows
// ": " on the same line. At top level nothing precedes a value. In an inline array elements are
// separated by ", ". Elsewhere a comma ends the previous element, and a newline with indentation
// starts the next.
void COrgJsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    CLevel& level = m_levels.back();
    if (level.inlined) {
        if (!level.empty)
            Raw(", ", 2);
        level.empty = false;
        return;
    }
    if (!level.empty)
        Raw(',');
    level.empty = false;
    Newline();
}

void COrgJsonWriter::Key(const char* name) {
    BeforeValue();
    const QByteArray quoted = OrgJsonQuote(QString::fromLatin1(name));
    Raw(quoted.constData(), quoted.size());
    Raw(": ", 2);
    m_afterKey = true;
}

void COrgJsonWriter::BeginObject() {
    BeforeValue();
    Raw('{');
    // Objects are never inline, so members always go on their own lines.
    m_levels.push_back({true});
}

void COrgJsonWriter::EndObject() {
    // The level is popped before Newline, so the closing brace sits one level less indented than
    // the members. An empty object closes as {} on one line. Closing the outermost value adds a
    // final newline.
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        Newline();
    Raw('}');
    if (m_levels.empty())
        Raw('\n');
}

void COrgJsonWriter::BeginArray(bool inlined) {
    BeforeValue();
    Raw('[');
    m_levels.push_back({false, inlined});
}

void COrgJsonWriter::EndArray() {
    const CLevel level = m_levels.back();
    m_levels.pop_back();
    // An inline array closes right after its last element, as in [1, 2, 3].
    if (!level.empty && !level.inlined)
        Newline();
    Raw(']');
    if (m_levels.empty())
        Raw('\n');
}

void COrgJsonWriter::String(const QString& value) {
    BeforeValue();
    const QByteArray quoted = OrgJsonQuote(value);
    Raw(quoted.constData(), quoted.size());
}

void COrgJsonWriter::Int(qint64 value) {
    BeforeValue();
    char text[24];
    // 24 characters fit any 64-bit integer, which needs at most 20 with its sign, so to_chars
    // always has room.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    Raw(text, result.ptr - text);
}

void COrgJsonWriter::UInt(quint64 value) {
    BeforeValue();
    char text[24];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    Raw(text, result.ptr - text);
}

// NaN and infinities go through String, which runs BeforeValue itself, so BeforeValue is called
// here only on the finite path.
void COrgJsonWriter::Double(double value) {
    if (std::isnan(value)) {
        String(QStringLiteral("nan"));
        return;
    }
    if (std::isinf(value)) {
        String(value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
        return;
    }
    BeforeValue();
    // The shortest text that reads back as the same double.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    Raw(text, result.ptr - text);
}

void COrgJsonWriter::Bool(bool value) {
    BeforeValue();
    if (value)
        Raw("true", 4);
    else
        Raw("false", 5);
}

void COrgJsonWriter::Null() {
    BeforeValue();
    Raw("null", 4);
}

// Writes two lower-case hex digits per byte; for example, bytes 0x0A 0xFF give "0aff". A size of
// zero gives "".
void COrgJsonWriter::Hex(const char* data, qsizetype size) {
    BeforeValue();
    static constexpr char kDigits[] = "0123456789abcdef";
    Raw('"');
    char pair[2];
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        pair[0] = kDigits[byte >> 4];
        pair[1] = kDigits[byte & 0xF];
        Raw(pair, 2);
    }
    Raw('"');
}
