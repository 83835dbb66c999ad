#pragma once
// Item links: the text by which items and folders travel through the clipboard and drag and
// drop, "<main file>[<GUID>i,<title>]" for an item ("f" for a folder), one per line; and the
// operation that a dropped or pasted text asks for.

#include <QList>
#include <QString>
#include <QStringList>

class COrgDocument;

struct COrgItemLink {
    QString databasePath;
    QString guid;
    bool isFolder = false;
    QString title;
};

QString OrgMakeItemLink(const QString& databasePath, const QString& guid, bool isFolder,
                        const QString& title);
// Parses one line; false when it is not a link (a GUID that is not the braced 38-character form).
bool OrgParseItemLink(const QString& line, COrgItemLink& link);
// Every non-empty line must be a link; false (and nothing in links) otherwise.
bool OrgParseItemLinks(const QString& text, QList<COrgItemLink>& links);
// The clipboard text of a selection: one link per item, each followed by "\r\n".
QString OrgItemLinksText(const QStringList& guids, COrgDocument* doc = nullptr);

// Performs an operation on the items, or the one folder, that a dropped or pasted text names.
bool OrgItemsOperation(const QString& text, int code, const QString& sourceFolder,
                       const QString& targetFolder, int flags, COrgDocument* doc = nullptr,
                       QStringList* changed = nullptr);

// The operation a drop performs, from the keys held: none or Shift move, Ctrl copy, Alt add
// (Ctrl overrides Shift, Alt overrides both).
int OrgDropOperation(bool shift, bool ctrl, bool alt);
