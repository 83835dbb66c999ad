#pragma once
// Help topics as the program names them ("organizer.chm::/advanced/subscriptions.htm") and the
// HTML pages shipped in the "help" folder beside the executable that stand for them.

#include <QString>

// The page of a topic: the part after "::" inside the help folder. A name without "::" is taken
// as a page of the folder itself.
QString OrgHelpTopicPath(const QString& topic);
// The topic of Help > Index (F1): the contents page.
inline const QString kOrgHelpIndexTopic = QStringLiteral("index.html");
// Shown, with the page's path after it, when a topic's page is not installed.
inline const QString kOrgHelpMissingText = QStringLiteral("The help page is not installed:\r\n");
// Opens the page of a topic on the desktop; a page that is not there is said so instead.
bool OrgShowHelpTopic(const QString& topic);
