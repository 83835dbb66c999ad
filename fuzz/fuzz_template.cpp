// Feeds arbitrary bytes to the export templates: the template file reader, the unescaping, the
// expansion of placeholders and the generation for a few items. Nothing may crash or hang; and
// escaping any text and unescaping it again must give the text back.
#include "exchange/html_page.h"
#include "exchange/template_expand.h"
#include "exchange/template_file.h"
#include "store/item.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

const std::vector<COrgItem>& Items() {
    static const std::vector<COrgItem> items = [] {
        std::vector<COrgItem> list(3);
        list[0].SetType(OrgItemContact);
        list[0].SetTitle(QStringLiteral("Ada <Quill>"));
        list[0].Vars().SetString(QStringLiteral("Company"), QStringLiteral("Quill & Sons"));
        list[1].SetType(OrgItemToDo);
        list[1].SetPriority(70);
        list[1].Vars().SetBool(QStringLiteral("done"), true);
        list[2].SetType(OrgItemNote);
        list[2].SetBody("{\\rtf1 a note\\par}");
        return list;
    }();
    return items;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString text = QString::fromUtf8(bytes);
    Check(OrgTemplateUnescape(OrgTemplateEscape(text)) == text);

    COrgExportTemplate tmpl;
    if (!tmpl.LoadFromBytes(bytes)) {
        // Not a template file: use the text as every part of one.
        for (const QString& key : COrgExportTemplate::Keys())
            tmpl.Set(key, text);
    }
    std::vector<const COrgItem*> items;
    for (const COrgItem& item : Items())
        items.push_back(&item);
    const QString page = OrgGenerateFromTemplate(tmpl, items);
    Check(page.startsWith(tmpl.start) && page.endsWith(tmpl.end));
    for (const COrgItem* item : items) {
        // Only placeholders change: a text without a percent sign comes out as it went in.
        const QString expanded = OrgExpandTemplateText(tmpl.itemStart, *item);
        if (!tmpl.itemStart.contains(QLatin1Char('%')))
            Check(expanded == tmpl.itemStart);
    }
    return 0;
}
