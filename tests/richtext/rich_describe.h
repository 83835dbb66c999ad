#pragma once
// Text forms of what the readers give, for comparing with expectations written in the tests.

#include "richtext/rtf_document.h"

#include <QString>
#include <QStringList>
#include <string>

// One line per paragraph: its alignment, then each run as <formats>text. Formats: b i u s, the
// font name, the size in half-points, #rrggbb.
inline QString OrgTestDescribe(const COrgRichDocument& document) {
    QStringList lines;
    for (const COrgRichParagraph& paragraph : document.paragraphs) {
        static const char* const kAlign[] = {"L", "C", "R", "J"};
        QString line = QString::fromLatin1(kAlign[static_cast<int>(paragraph.align)]) + QLatin1Char('|');
        for (const COrgRichRun& run : paragraph.runs) {
            QStringList format;
            const COrgRichCharFormat& f = run.format;
            if (f.bold)
                format << "b";
            if (f.italic)
                format << "i";
            if (f.underline)
                format << "u";
            if (f.strike)
                format << "s";
            if (!f.font.isEmpty())
                format << f.font;
            if (f.halfPoints != 24)
                format << QString::number(f.halfPoints);
            if (f.hasColor)
                format << QStringLiteral("#%1").arg(f.color, 6, 16, QLatin1Char('0'));
            line += QLatin1Char('<') + format.join(QLatin1Char(',')) + QLatin1Char('>') + run.text;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The text in printable ASCII: a backslash as \\, line ends and tabs as \r \n \t, every other
// character outside printable ASCII as \uXXXX (lone surrogates included), so an expectation shows
// exactly which characters came out.
inline std::string OrgTestEscape(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    static const char kHex[] = "0123456789ABCDEF";
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
    return out;
}
