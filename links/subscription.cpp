#include "links/subscription.h"

#include "base/paths.h"
#include "store/document.h"
#include "store/table_codec.h"

#include <QFileInfo>

void COrgSubscription::SetActive(bool active) {
    if (active) {
        if (!IsActive())
            flags += QLatin1Char('a');
        return;
    }
    // Every "a", not just the first: flags written by hand may hold two, and a cleared box
    // must leave the subscription inactive.
    flags.remove(QLatin1Char('a'));
}

QString OrgEncodeSubscriptions(const COrgSubscriptionTable& table) {
    COrgStringTable rows;
    rows.reserve(table.size());
    for (const COrgSubscription& s : table) {
        QStringList row{s.title, s.sourcePath, s.reserved, s.flags, s.destFolder};
        while (row.size() < kOrgSubscriptionFieldCount)
            row.append(QString());
        rows.append(row);
    }
    return OrgEncodeTable(rows);
}

COrgSubscriptionTable OrgDecodeSubscriptions(const QString& text) {
    COrgSubscriptionTable table;
    if (text.isEmpty())
        return table;
    for (const QStringList& row : OrgDecodeTable(text)) {
        if (row.size() < kOrgSubscriptionFieldCount)
            continue;
        COrgSubscription s;
        s.title = row[0];
        s.sourcePath = row[1];
        s.reserved = row[2];
        s.flags = row[3];
        s.destFolder = row[4];
        table.append(s);
    }
    return table;
}

namespace {
bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The file a path names once links are followed; a database folder stands for its main file.
QString ResolvedFile(const QString& path) {
    if (path.isEmpty())
        return QString();
    return QFileInfo(OrgDatabaseMainFile(path)).canonicalFilePath();
}
} // namespace

bool OrgSubscriptionPathsEqual(const QString& first, const QString& second) {
    QString a = first;
    QString b = second;
    QChar separator;
    for (const QString* path : {&a, &b}) {
        if (path->contains(QLatin1Char('\\'))) {
            separator = QLatin1Char('\\');
            break;
        }
        if (path->contains(QLatin1Char('/'))) {
            separator = QLatin1Char('/');
            break;
        }
    }
    for (QString* path : {&a, &b}) {
        if (!path->isEmpty() && IsSeparator(path->back()))
            path->chop(1);
        if (!path->isEmpty() && IsSeparator(path->front()))
            path->remove(0, 1);
        if (!separator.isNull()) {
            path->replace(QLatin1Char('\\'), separator);
            path->replace(QLatin1Char('/'), separator);
        }
    }
    if (a == b || a.compare(b, Qt::CaseInsensitive) == 0 ||
        QString::localeAwareCompare(a.toLower(), b.toLower()) == 0)
        return true;
    // Two spellings of one file (a link, "..", the database's folder instead of its main file)
    // are the same database too.
    const QString resolvedA = ResolvedFile(first);
    return !resolvedA.isEmpty() && resolvedA == ResolvedFile(second);
}
