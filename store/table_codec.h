#pragma once
// The text form of lists and tables kept inside one string variable (relations, subscriptions,
// column definitions): fields joined by "," and rows by "|", with "&", line breaks, "," and "|"
// escaped as entities so that every writer and reader agrees.

#include <QList>
#include <QString>
#include <QStringList>

using COrgStringTable = QList<QStringList>;

QString OrgEscapeTableField(const QString& field);
QString OrgUnescapeTableField(const QString& text);

QString OrgEncodeList(const QStringList& list);
// An empty text gives one empty field.
QStringList OrgDecodeList(const QString& text);

QString OrgEncodeTable(const COrgStringTable& table);
// An empty text gives one row holding one empty field: callers that must tell an empty table
// from that test the text first.
COrgStringTable OrgDecodeTable(const QString& text);
