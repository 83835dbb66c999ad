// Feeds arbitrary text to the SmartBox: the line parser and the item it makes must neither crash
// nor lose the text after the first ";".
#include "finding/smartbox.h"
#include "store/document.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SOrgSmartBoxLine line = OrgParseSmartBoxLine(text);
    // The title is the text after the first ";" (or all of it), unchanged; the type a known one.
    if (line.type < OrgItemUndefined || line.type > OrgItemContact || !text.endsWith(line.title) ||
        line.typePart != text.contains(QLatin1Char(';')))
        __builtin_trap();

    COrgDocument doc;
    QString guid;
    const bool added =
        OrgSmartBoxCreateItem(text, OrgItemToDo, QString(), COrgDateTime(45000.5), &doc, &guid);
    if (added != !text.isEmpty() || doc.GetItemCount() != (added ? 1 : 0))
        __builtin_trap();
    if (added && doc.GetItemAt(0).GetTitle() != line.title)
        __builtin_trap();
    return 0;
}
