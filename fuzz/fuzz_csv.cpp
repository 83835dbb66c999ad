// Feeds arbitrary bytes to the contacts import: decoding, the delimiter and header guesses, the
// record parser with its quoted fields, the grid and the import itself. Nothing may crash, hang or
// grow without bound; the grid must describe exactly the records parsed, and a field without
// entities or quotes must come back unchanged from its encoded form.
#include "exchange/csv_format.h"
#include "exchange/csv_import.h"
#include "platform/console_desktop.h"
#include "store/document.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
// The delimiter tie and the count message would pile up over millions of runs.
class CQuietUi : public COrgConsoleDesktop {
public:
    int MessageBox(const QString&, const QString&, EOrgMsgButtons, EOrgMsgIcon) override { return OrgIdOk; }
};

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static CQuietUi ui;
    OrgSetDesktop(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    COrgCsvImport import;
    import.SetText(OrgCsvDecodeBytes(bytes));

    // The first character also serves as a delimiter the user typed.
    if (!import.Text().isEmpty())
        import.SetDelimiterText(import.Text().left(1));
    for (const bool header : {true, false}) {
        import.SetHeader(header);
        int widest = 0;
        for (int row = 0; row < import.RowCount(); ++row) {
            const int width = static_cast<int>(import.Record(row).size());
            Check(width >= 1);
            widest = std::max(widest, width);
            for (int column = 0; column < import.ColumnCount(); ++column)
                Check(import.IsCellMissing(row, column) == (column >= width));
        }
        Check(import.ColumnCount() == widest);
    }

    for (int column = 0; column < import.ColumnCount() && column < 4; ++column)
        import.AssignVariable(column, column == 0 ? QStringLiteral("org_title") : QStringLiteral("Company"));
    COrgDocument doc;
    Check(import.Import(QStringLiteral("\\Imported"), &doc) == import.RowCount());
    Check(doc.GetItemCount() == import.RowCount());

    const QString text = import.Text();
    if (!text.contains(QLatin1Char('&')))
        Check(OrgCsvDecodeField(OrgCsvEncodeField(text)) == text);
    return 0;
}
