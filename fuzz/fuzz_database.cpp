// Feeds arbitrary bytes to the database reader. A truncated, corrupt or hostile file must be
// refused without a crash, a hang or an unbounded allocation; and whatever it accepts must write
// back in a form that reads again and writes the same bytes once more.
#include "platform/console_desktop.h"
#include "store/document.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
// The newer-version warning must not pile up messages over millions of runs.
class CQuietUi : public COrgConsoleDesktop {
public:
    int MessageBox(const QString&, const QString&, EOrgMsgButtons, EOrgMsgIcon) override { return OrgIdOk; }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static CQuietUi ui;
    OrgSetDesktop(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    COrgDocument doc;
    if (!doc.FromBytes(bytes))
        return 0;
    // Old 8-bit strings come back as UTF-16, so the first write may differ from the input; from
    // then on the bytes must stay put.
    const QByteArray written = doc.ToBytes();
    COrgDocument again;
    if (!again.FromBytes(written))
        __builtin_trap();
    if (again.ToBytes() != written)
        __builtin_trap();
    return 0;
}
