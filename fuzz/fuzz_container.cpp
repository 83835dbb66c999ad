// Feeds arbitrary bytes to the password container: read as a container under a fixed password,
// and, when small, sealed and opened again. Damaged containers must end in a result code, never
// in a crash or a read outside the input; every plain input must come back unchanged.
#include "store/file_crypt.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
// Large enough to cover several cipher blocks and every padding count, small enough to run fast.
constexpr size_t kRoundTripLimit = 8192;

bool HasFormatMarker(const QByteArray& bytes) {
    return bytes.size() >= kOrgCryptHeaderSize && bytes.mid(21, 4) == QByteArray("\x02\x08\x06\x05", 4);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString password = QStringLiteral(DIVAVEVIV_FUZZ_PASSWORD);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    QByteArray plain;
    const int opened = OrgDecryptBytes(input, password, plain);
    if (opened != OrgCryptOk && !plain.isEmpty())
        __builtin_trap(); // a failure hands out nothing
    if (opened == OrgCryptOk && !HasFormatMarker(plain)) {
        // What opens must seal again and open to the same bytes (unless it is a container itself).
        QByteArray resealed;
        QByteArray reopened;
        if (OrgEncryptBytes(plain, password, resealed) != OrgCryptOk ||
            OrgDecryptBytes(resealed, password, reopened) != OrgCryptOk || reopened != plain)
            __builtin_trap();
    }

    if (size > kRoundTripLimit)
        return 0;
    QByteArray container;
    const int sealed = OrgEncryptBytes(input, password, container);
    // Exactly what already looks like a container is refused.
    if (sealed != OrgCryptOk) {
        if ((sealed != OrgCryptAlreadyEncrypted && sealed != OrgCryptSignatureMismatch) ||
            !HasFormatMarker(input))
            __builtin_trap();
        return 0;
    }
    if (HasFormatMarker(input))
        __builtin_trap();
    // PKCS#7 padding adds a whole block to a whole number of blocks; an empty file is the header alone.
    const qsizetype payload = size == 0 ? 0 : qsizetype(size / 16 + 1) * 16;
    if (container.size() != kOrgCryptHeaderSize + payload)
        __builtin_trap();
    QByteArray back;
    if (OrgDecryptBytes(container, password, back) != OrgCryptOk || back != input)
        __builtin_trap();
    return 0;
}
