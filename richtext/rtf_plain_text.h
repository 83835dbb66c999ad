#pragma once
// Turns item bodies into the plain text that searches, previews and exports work on.

#include <QByteArray>
#include <QString>

// Plain text of an item's rich-text body (RTF as a Windows rich-edit control writes it).
QString OrgRtfToPlainText(const QByteArray& body);
