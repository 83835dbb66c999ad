#include "richtext/rtf_tokenizer.h"

#include <algorithm>
#include <climits>

namespace {

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
bool IsMarkup(char c) {
    return c == '{' || c == '}' || c == '\\';
}
bool IsSourceLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

COrgRtfTokenizer::SToken COrgRtfTokenizer::Next() {
    // Line ends in the source only wrap long lines.
    while (m_p < m_end && IsSourceLineEnd(*m_p))
        ++m_p;
    SToken token;
    if (m_p == m_end)
        return token;
    switch (*m_p) {
    case '{':
        ++m_p;
        token.kind = EKind::GroupOpen;
        return token;
    case '}':
        ++m_p;
        token.kind = EKind::GroupClose;
        return token;
    case '\\':
        ++m_p;
        return ReadControl();
    default:
        break;
    }
    const char* run = m_p;
    while (m_p < m_end && !IsMarkup(*m_p) && !IsSourceLineEnd(*m_p))
        ++m_p;
    token.kind = EKind::Text;
    token.text = QByteArrayView(run, m_p - run);
    return token;
}

COrgRtfTokenizer::SToken COrgRtfTokenizer::ReadControl() {
    SToken token;
    if (m_p == m_end) // a lone backslash at the very end
        return token;
    const unsigned char first = static_cast<unsigned char>(*m_p);
    if (!IsLetter(first)) {
        ++m_p;
        if (first != '\'') {
            token.kind = EKind::Symbol;
            token.symbol = first;
            return token;
        }
        // Whatever hex digits there are are used up, even when the escape is cut short.
        token.kind = EKind::HexByte;
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int digit = m_p < m_end ? HexValue(static_cast<unsigned char>(*m_p)) : -1;
            if (digit < 0)
                return token;
            value = value * 16 + digit;
            ++m_p;
        }
        token.byte = value;
        return token;
    }

    const char* name = m_p;
    while (m_p < m_end && IsLetter(static_cast<unsigned char>(*m_p)))
        ++m_p;
    token.kind = EKind::Word;
    token.word = std::string_view(name, static_cast<size_t>(m_p - name));

    std::int64_t parameter = 0;
    const bool negative =
        m_p < m_end && *m_p == '-' && m_p + 1 < m_end && IsDigit(static_cast<unsigned char>(m_p[1]));
    if (negative)
        ++m_p;
    while (m_p < m_end && IsDigit(static_cast<unsigned char>(*m_p))) {
        token.hasParameter = true;
        if (parameter <= INT_MAX) // extra digits saturate instead of overflowing
            parameter = parameter * 10 + (*m_p - '0');
        ++m_p;
    }
    parameter = std::min<std::int64_t>(parameter, INT_MAX);
    token.parameter = static_cast<int>(negative ? -parameter : parameter);
    if (m_p < m_end && *m_p == ' ')
        ++m_p;

    if (token.word == "bin") {
        // Raw bytes could hold braces or backslashes: step over them here, whatever the reader does.
        const qsizetype length =
            token.hasParameter ? std::clamp<qsizetype>(token.parameter, 0, m_end - m_p) : 0;
        token.kind = EKind::Binary;
        token.text = QByteArrayView(m_p, length);
        m_p += length;
    }
    return token;
}

qsizetype OrgRtfStart(QByteArrayView body) {
    qsizetype start = 0;
    while (start < body.size() &&
           (body[start] == ' ' || body[start] == '\t' || body[start] == '\r' || body[start] == '\n'))
        ++start;
    return body.sliced(start).startsWith("{\\rtf") ? start : -1;
}
