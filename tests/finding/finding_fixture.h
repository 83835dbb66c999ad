#pragma once
// Small databases for the finding tests: items made in one line each.

#include "store/document.h"

#include <QStringList>
#include <utility>
#include <vector>

struct SFindingItem {
    QString title;
    int type = OrgItemNote;
    QStringList folders = {QStringLiteral("\\")};
    QStringList keywords = {};
    QByteArray body = {};                               // RTF
    std::vector<std::pair<QString, COrgVar>> vars = {}; // the item's own variables
};

inline QString OrgTestAddItem(COrgDocument& doc, const SFindingItem& wanted) {
    COrgItem item;
    item.CreateGuid();
    item.SetType(wanted.type);
    item.SetTitle(wanted.title);
    item.SetFolders(wanted.folders);
    item.SetKeywords(wanted.keywords);
    if (!wanted.body.isEmpty())
        item.SetBody(wanted.body);
    for (const auto& [name, value] : wanted.vars)
        item.Vars().Set(name, value);
    for (const QString& folder : wanted.folders)
        doc.Tree().FindOrCreatePath(folder);
    return doc.AddItem(item).GetGuid();
}

inline QByteArray OrgTestRtf(const char* text) {
    return QByteArray("{\\rtf1\\ansi ") + text + "}";
}
