// Feeds arbitrary bytes to the iCalendar import: the cutting of a file into components, libical's
// parser on each, time zones, the mapping of events and to-dos to items (rules, alarms, what is
// kept as text), and the export of what was imported. Nothing may crash, hang or grow without
// bound, and every item written out must come back in as an item.
#include "exchange/ical_items.h"
#include "platform/console_desktop.h"
#include "store/document.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libical wants its text in one piece; the import copies each component out of it.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SOrgIcalImportOptions options;
    // UTC: the export writes no VTIMEZONE, so each run stays quick; the input's own zones are
    // still converted.
    options.localZone = QTimeZone("UTC");
    COrgDocument doc;
    const SOrgImportReport report = OrgImportIcal(bytes, options, &doc);
    Check(report.added == doc.GetItemCount());
    Check(report.problems.size() <= 64);

    SOrgIcalExportOptions out;
    out.localZone = options.localZone;
    int count = 0;
    const QByteArray written = OrgItemsIcalBytes(QStringLiteral("\\"), out, &doc, &count);
    COrgDocument back;
    const SOrgImportReport again = OrgImportIcal(written, options, &back);
    Check(again.added == count);
    return 0;
}
