/*
 * Builds and tests path strings as text only, without touching the file system, accepting
 * backslash and slash alike.
 */
#include "app/paths.h"

namespace {
bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}
} // namespace

QString OrgPathJoin(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    // The separator is chosen from the first part's style, then the second's, else slash; "C:\db"
    // joined with "x/y" gives "C:\db\x/y".
    QChar separator = QLatin1Char('/');
    if (first.contains(QLatin1Char('\\')))
        separator = QLatin1Char('\\');
    else if (first.contains(QLatin1Char('/')))
        separator = QLatin1Char('/');
    else if (second.contains(QLatin1Char('\\')))
        separator = QLatin1Char('\\');
    QStringView head(first);
    QStringView tail(second);
    // Only one separator is dropped on each side, so "a//" and "b" give "a//b".
    if (IsSeparator(head.back()))
        head.chop(1);
    if (!tail.isEmpty() && IsSeparator(tail.front()))
        tail = tail.mid(1);
    return head.toString() + separator + tail.toString();
}

bool OrgIsAbsolutePath(const QString& path) {
    if (path.startsWith(QLatin1Char('/')))
        return true;
    if (path.size() < 2)
        return false;
    // The second-character colon covers drive letters such as "C:"; the leading pair of
    // backslashes covers UNC paths.
    return path[1] == QLatin1Char(':') || path.startsWith(QLatin1String("\\\\")) ||
           path.contains(QLatin1String(":\\")) || path.contains(QLatin1String(":/"));
}
