#pragma once
// GUIDs of items and folders, as text in the program's braced form
// "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}" (the third group in lower case).

#include <QString>
#include <QUuid>
#include <functional>

// Formats a GUID the way the program writes it.
QString OrgFormatGuid(const QUuid& uuid);
// A new GUID in that form; the empty text when the generator gives nothing.
QString OrgCreateGuidText();
// True when text is a braced GUID of 38 characters (either letter case).
bool OrgIsGuidText(const QString& text);

// Replaces the generator (tests simulate a failing one); an empty function restores the default.
void OrgSetGuidGenerator(std::function<QUuid()> generator);
