#include "vostrak_marker.h"

#include "vostrak_texts.h"

#include <QSaveFile>

namespace {

bool IsSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// The main program's rule for joining two path parts, so both agree on where the marker is.
QString JoinPath(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    QChar separator = u'/';
    if (first.contains(u'\\'))
        separator = u'\\';
    else if (first.contains(u'/'))
        separator = u'/';
    else if (second.contains(u'\\'))
        separator = u'\\';
    QString head = first;
    if (IsSeparator(head.back()))
        head.chop(1);
    QString tail = second;
    if (IsSeparator(tail.front()))
        tail.remove(0, 1);
    return head + separator + tail;
}

} // namespace

QString VostrakMarkerPath(const QString& programFolder) {
    if (programFolder.isEmpty())
        return QString();
    return JoinPath(programFolder, VostrakMarkerFileName());
}

bool VostrakWriteMarker(const QString& path) {
    if (path.isEmpty())
        return false;
    // Any file at that path, even a truncated one, turns portable mode on; so the marker is
    // written aside and renamed into place, and a failed run cannot leave a half-made one
    // while telling the user it failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = VostrakMarkerContent().toUtf8();
    // The bytes may still sit in the file object's buffer: a failed flush must fail the commit.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
