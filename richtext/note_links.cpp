/*
 * Finds links in plain note text and turns a found link into an address the desktop can open.
 * OrgFindNoteLinks scans the text with one cached pattern and trims trailing punctuation from each
 * match. OrgNoteLinkAt rescans the whole text on every query, and OrgNoteLinkTarget prepares a
 * link's text for opening.
 */
#include "richtext/note_links.h"

#include <QRegularExpression>

namespace {
const QRegularExpression& LinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(((?:https?|ftp|file)://|mailto:|callto:|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool IsTrailingPunctuation(QChar c) {
    return QStringLiteral(".,;:!?)]}'").contains(c);
}
} // namespace

QList<SOrgNoteLink> OrgFindNoteLinks(const QString& text) {
    QList<SOrgNoteLink> links;
    QRegularExpressionMatchIterator it = LinkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int length = static_cast<int>(match.capturedLength());
        const int start = static_cast<int>(match.capturedStart());
        while (length > 0 && IsTrailingPunctuation(text.at(start + length - 1)))
            --length;
        if (length > 0)
            links.append({start, length});
    }
    return links;
}

SOrgNoteLink OrgNoteLinkAt(const QString& text, int position) {
    for (const SOrgNoteLink& link : OrgFindNoteLinks(text))
        if (position >= link.start && position < link.start + link.length)
            return link;
    // A default-constructed link when position lies inside none.
    return {};
}

QString OrgNoteLinkTarget(const QString& linkText) {
    QString text = linkText;
    const auto trimmable = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') ||
               c == QLatin1Char('\t');
    };
    while (!text.isEmpty() && trimmable(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && trimmable(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return text;
    // Text holding '@' but no ':' is treated as a bare e-mail address; text that already has a
    // scheme is returned unchanged.
    if (text.contains(QLatin1Char('@')) && !text.contains(QLatin1Char(':')))
        return QStringLiteral("mailto:") + text;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    return text;
}
