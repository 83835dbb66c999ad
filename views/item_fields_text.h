#pragma once
// The named fields of an item as text, for "Copy as text: Everything": the columns its kind can
// show in its first folder (built-in ones and user fields), those with a value.

#include <QList>
#include <QPair>
#include <QString>

class COrgDocument;
class COrgItem;

QList<QPair<QString, QString>> OrgItemFieldsForText(const COrgItem& item, COrgDocument* doc = nullptr);
