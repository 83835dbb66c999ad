// libFuzzer target: the table text codec. Decoding any text must not crash, and what it decodes
// must encode and decode to the same table again.
#include "store/table_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const COrgStringTable table = OrgDecodeTable(text);
    const COrgStringTable again = OrgDecodeTable(OrgEncodeTable(table));
    if (again != table)
        std::abort();
    const QStringList list = OrgDecodeList(text);
    if (OrgDecodeList(OrgEncodeList(list)) != list)
        std::abort();
    return 0;
}
