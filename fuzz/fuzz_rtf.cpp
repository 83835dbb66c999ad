// Feeds arbitrary bytes to both RTF readers: they must neither crash, hang nor grow memory without
// bound.
#include "richtext/rtf_document.h"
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
    const COrgRichDocument document = OrgRtfToRichDocument(body);
    if (document.paragraphs.empty())
        __builtin_trap();
    return 0;
}
