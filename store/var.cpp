/*
 * Parses numbers out of text, prints doubles, and implements a dynamic variable and an ordered
 * list of such variables. A COrgVar keeps its value in one 8-byte union slot, and m_type decides
 * which member of that slot is live. Byte blocks and lists are heap objects that the variable
 * owns: every setter, retype and assignment frees the old payload before it writes the slot.
 * Getters convert between the number and string types through the free parsing and printing
 * functions. Serialize writes or reads the type byte, then the two reserved words, then the
 * payload. A COrgVarList serializes each of its elements this way, recursing into nested lists.
 */
#include "store/var.h"

#include "store/archive.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// Matches only the six ASCII whitespace characters that C's isspace accepts in the "C" locale.
// Unicode spaces such as U+00A0 stop the skipping.
bool IsCSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}
} // namespace

// Copies the longest number-shaped prefix into an ASCII string and parses that string with
// std::from_chars. For example, "  -12.5e3x" becomes "-12.5e3", which gives -12500.
double OrgTextToDouble(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsCSpace(text[i].unicode()))
        ++i;
    // A '+' is never copied, because std::from_chars rejects a leading plus sign.
    std::string number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    bool digits = false;
    while (i < n && IsDigit(text[i].unicode())) {
        number += static_cast<char>(text[i++].unicode());
        digits = true;
    }
    // Digits after the point count as digits, so ".5" reads as 0.5. A lone "." still counts as no
    // number.
    if (i < n && text[i] == QLatin1Char('.')) {
        std::string fraction = ".";
        qsizetype j = i + 1;
        while (j < n && IsDigit(text[j].unicode())) {
            fraction += static_cast<char>(text[j++].unicode());
            digits = true;
        }
        number += fraction;
        i = j;
    }
    // Text with no mantissa digits reads as 0.0, for example "-abc", "e5" or the empty text.
    if (!digits)
        return 0.0;
    // The exponent is appended only when it has digits, so "3e" and "3e+" both read as 3.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += static_cast<char>(text[j++].unicode());
        bool expDigits = false;
        while (j < n && IsDigit(text[j].unicode())) {
            exponent += static_cast<char>(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value untouched when the result is out of range. Here "1e999" gives
    // +infinity and "-1e-999" gives -0.0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large: the sign's infinity; too small: zero. Decide by the exponent's sign.
        const bool tiny = number.find("e-") != std::string::npos;
        const bool negative = !number.empty() && number[0] == '-';
        if (tiny)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return value;
}

// Uses the same whitespace and sign prefix as OrgTextToDouble but reads whole digits only. "12.9"
// gives 12, and text with no digits gives 0.
qint64 OrgTextToInt64(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsCSpace(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    quint64 magnitude = 0;
    // A negative number may reach 2^63, because the qint64 minimum has no positive counterpart.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < n && IsDigit(text[i].unicode()); ++i) {
        const quint64 digit = text[i].unicode() - '0';
        // Tests magnitude*10+digit > limit without overflowing. For "9223372036854775808", the
        // final digit 8 gives (limit-8)/10 = 922337203685477579, which is less than
        // 922337203685477580. The value saturates to the qint64 maximum.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit; // saturate on overflow
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // A magnitude of exactly 2^63 cannot be negated as a qint64, so it maps straight to the
    // minimum.
    if (negative)
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
                   ? std::numeric_limits<qint64>::min()
                   : -static_cast<qint64>(magnitude);
    return static_cast<qint64>(magnitude);
}

// "%G" keeps six significant digits. So 0.5 prints as "0.5", 1234567.0 prints as "1.23457E+06",
// and reading the text back can lose precision.
QString OrgDoubleToText(double value) {
    return QString::asprintf("%G", value);
}

COrgVar::COrgVar(double value) : m_double(value), m_type(OrgVarDouble) {}

COrgVar::COrgVar(qint64 value) : m_int64(value), m_type(OrgVarInt64) {}

COrgVar::COrgVar(const QString& value) : m_int64(0), m_text(value), m_type(OrgVarString) {}

// The slot is zeroed before CopyFrom, because CopyFrom expects a target that holds no payload.
COrgVar::COrgVar(const COrgVar& other) : m_int64(0) {
    CopyFrom(other);
}

// A non-empty source replaces everything, including the reserved words. Copying onto itself does
// nothing.
COrgVar& COrgVar::operator=(const COrgVar& other) {
    if (this != &other && other.m_type != OrgVarNone) {
        FreePayload();
        CopyFrom(other);
    } else if (this != &other) {
        // Assigning an empty variable empties the target and leaves its reserved words.
        FreePayload();
        m_type = OrgVarNone;
    }
    return *this;
}

// Takes over the source's block or list pointer. Marking the source OrgVarNone keeps its
// destructor from deleting the payload now owned here.
COrgVar::COrgVar(COrgVar&& other) noexcept
    : m_int64(other.m_int64), m_text(std::move(other.m_text)), m_type(other.m_type),
      m_reservedA(other.m_reservedA), m_reservedB(other.m_reservedB) {
    // The payload, if any, is ours now.
    other.m_int64 = 0;
    other.m_type = OrgVarNone;
}

COrgVar& COrgVar::operator=(COrgVar&& other) noexcept {
    // Mirrors copy assignment: moving from an empty variable empties the target and keeps its
    // reserved words.
    if (this != &other && other.m_type == OrgVarNone) {
        FreePayload();
        m_type = OrgVarNone;
    } else if (this != &other) {
        // ReleasePayload is enough here, because m_text is overwritten by the move just below.
        ReleasePayload();
        m_int64 = other.m_int64;
        m_text = std::move(other.m_text);
        m_type = other.m_type;
        m_reservedA = other.m_reservedA;
        m_reservedB = other.m_reservedB;
        other.m_int64 = 0;
        other.m_type = OrgVarNone;
    }
    return *this;
}

COrgVar::~COrgVar() {
    ReleasePayload();
}

// Clones a byte block or list deeply, so two variables never share a heap payload.
void COrgVar::CopyFrom(const COrgVar& other) {
    // The target holds no payload here (new, or freed by the caller).
    m_text = other.m_text;
    if (other.m_type == OrgVarByteMem)
        m_bytes = new COrgByteMem(*other.m_bytes);
    else if (other.m_type == OrgVarList)
        m_list = new COrgVarList(*other.m_list);
    else
        m_int64 = other.m_int64;
    m_type = other.m_type;
    m_reservedA = other.m_reservedA;
    m_reservedB = other.m_reservedB;
}

// m_type is left as it was. Every caller except the destructor sets a new type right after, so the
// type never names a freed pointer when the variable is used.
void COrgVar::ReleasePayload() {
    if (m_type == OrgVarByteMem)
        delete m_bytes;
    else if (m_type == OrgVarList)
        delete m_list;
    // Only a pointer slot is zeroed. Number types keep their bits, which is what SetType with
    // freeOld false depends on.
    if (OwnsPayload())
        m_int64 = 0;
}

// Clears the text and the number as well, leaving only m_type and the reserved words.
void COrgVar::FreePayload() {
    ReleasePayload();
    m_text.clear();
    m_int64 = 0;
}

// Also true for codes outside the enum, such as a type byte 7 read by Serialize.
bool COrgVar::IsEmpty() const {
    return m_type != OrgVarDouble && m_type != OrgVarBool && m_type != OrgVarInt64 &&
           m_type != OrgVarByteMem && m_type != OrgVarList && m_type != OrgVarString;
}

// Bool gives its stored integer as a double. A string is parsed as a leading number. None, byte
// blocks, lists and unknown codes give 0.0.
double COrgVar::GetDouble() const {
    switch (m_type) {
    case OrgVarDouble:
        return m_double;
    case OrgVarBool:
        return m_int32;
    case OrgVarInt64:
        return static_cast<double>(m_int64);
    case OrgVarString:
        return OrgTextToDouble(m_text);
    default:
        return 0.0;
    }
}

qint64 COrgVar::GetInt64() const {
    switch (m_type) {
    case OrgVarDouble:
        // Truncation toward zero; what no 64-bit integer can hold gives the processor's
        // "integer indefinite" value, as the original conversion did.
        if (!std::isfinite(m_double) || m_double >= 9223372036854775808.0 ||
            m_double < -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(m_double);
    case OrgVarBool:
        return m_int32;
    case OrgVarInt64:
        return m_int64;
    case OrgVarString:
        return OrgTextToInt64(m_text);
    default:
        return 0;
    }
}

qint32 COrgVar::GetInt32() const {
    switch (m_type) {
    case OrgVarDouble:
    case OrgVarInt64:
        // Keeps the low 32 bits of the 64-bit value. 4294967297 gives 1, and 2147483648 gives
        // -2147483648.
        return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(GetInt64())));
    case OrgVarBool:
        return m_int32;
    case OrgVarString:
        if (m_text.isEmpty())
            return 0;
        // "true" and "false" are matched in any letter case, which is what GetString writes for a
        // Bool. " true" with a leading space is not matched and falls through to integer parsing,
        // which gives 0.
        if (m_text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (m_text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(GetInt64())));
    default:
        return 0;
    }
}

// Byte blocks and lists give the empty text here, unlike ToText.
QString COrgVar::GetString() const {
    switch (m_type) {
    case OrgVarDouble:
        return OrgDoubleToText(m_double);
    case OrgVarBool:
        return m_int32 ? QStringLiteral("true") : QStringLiteral("false");
    case OrgVarInt64:
        return QString::number(m_int64);
    case OrgVarString:
        return m_text;
    default:
        return QString();
    }
}

// Each setter frees any block or list before it overwrites the slot that held the pointer.
void COrgVar::SetDouble(double value) {
    FreePayload();
    m_type = OrgVarDouble;
    m_double = value;
}

void COrgVar::SetInt64(qint64 value) {
    FreePayload();
    m_type = OrgVarInt64;
    m_int64 = value;
}

void COrgVar::SetInt32(qint32 value) {
    FreePayload();
    // The 32-bit slot is the Bool type, so SetInt32(5) stores a Bool holding 5, which GetString
    // reports as "true".
    m_type = OrgVarBool;
    m_int32 = value;
}

void COrgVar::SetString(const QString& value) {
    FreePayload();
    m_type = OrgVarString;
    m_text = value;
}

// Asking for the current type returns at once and keeps any payload.
void COrgVar::SetType(quint8 code, bool freeOld) {
    if (code == m_type)
        return;
    // With freeOld false, a number keeps its 8 bytes under the new type, which reinterprets them.
    // An int64 retyped to double reads the same bit pattern as a double.
    if (freeOld)
        FreePayload();
    else
        ReleasePayload(); // a block or list cannot stay in a slot that now holds a number
    m_type = code;
    // The fresh block or list is attached only after m_type names it, so accessors and
    // ReleasePayload see a matching pair.
    if (code == OrgVarByteMem)
        m_bytes = new COrgByteMem();
    else if (code == OrgVarList)
        m_list = new COrgVarList();
}

// Converts through a getter and a setter. For example, the string "42abc" becomes the int64 42,
// and "TRUE" becomes the Bool 1. Targets None, ByteMem and List reach the default branch and
// return false.
bool COrgVar::ChangeType(quint8 code) {
    if (code == m_type)
        return true;
    if (m_type == OrgVarByteMem || m_type == OrgVarList)
        return false;
    switch (code) {
    case OrgVarInt64:
        SetInt64(GetInt64());
        return true;
    case OrgVarDouble:
        SetDouble(GetDouble());
        return true;
    case OrgVarString:
        SetString(GetString());
        return true;
    case OrgVarBool:
        SetInt32(GetInt32());
        return true;
    default:
        return false;
    }
}

// Codes without a case give the empty text.
QString COrgVar::GetTypeName(quint8 code) {
    switch (code) {
    case OrgVarNone:
        return QStringLiteral("none");
    case OrgVarDouble:
        return QStringLiteral("double");
    case OrgVarInt64:
        return QStringLiteral("int64");
    case OrgVarByteMem:
        return QStringLiteral("bytemem");
    case OrgVarList:
        return QStringLiteral("evars");
    case OrgVarString:
        return QStringLiteral("string");
    default:
        return QString();
    }
}

// Lists join their elements' texts with commas and recurse, so the list [1, [2, 3]] prints as
// "1,2,3" and loses its nesting.
QString COrgVar::ToText() const {
    switch (m_type) {
    case OrgVarDouble:
        return OrgDoubleToText(m_double);
    case OrgVarBool:
        return m_int32 ? QStringLiteral("true") : QStringLiteral("false");
    case OrgVarInt64:
        return QString::number(m_int64);
    case OrgVarByteMem:
        return QStringLiteral("byte mem");
    case OrgVarList: {
        QStringList parts;
        for (int i = 0; i < m_list->GetCount(); ++i)
            parts << m_list->GetAt(i).ToText();
        return parts.join(QLatin1Char(','));
    }
    case OrgVarString:
        return m_text;
    default:
        return QString();
    }
}

QString COrgVar::ToVerboseText() const {
    // An int64 of 5 gives "type:int64\r\nval:5".
    return QStringLiteral("type:") + GetTypeName(m_type) + QStringLiteral("\r\nval:") + ToText();
}

void COrgVar::Serialize(COrgArchive& ar) {
    // The type byte goes first. When loading, SetType frees the old payload and attaches an empty
    // block or list before the payload switch below writes into it.
    quint8 type = m_type;
    ar.Byte(type);
    if (ar.IsLoading())
        SetType(type, true);
    // The reserved words travel for every type, between the type byte and the payload.
    ar.Word(m_reservedA);
    ar.Word(m_reservedB);
    switch (m_type) {
    case OrgVarDouble:
        ar.Double(m_double);
        break;
    case OrgVarBool:
        ar.Int32(m_int32);
        break;
    case OrgVarInt64:
        ar.Int64(m_int64);
        break;
    case OrgVarByteMem: {
        // When storing, the block's size goes out. When loading, the size read from the archive
        // replaces it before any allocation.
        quint32 size = m_bytes->GetSize();
        quint32 version = 1;
        ar.Dword(size);
        ar.Dword(version); // always 1; read and ignored
        if (ar.IsStoring()) {
            ar.WriteBytes(m_bytes->Data(), size);
        } else {
            // The size read from the file is handed to the archive's Require before the block is
            // resized to it.
            ar.Require(size);
            m_bytes->ResizeExact(size);
            m_bytes->SetKeepCapacity(true);
            ar.ReadRaw(m_bytes->Data(), size);
        }
        break;
    }
    case OrgVarList: {
        // The depth guard is held for the nested list's whole read or write and ends with this
        // scope.
        COrgArchive::CDepth depth(ar);
        m_list->Serialize(ar);
        break;
    }
    case OrgVarString:
        ar.String(m_text);
        break;
    default:
        // Only the header is processed, so an unknown type code read from a file is written back
        // unchanged.
        break; // no payload; unknown codes are kept as they are
    }
}

bool COrgVar::operator==(const COrgVar& other) const {
    // The reserved words take part in equality, not just the value.
    if (m_type != other.m_type || m_reservedA != other.m_reservedA || m_reservedB != other.m_reservedB)
        return false;
    switch (m_type) {
    case OrgVarDouble:
        // NaN is treated as equal to NaN, so a variable holding NaN equals its own copy.
        return m_double == other.m_double || (std::isnan(m_double) && std::isnan(other.m_double));
    case OrgVarBool:
        return m_int32 == other.m_int32;
    case OrgVarInt64:
        return m_int64 == other.m_int64;
    case OrgVarByteMem:
        return *m_bytes == *other.m_bytes;
    case OrgVarList:
        return *m_list == *other.m_list;
    case OrgVarString:
        return m_text == other.m_text;
    default:
        // Two None variables, or two with the same unknown code, are equal whatever their slots
        // hold.
        return true;
    }
}

COrgVar& COrgVarList::GetAt(int index) {
    // Index equal to the count is out of range and throws, like a negative index.
    if (index < 0 || index >= GetCount())
        throw std::invalid_argument("COrgVarList index out of range");
    return m_items[static_cast<size_t>(index)];
}

const COrgVar& COrgVarList::GetAt(int index) const {
    if (index < 0 || index >= GetCount())
        throw std::invalid_argument("COrgVarList index out of range");
    return m_items[static_cast<size_t>(index)];
}

// Copies the variable deeply. The returned reference becomes invalid when a later Add reallocates
// the vector.
COrgVar& COrgVarList::Add(const COrgVar& var) {
    m_items.push_back(var);
    return m_items.back();
}

bool COrgVarList::operator==(const COrgVarList& other) const {
    // std::vector's equality compares sizes, then each pair through COrgVar::operator==, which
    // recurses into nested lists.
    return m_items == other.m_items;
}

void COrgVarList::Serialize(COrgArchive& ar) {
    quint32 count = static_cast<quint32>(m_items.size());
    ar.Dword(count);
    if (ar.IsStoring()) {
        for (COrgVar& var : m_items)
            var.Serialize(ar);
        return;
    }
    ar.CheckCount(count, 5); // type byte and two words at least
    // Any old elements are dropped before reading, so a load replaces the list rather than
    // appending to it.
    m_items.clear();
    m_items.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        // Each element starts as an empty variable and is read in place, so its own Serialize
        // allocates any block or nested list it needs.
        m_items.emplace_back();
        m_items.back().Serialize(ar);
    }
}
