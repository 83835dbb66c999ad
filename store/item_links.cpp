/*
 * Builds and reads the one-line links that name items and folders, and turns a pasted or dropped
 * block of them into an operation. OrgItemLinksText writes the format that OrgParseItemLink reads,
 * and OrgParseItemLinks accepts a block only when every non-blank line parses. OrgItemsOperation
 * then resolves the GUIDs under the document's lock and hands the items to OrgOperationItems, or a
 * lone folder to OrgOperationFolder.
 */
#include "store/item_links.h"

#include "base/trace.h"
#include "platform/desktop.h"
#include "platform/guid.h"
#include "store/document.h"
#include "store/item_operations.h"

#include <QRegularExpression>

namespace {
// Length of the braced GUID text that follows "["; the kind letter must come directly after it.
constexpr int kGuidLength = 38;
} // namespace

QString OrgMakeItemLink(const QString& databasePath, const QString& guid, bool isFolder,
                        const QString& title) {
    // A title travels on its link's line, so its line breaks become spaces.
    QString oneLine = title;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return databasePath + QLatin1Char('[') + guid + (isFolder ? QLatin1Char('f') : QLatin1Char('i')) +
           QLatin1Char(',') + oneLine + QLatin1Char(']');
}

bool OrgParseItemLink(const QString& lineArg, COrgItemLink& link) {
    const QString line = lineArg.trimmed();
    if (!line.endsWith(QLatin1Char(']')))
        return false;
    // The database path may hold "[" itself: the link part is the first "[" followed by a GUID.
    for (qsizetype at = line.indexOf(QLatin1Char('[')); at >= 0;
         at = line.indexOf(QLatin1Char('['), at + 1)) {
        const qsizetype kindAt = at + 1 + kGuidLength;
        // The kind letter and the character after it must both lie inside the line. Any later "["
        // lies even closer to the end, so none could fit and the search ends here.
        if (kindAt + 1 >= line.size())
            return false;
        const QString guid = line.mid(at + 1, kGuidLength);
        const QChar kind = line[kindAt];
        const QChar after = line[kindAt + 1];
        if (!OrgIsGuidText(guid) || (kind != QLatin1Char('i') && kind != QLatin1Char('f')) ||
            (after != QLatin1Char(']') && after != QLatin1Char(',')))
            continue;
        // Without a title, the link's "]" must be the line's last character; otherwise this "["
        // belongs to the path and the next one is tried.
        if (after == QLatin1Char(']') && kindAt + 2 != line.size())
            continue;
        link.databasePath = line.left(at);
        // A link made for starting the program carries the executable's name in front.
        for (const QString& starter : {QStringLiteral("Divaveviv.exe "), QStringLiteral("divaveviv ")})
            if (link.databasePath.startsWith(starter, Qt::CaseInsensitive))
                link.databasePath = link.databasePath.mid(starter.size());
        link.guid = guid;
        link.isFolder = kind == QLatin1Char('f');
        // The title is everything between the comma and the final "]". Example: for
        // "db[<guid>i,ab]" it starts at kindAt + 2 and runs size - kindAt - 3 = 2 units, giving
        // "ab".
        link.title = after == QLatin1Char(',') ? line.mid(kindAt + 2, line.size() - kindAt - 3) : QString();
        return true;
    }
    return false;
}

bool OrgParseItemLinks(const QString& text, QList<COrgItemLink>& links) {
    links.clear();
    for (const QString& line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        // A line of blanks alone is skipped rather than failing the whole text.
        if (line.trimmed().isEmpty())
            continue;
        COrgItemLink link;
        if (!OrgParseItemLink(line, link)) {
            links.clear();
            return false;
        }
        links << link;
    }
    return !links.isEmpty();
}

QString OrgItemLinksText(const QStringList& guids, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    QString text;
    for (const QString& guid : guids) {
        // Each GUID is looked up first as an item, then as a folder; a GUID that names neither
        // adds no line.
        if (const COrgItem* item = doc->FindItemByGuid(guid))
            text += OrgMakeItemLink(doc->GetMainFilePath(), item->GetGuid(), false, item->GetTitle()) +
                    QStringLiteral("\r\n");
        else if (const COrgFolder* folder = doc->Tree().FindByGuid(guid))
            text += OrgMakeItemLink(doc->GetMainFilePath(), folder->GetGuid(), true, folder->GetTitle()) +
                    QStringLiteral("\r\n");
    }
    return text;
}

bool OrgItemsOperation(const QString& text, int code, const QString& source, const QString& target, int flags,
                       COrgDocument* docArg, QStringList* changed) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    QList<COrgItemLink> links;
    if (!OrgParseItemLinks(text, links)) {
        OrgTrace(QStringLiteral("OrgItemsOperation::illegal text format dropped/pasted:") + text);
        return false;
    }
    QStringList items;
    QStringList folders;
    for (const COrgItemLink& link : links) {
        if (link.isFolder) {
            if (const COrgFolder* folder = doc->Tree().FindByGuid(link.guid))
                folders << doc->Tree().GetPath(folder);
        } else if (doc->FindItemByGuid(link.guid)) {
            items << link.guid;
        }
    }
    if (items.isEmpty() && folders.isEmpty()) {
        OrgTrace(QStringLiteral("OrgItemsOperation::links not found"));
        return false;
    }
    // When any named item exists, only the items are operated on and the named folders are
    // ignored.
    if (!items.isEmpty())
        return OrgOperationItems(items, code, source, target, flags, doc, changed);
    // A folder is handled only when it is the only thing named, and it is moved to target whatever
    // code asks for.
    if (folders.size() != 1)
        return false;
    if (folders[0] == QLatin1String("\\")) {
        OrgDesktop().MessageBox(QStringLiteral("\\ (root) folder can't be moved/deleted or anything"));
        return false;
    }
    return OrgOperationFolder(folders[0], OrgOpMove, target, flags, doc);
}

int OrgDropOperation(bool shift, bool ctrl, bool alt) {
    (void)shift; // Shift asks for the default, a move
    // Alt is tested first, so it wins over Ctrl; Shift and no key both give a move.
    if (alt)
        return OrgOpAdd;
    if (ctrl)
        return OrgOpCopy;
    return OrgOpMove;
}
