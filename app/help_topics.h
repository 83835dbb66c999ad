#pragma once
// Help topics as the program names them ("organizer.chm::/advanced/subscriptions.htm") and the
// HTML pages shipped in the "help" folder beside the executable that stand for them.

#include <QString>

// The page of a topic: the part after "::" inside the help folder. A name without "::" is taken
// as a page of the folder itself.
QString OrgHelpTopicPath(const QString& topic);
// Opens the page of a topic on the desktop.
bool OrgShowHelpTopic(const QString& topic);
