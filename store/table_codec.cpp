#include "store/table_codec.h"

namespace {
// Each replacement scans left to right and resumes after what it inserted, so no replacement
// ever re-enters its own output (QString::replace works that way).
QString ReplaceAll(QString text, QStringView from, QStringView to) {
    if (text.contains(from))
        text.replace(from.toString(), to.toString());
    return text;
}
} // namespace

QString OrgEscapeTableField(const QString& field) {
    QString text = ReplaceAll(field, u"&", u"&amp;");
    text = ReplaceAll(std::move(text), u"\r", u"&#13;");
    text = ReplaceAll(std::move(text), u"\n", u"&#10;");
    return ReplaceAll(std::move(text), u",", u"&#44;");
}

QString OrgUnescapeTableField(const QString& escaped) {
    // "&amp;" comes back last, so a field that really held "&#44;" (stored "&amp;#44;") survives.
    QString text = ReplaceAll(escaped, u"&#13;", u"\r");
    text = ReplaceAll(std::move(text), u"&#10;", u"\n");
    text = ReplaceAll(std::move(text), u"&#44;", u",");
    return ReplaceAll(std::move(text), u"&amp;", u"&");
}

QString OrgEncodeList(const QStringList& list) {
    QString text;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        text += OrgEscapeTableField(list[i]);
    }
    return text;
}

QStringList OrgDecodeList(const QString& text) {
    QStringList list;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::KeepEmptyParts))
        list.append(OrgUnescapeTableField(piece));
    return list;
}

QString OrgEncodeTable(const COrgStringTable& table) {
    QString text;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (i)
            text += QLatin1Char('|');
        text += ReplaceAll(OrgEncodeList(table[i]), u"|", u"&#124;");
    }
    return text;
}

COrgStringTable OrgDecodeTable(const QString& text) {
    COrgStringTable table;
    for (const QString& piece : text.split(QLatin1Char('|'), Qt::KeepEmptyParts))
        table.append(OrgDecodeList(ReplaceAll(piece, u"&#124;", u"|")));
    return table;
}
