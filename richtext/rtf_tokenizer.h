#pragma once
// Splits RTF into its tokens: group marks, control words with their parameters, control symbols,
// \'hh bytes, raw \bin data and runs of text. Readers keep the group state themselves; the
// tokenizer only guarantees that it never reads past the end and that \bin data is stepped over
// whole, so bytes inside it never pass for markup.

#include <QByteArrayView>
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
        std::string_view word;     // Word: the name
        bool hasParameter = false; // Word: a number followed the name
        int parameter = 0;         // Word: the number, saturated to the int range
        unsigned char symbol = 0;  // Symbol: the character after the backslash
        int byte = -1;             // HexByte: the value, or -1 when the escape is cut short
        QByteArrayView text;       // Text: the bytes
    };

    explicit COrgRtfTokenizer(QByteArrayView rtf) : m_p(rtf.data()), m_end(rtf.data() + rtf.size()) {}

    SToken Next();

private:
    SToken ReadControl();

    const char* m_p;
    const char* m_end;
};

// Where a body's RTF starts (after leading blanks), or -1 when the body is not RTF.
qsizetype OrgRtfStart(QByteArrayView body);
