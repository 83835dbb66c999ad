/*
 * Converts between plain note text and RTF bodies. Text is split into lines, each line becomes one
 * unformatted paragraph, and the result is written as RTF. A body goes through the RTF plain-text
 * reader, and its line ends are normalised.
 */
#include "exchange/plain_note.h"

#include "richtext/rtf_document.h"
#include "richtext/rtf_plain_text.h"

#include <QStringList>

QByteArray OrgPlainTextToBody(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    QString lines = text;
    // CR LF is replaced first, so the pair becomes one line end and not two, which would add an
    // empty paragraph.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    COrgRichDocument document;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        COrgRichParagraph paragraph;
        // An empty line still gives a paragraph, so "a\n\nb" keeps its blank line as three
        // paragraphs.
        if (!line.isEmpty())
            paragraph.Append(line, COrgRichCharFormat());
        document.paragraphs.push_back(std::move(paragraph));
    }
    return OrgRichDocumentToRtf(document);
}

QString OrgBodyToPlainText(const QByteArray& body) {
    if (body.isEmpty())
        return QString();
    QString text = OrgRtfToPlainText(body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one line end is removed, so a body ending in a blank paragraph keeps one "\n".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
