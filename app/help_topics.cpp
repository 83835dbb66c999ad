/*
 * Maps a help topic name to a file in the help directory of the shipped data folder, and opens
 * that file on the desktop or warns when it is absent.
 */
#include "app/help_topics.h"

#include "base/paths.h"
#include "platform/desktop.h"

#include <QFileInfo>

QString OrgHelpTopicPath(const QString& topic) {
    // For "organizer.chm::/advanced/subscriptions.htm" the page is "/advanced/subscriptions.htm".
    // Backslashes become slashes first, so both kinds of separator are split.
    const qsizetype separator = topic.indexOf(QStringLiteral("::"));
    QString page = separator >= 0 ? topic.mid(separator + 2) : topic;
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A topic never climbs out of the help folder.
    QStringList parts;
    // Empty, "." and ".." parts are dropped rather than resolved, so "../x" becomes "x".
    for (const QString& part : page.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part != QLatin1String("..") && part != QLatin1String("."))
            parts << part;
    return OrgPathJoin(OrgPathJoin(OrgGetShippedDataFolder(), QStringLiteral("help")),
                       parts.join(QLatin1Char('/')));
}

bool OrgShowHelpTopic(const QString& topic) {
    const QString page = OrgHelpTopicPath(topic);
    if (!QFileInfo(page).isFile()) {
        OrgDesktop().MessageBox(kOrgHelpMissingText + page, QStringLiteral("Help"), EOrgMsgButtons::Ok,
                                EOrgMsgIcon::Warning);
        return false;
    }
    return OrgDesktop().OpenUrl(page);
}
