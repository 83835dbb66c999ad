// Feeds arbitrary bytes to the RTF reader: it must neither crash, hang nor grow memory without bound.
#include "richtext/rtf_plain_text.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = OrgRtfToPlainText(body);
    // Nothing the reader writes is longer than the bytes it was written from.
    if (text.size() > body.size())
        __builtin_trap();
    return 0;
}
