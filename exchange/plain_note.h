#pragma once
// Notes as other programs exchange them: plain text. A note read from a file becomes an RTF body
// the editors open like any other; a body written to a file is its plain text.

#include <QByteArray>
#include <QString>

// One unformatted paragraph per line (CR LF, LF or CR end a line); an empty text gives an empty
// body.
QByteArray OrgPlainTextToBody(const QString& text);
// The body's plain text with line ends as "\n" and without the line end that closes the last
// paragraph.
QString OrgBodyToPlainText(const QByteArray& body);
