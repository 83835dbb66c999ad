#pragma once
// Conversions between 8-bit Windows code pages and Unicode: old databases hold strings in the
// system code page, RTF bodies name theirs with \ansicpg, passwords are hashed in Windows-1252.

#include <QByteArray>
#include <QString>

// 1250 (Central European), 1251 (Cyrillic) and 1252 (Western); any other page is read as 1252.
bool OrgIsKnownCodePage(int codePage);
QChar OrgCodePageChar(unsigned char byte, int codePage);
QString OrgCodePageToUnicode(const QByteArray& bytes, int codePage);
// Characters the code page cannot hold become "?".
QByteArray OrgUnicodeToCodePage(const QString& text, int codePage);

inline QString OrgWin1252ToUnicode(const QByteArray& bytes) {
    return OrgCodePageToUnicode(bytes, 1252);
}
inline QByteArray OrgUnicodeToWin1252(const QString& text) {
    return OrgUnicodeToCodePage(text, 1252);
}
