#pragma once
// Links in a note's text: web addresses and e-mail addresses found in the plain text, and what
// a click on one opens.

#include <QList>
#include <QString>

struct SOrgNoteLink {
    int start = 0;
    int length = 0;
};

// The links of a text (one paragraph), in order: addresses beginning with a scheme
// ("http://", "https://", "ftp://", "file://", "mailto:", "callto:"), with "www.", and e-mail
// addresses. Trailing punctuation (".", ",", ")", ...) is not part of a link.
QList<SOrgNoteLink> OrgFindNoteLinks(const QString& text);
// The link at a position of the text, or a link of length 0 when there is none.
SOrgNoteLink OrgNoteLinkAt(const QString& text, int position);
// What a click opens: the text trimmed of line breaks, blanks and tabs; with an at sign (and no
// scheme) it is an e-mail address, opened as "mailto:"; "www." gets "http://".
QString OrgNoteLinkTarget(const QString& linkText);
