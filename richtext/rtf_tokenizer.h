#pragma once
// Splits RTF into its tokens: group marks, control words with their parameters, control symbols,
// \'hh bytes, raw \bin data and runs of text. Readers keep the group state themselves; the
// tokenizer only guarantees that it never reads past the end and that \bin data is stepped over
// whole, so bytes inside it never pass for markup. Every note is read through here for searches
// and previews, so the tokenizer lives in this header where the readers' loops can inline it.

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

class COrgRtfTokenizer {
public:
    enum class EKind : std::uint8_t {
        End,        // nothing left
        GroupOpen,  // {
        GroupClose, // }
        Word,       // \name or \nameN
        Symbol,     // \ followed by one character that is not a letter (\\, \{, \~, \*, ...)
        HexByte,    // \'hh
        Binary,     // the data of \binN (already stepped over)
        Text,       // a run of other bytes; line ends of the source are not part of any run
    };

    struct SToken {
        EKind kind = EKind::End;
        bool hasParameter = false; // Word: a number followed the name
        bool printable = false;    // Text: every byte is printable ASCII, none a control or above 127
        unsigned char symbol = 0;  // Symbol: the character after the backslash
        int parameter = 0;         // Word: the number, saturated to the int range
        int byte = -1;             // HexByte: the value, or -1 when the escape is cut short
        std::string_view word;     // Word: the name
        QByteArrayView text;       // Text, Binary: the bytes
    };

    explicit COrgRtfTokenizer(QByteArrayView rtf) : m_p(rtf.data()), m_end(rtf.data() + rtf.size()) {}

    SToken Next() {
        // Line ends in the source only wrap long lines.
        while (m_p < m_end && (*m_p == '\r' || *m_p == '\n'))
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
        const char* const run = m_p;
        unsigned char seen = 0;
        while (m_p < m_end) {
            const unsigned char type = kByteTypes[static_cast<unsigned char>(*m_p)];
            if (type == kEndsRun)
                break;
            seen |= type;
            ++m_p;
        }
        token.kind = EKind::Text;
        token.printable = seen == kPrintable;
        token.text = QByteArrayView(run, m_p - run);
        return token;
    }

private:
    static constexpr unsigned char kPrintable = 0;
    static constexpr unsigned char kOther = 1; // a control byte or a byte above 127
    static constexpr unsigned char kEndsRun = 2;
    static constexpr std::array<unsigned char, 256> kByteTypes = [] {
        std::array<unsigned char, 256> types{};
        for (int c = 0; c < 256; ++c)
            types[c] = c < 0x20 || c >= 0x7F ? kOther : kPrintable;
        for (const unsigned char c : {'{', '}', '\\', '\r', '\n'})
            types[c] = kEndsRun;
        return types;
    }();

    static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static int HexValue(unsigned char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    SToken ReadControl() {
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

        const char* const name = m_p;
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

    const char* m_p;
    const char* m_end;
};

// Where a body's RTF starts (after leading blanks), or -1 when the body is not RTF.
qsizetype OrgRtfStart(QByteArrayView body);
