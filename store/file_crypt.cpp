#include "store/file_crypt.h"

#include "base/safe_file.h"
#include "platform/code_page.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

constexpr char kSignatureText[] = "kencryptedvartosk";
constexpr unsigned char kFormatMarker[4] = {0x02, 0x08, 0x06, 0x05};
constexpr qsizetype kBlock = 16;
constexpr qsizetype kMarkerOffset = 21;

static_assert(kOrgCryptChunkSize % kBlock == 0, "chunks must hold whole cipher blocks");

QByteArray Signature(int checkByte) {
    QByteArray signature;
    signature.append('0');
    signature.append(char(checkByte));
    signature.append(kSignatureText, qsizetype(sizeof(kSignatureText) - 1));
    return signature;
}

// The check byte is left out: it tells a container from a plain file whatever the password.
bool HasSignature(const QByteArray& head) {
    if (head.size() < kOrgCryptSignatureSize || head.at(0) != '0')
        return false;
    return std::memcmp(head.constData() + 2, kSignatureText, sizeof(kSignatureText) - 1) == 0;
}

bool HasFormatMarker(const QByteArray& head) {
    return head.size() >= kOrgCryptHeaderSize &&
           std::memcmp(head.constData() + kMarkerOffset, kFormatMarker, sizeof(kFormatMarker)) == 0;
}

// The key is the MD5 digest of the password's 8-bit form written in hexadecimal, the letter case of
// each byte's two digits chosen by a generator with a fixed seed, so a password always gives the
// same key. The generator is the C runtime's classic linear congruential one.
QByteArray KeyText(const QByteArray& password8) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (!EVP_Digest(password8.constData(), size_t(password8.size()), digest, &digestSize, EVP_md5(), nullptr))
        return {};
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    quint32 state = 1;
    QByteArray key;
    key.reserve(qsizetype(digestSize) * 2);
    for (unsigned int i = 0; i < digestSize; ++i) {
        state = state * 214013u + 2531011u;
        const char* digits = ((state >> 16) & 0x7FFF) % 2 == 0 ? kUpper : kLower;
        key.append(digits[digest[i] >> 4]);
        key.append(digits[digest[i] & 0x0F]);
    }
    OPENSSL_cleanse(digest, sizeof(digest));
    return key;
}

// Reads exactly length bytes unless the file ends or fails first.
bool ReadFully(QFile& file, char* buffer, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const qint64 got = file.read(buffer + done, length - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// How many bytes to cut from the end of the deciphered payload. The writer pads only a final
// partial chunk, but a partial chunk padded up to exactly the chunk size looks like a full one, so
// a payload of whole chunks with a padding count of 16 is ambiguous: it is either unpadded (the
// plain size was a multiple of the chunk size) or ends in a padding block, which is recognised by
// its sixteen bytes of 16. Wherever padding must be present it is checked, which is what catches a
// wrong password that happened to share the check byte.
int PaddingToStrip(const char* lastChunk, qsizetype lastLength, qint64 payloadSize, int padding,
                   qsizetype& strip) {
    strip = 0;
    if (payloadSize == 0)
        return padding == kBlock ? OrgCryptOk : OrgCryptReadWriteError;
    const bool paddingPresent =
        std::all_of(lastChunk + lastLength - padding, lastChunk + lastLength,
                    [padding](char byte) { return static_cast<unsigned char>(byte) == padding; });
    const bool mustBePadded = payloadSize % kOrgCryptChunkSize != 0 || padding < kBlock;
    if (mustBePadded && !paddingPresent)
        return OrgCryptWrongPassword;
    strip = paddingPresent ? padding : 0;
    return OrgCryptOk;
}

// Whatever way an operation ends, the reason its output could not be written is kept for the caller.
struct CKeepFileError {
    const COrgSafeFile& out;
    QString& error;
    ~CKeepFileError() { error = out.ErrorString(); }
};

bool OpenSource(QFile& file) {
    return !QFileInfo(file.fileName()).isDir() && file.open(QIODevice::ReadOnly);
}

} // namespace

struct COrgFileCrypt::CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

COrgFileCrypt::COrgFileCrypt() = default;

COrgFileCrypt::~COrgFileCrypt() {
    // The password, the key and the plain bytes in the buffers should not outlive the operation.
    OPENSSL_cleanse(m_password8.data(), size_t(m_password8.size()));
    OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
    if (m_inBuffer)
        OPENSSL_cleanse(m_inBuffer.get(), size_t(m_chunkSize));
    if (m_outBuffer)
        OPENSSL_cleanse(m_outBuffer.get(), size_t(m_chunkSize + kBlock));
}

void COrgFileCrypt::SetPassword(const QString& password) {
    m_password8 = OrgUnicodeToWin1252(password);
    m_checkByte = OrgPasswordCheckByte(password);
    m_key = KeyText(m_password8);
}

// Encrypting a container again would make it unreadable; one whose signature is for another
// password is refused as well.
int COrgFileCrypt::CheckPlainSource(const QByteArray& head) const {
    if (!HasFormatMarker(head))
        return OrgCryptOk;
    return head.left(kOrgCryptSignatureSize) == Signature(m_checkByte) ? OrgCryptAlreadyEncrypted
                                                                       : OrgCryptSignatureMismatch;
}

int COrgFileCrypt::CheckContainerHeader(const QByteArray& head, int& padding) const {
    if (!HasSignature(head))
        return OrgCryptNotEncrypted;
    if (static_cast<unsigned char>(head.at(1)) != m_checkByte)
        return OrgCryptWrongPassword;
    if (!HasFormatMarker(head))
        return OrgCryptNotEncrypted;
    if (head.left(kOrgCryptSignatureSize) != Signature(m_checkByte))
        return OrgCryptSignatureMismatch;
    const int tens = static_cast<unsigned char>(head.at(19));
    const int units = static_cast<unsigned char>(head.at(20));
    padding = tens * 10 + units;
    if (tens > 1 || units > 9 || padding < 1 || padding > kBlock)
        return OrgCryptReadWriteError;
    return OrgCryptOk;
}

void COrgFileCrypt::BuildHeader(qint64 plainSize) {
    const int padding = int(kBlock - plainSize % kBlock);
    const QByteArray signature = Signature(m_checkByte);
    std::copy(signature.begin(), signature.end(), m_header.begin());
    m_header[19] = char(padding / 10);
    m_header[20] = char(padding % 10);
    std::copy(std::begin(kFormatMarker), std::end(kFormatMarker), m_header.begin() + kMarkerOffset);
}

bool COrgFileCrypt::AllocateBuffers() {
    if (!m_inBuffer)
        m_inBuffer.reset(new (std::nothrow) char[size_t(m_chunkSize)]);
    if (!m_outBuffer)
        m_outBuffer.reset(new (std::nothrow) char[size_t(m_chunkSize + kBlock)]);
    if (!m_cipher)
        m_cipher.reset(new (std::nothrow) CipherContext);
    return m_inBuffer && m_outBuffer && m_cipher && m_cipher->ctx;
}

// Every chunk starts its own CBC chain from a zero IV. A chunk of whole blocks is enciphered as it
// is; with pad set, the final partial block is completed with PKCS#7-style padding (a whole block
// of 16s when the chunk already ends on a block boundary).
qsizetype COrgFileCrypt::EncryptChunk(const char* in, qsizetype length, bool pad, char* out) {
    static const unsigned char zeroIv[kBlock] = {};
    EVP_CIPHER_CTX* ctx = m_cipher->ctx;
    if (m_key.size() != 32 ||
        !EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                            reinterpret_cast<const unsigned char*>(m_key.constData()), zeroIv) ||
        !EVP_CIPHER_CTX_set_padding(ctx, 0))
        return -1;
    const qsizetype whole = length - length % kBlock;
    if (!pad && whole != length)
        return -1;
    auto* target = reinterpret_cast<unsigned char*>(out);
    int written = 0;
    int step = 0;
    if (whole > 0 &&
        !EVP_EncryptUpdate(ctx, target, &step, reinterpret_cast<const unsigned char*>(in), int(whole)))
        return -1;
    written += step;
    if (pad) {
        unsigned char last[kBlock];
        const qsizetype rest = length - whole;
        std::memcpy(last, in + whole, size_t(rest));
        std::memset(last + rest, int(kBlock - rest), size_t(kBlock - rest));
        if (!EVP_EncryptUpdate(ctx, target + written, &step, last, int(kBlock)))
            return -1;
        written += step;
    }
    if (!EVP_EncryptFinal_ex(ctx, target + written, &step))
        return -1;
    return written + step;
}

// Deciphers without removing any padding: which chunk carries it is decided by PaddingToStrip.
qsizetype COrgFileCrypt::DecryptChunk(const char* in, qsizetype length, char* out) {
    static const unsigned char zeroIv[kBlock] = {};
    EVP_CIPHER_CTX* ctx = m_cipher->ctx;
    if (m_key.size() != 32 || length % kBlock != 0 ||
        !EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                            reinterpret_cast<const unsigned char*>(m_key.constData()), zeroIv) ||
        !EVP_CIPHER_CTX_set_padding(ctx, 0))
        return -1;
    auto* target = reinterpret_cast<unsigned char*>(out);
    int written = 0;
    int step = 0;
    if (length > 0 &&
        !EVP_DecryptUpdate(ctx, target, &written, reinterpret_cast<const unsigned char*>(in), int(length)))
        return -1;
    if (!EVP_DecryptFinal_ex(ctx, target + written, &step))
        return -1;
    return written + step;
}

int COrgFileCrypt::EncryptFile(const QString& source, const QString& destination) {
    m_fileError.clear();
    const bool inPlace = destination.isEmpty();
    m_source = source;
    m_destination = inPlace ? source + QStringLiteral(".tempenc") : destination;

    QFile in(m_source);
    if (!OpenSource(in))
        return OrgCryptSourceError;
    m_fileSize = in.size();
    const QByteArray head = in.read(kOrgCryptHeaderSize);
    if (head.size() < qMin<qint64>(kOrgCryptHeaderSize, m_fileSize) || !in.seek(0))
        return OrgCryptSourceError;
    if (const int code = CheckPlainSource(head); code != OrgCryptOk)
        return code;

    BuildHeader(m_fileSize);
    // In place, the result goes to the named temporary file beside the source and replaces it once
    // it is safely on disk; either way a failure leaves the old file as it was.
    COrgSafeFile out(inPlace ? m_source : m_destination);
    const CKeepFileError keepError{out, m_fileError};
    if (!out.Open(inPlace ? m_destination : QString()))
        return OrgCryptDestinationError;
    if (!out.Write(m_header.data(), kOrgCryptHeaderSize))
        return OrgCryptReadWriteError;
    if (!AllocateBuffers())
        return OrgCryptAllocationError;

    // The source size was measured once: exactly that many bytes are enciphered, so the padding
    // count in the header always agrees with the payload.
    for (qint64 remaining = m_fileSize; remaining > 0;) {
        const qsizetype length = qsizetype(qMin<qint64>(m_chunkSize, remaining));
        if (!ReadFully(in, m_inBuffer.get(), length))
            return OrgCryptReadWriteError;
        const qsizetype enciphered =
            EncryptChunk(m_inBuffer.get(), length, length < m_chunkSize, m_outBuffer.get());
        if (enciphered < 0 || !out.Write(m_outBuffer.get(), enciphered))
            return OrgCryptReadWriteError;
        remaining -= length;
    }
    in.close();
    if (!out.Commit())
        return OrgCryptDestinationError;
    return OrgCryptOk;
}

int COrgFileCrypt::DecryptFile(const QString& source, const QString& destination) {
    m_fileError.clear();
    const bool inPlace = destination.isEmpty();
    m_source = source;

    QFile in(m_source);
    if (!OpenSource(in))
        return OrgCryptSourceError;
    m_fileSize = in.size();
    const QByteArray head = in.read(kOrgCryptHeaderSize);
    if (head.size() < qMin<qint64>(kOrgCryptHeaderSize, m_fileSize))
        return OrgCryptSourceError;
    m_destination = inPlace ? source + QStringLiteral(".tempdec") : destination;
    int padding = 0;
    if (const int code = CheckContainerHeader(head, padding); code != OrgCryptOk)
        return code;
    std::copy(head.begin(), head.end(), m_header.begin());
    // Whole cipher blocks only: anything else is a damaged file, whatever the password.
    const qint64 payloadSize = m_fileSize - kOrgCryptHeaderSize;
    if (payloadSize % kBlock != 0)
        return OrgCryptReadWriteError;

    // In place, the result goes to the named temporary file beside the source and replaces it once
    // it is safely on disk; either way a failure leaves the old file as it was.
    COrgSafeFile out(inPlace ? m_source : m_destination);
    const CKeepFileError keepError{out, m_fileError};
    if (!out.Open(inPlace ? m_destination : QString()))
        return OrgCryptDestinationError;
    if (!AllocateBuffers())
        return OrgCryptAllocationError;

    qsizetype strip = 0;
    if (payloadSize == 0) {
        if (const int code = PaddingToStrip(nullptr, 0, 0, padding, strip); code != OrgCryptOk)
            return code;
    }
    for (qint64 remaining = payloadSize; remaining > 0;) {
        const qsizetype length = qsizetype(qMin<qint64>(m_chunkSize, remaining));
        if (!ReadFully(in, m_inBuffer.get(), length))
            return OrgCryptReadWriteError;
        qsizetype deciphered = DecryptChunk(m_inBuffer.get(), length, m_outBuffer.get());
        if (deciphered != length)
            return OrgCryptReadWriteError;
        remaining -= length;
        if (remaining == 0) {
            const int code = PaddingToStrip(m_outBuffer.get(), length, payloadSize, padding, strip);
            if (code != OrgCryptOk)
                return code;
            deciphered -= strip;
        }
        if (!out.Write(m_outBuffer.get(), deciphered))
            return OrgCryptReadWriteError;
    }
    in.close();
    if (!out.Commit())
        return OrgCryptDestinationError;
    return OrgCryptOk;
}

int COrgFileCrypt::EncryptBytes(const QByteArray& plain, QByteArray& container) {
    container.clear();
    m_fileSize = plain.size();
    if (const int code = CheckPlainSource(plain.left(kOrgCryptHeaderSize)); code != OrgCryptOk)
        return code;
    if (!m_cipher)
        m_cipher.reset(new (std::nothrow) CipherContext);
    if (!m_cipher || !m_cipher->ctx)
        return OrgCryptAllocationError;
    BuildHeader(m_fileSize);

    const qsizetype rest = plain.size() % m_chunkSize;
    const qsizetype payloadSize = plain.size() - rest + (rest > 0 ? rest - rest % kBlock + kBlock : 0);
    QByteArray result;
    try {
        result.resize(kOrgCryptHeaderSize + payloadSize);
    } catch (const std::bad_alloc&) {
        return OrgCryptInsufficientMemory;
    }
    std::copy(m_header.begin(), m_header.end(), result.data());
    char* target = result.data() + kOrgCryptHeaderSize;
    for (qsizetype offset = 0; offset < plain.size();) {
        const qsizetype length = qMin(m_chunkSize, plain.size() - offset);
        const qsizetype enciphered =
            EncryptChunk(plain.constData() + offset, length, length < m_chunkSize, target);
        if (enciphered < 0)
            return OrgCryptReadWriteError;
        target += enciphered;
        offset += length;
    }
    if (target != result.constData() + result.size())
        return OrgCryptReadWriteError;
    container = std::move(result);
    return OrgCryptOk;
}

int COrgFileCrypt::DecryptBytes(const QByteArray& container, QByteArray& plain) {
    plain.clear();
    m_fileSize = container.size();
    int padding = 0;
    if (const int code = CheckContainerHeader(container.left(kOrgCryptHeaderSize), padding);
        code != OrgCryptOk)
        return code;
    const qsizetype payloadSize = container.size() - kOrgCryptHeaderSize;
    if (payloadSize % kBlock != 0)
        return OrgCryptReadWriteError;
    if (!m_cipher)
        m_cipher.reset(new (std::nothrow) CipherContext);
    if (!m_cipher || !m_cipher->ctx)
        return OrgCryptAllocationError;

    QByteArray result;
    try {
        result.resize(payloadSize);
    } catch (const std::bad_alloc&) {
        return OrgCryptInsufficientMemory;
    }
    const char* source = container.constData() + kOrgCryptHeaderSize;
    qsizetype lastLength = 0;
    for (qsizetype offset = 0; offset < payloadSize; offset += lastLength) {
        lastLength = qMin(m_chunkSize, payloadSize - offset);
        if (DecryptChunk(source + offset, lastLength, result.data() + offset) != lastLength)
            return OrgCryptReadWriteError;
    }
    qsizetype strip = 0;
    const char* lastChunk = result.constData() + payloadSize - lastLength;
    if (const int code = PaddingToStrip(lastChunk, lastLength, payloadSize, padding, strip);
        code != OrgCryptOk) {
        OPENSSL_cleanse(result.data(), size_t(result.size()));
        return code;
    }
    result.truncate(payloadSize - strip);
    plain = std::move(result);
    return OrgCryptOk;
}

int OrgIsFileEncrypted(const QString& path) {
    QFile file(path);
    if (!OpenSource(file))
        return OrgCryptSourceError;
    char head[kOrgCryptSignatureSize];
    const qint64 got = file.read(head, kOrgCryptSignatureSize);
    if (got < 0)
        return OrgCryptSourceError;
    return HasSignature(QByteArray(head, got)) ? OrgCryptAlreadyEncrypted : OrgCryptNotEncrypted;
}

int OrgEncryptFile(const QString& source, const QString& destination, const QString& password,
                   QString* fileError) {
    COrgFileCrypt crypt;
    crypt.SetPassword(password);
    const int result = crypt.EncryptFile(source, destination);
    if (fileError)
        *fileError = crypt.FileError();
    return result;
}

int OrgDecryptFile(const QString& source, const QString& destination, const QString& password,
                   QString* fileError) {
    COrgFileCrypt crypt;
    crypt.SetPassword(password);
    const int result = crypt.DecryptFile(source, destination);
    if (fileError)
        *fileError = crypt.FileError();
    return result;
}

int OrgEncryptBytes(const QByteArray& plain, const QString& password, QByteArray& container) {
    COrgFileCrypt crypt;
    crypt.SetPassword(password);
    return crypt.EncryptBytes(plain, container);
}

int OrgDecryptBytes(const QByteArray& container, const QString& password, QByteArray& plain) {
    COrgFileCrypt crypt;
    crypt.SetPassword(password);
    return crypt.DecryptBytes(container, plain);
}

int OrgPasswordCheckByte(const QString& password) {
    quint64 sum = 0;
    for (const QChar unit : password)
        sum += unit.unicode();
    const int check = int(sum % 30);
    return check == 0 ? 1 : check;
}

QByteArray OrgCryptKeyText(const QString& password) {
    QByteArray password8 = OrgUnicodeToWin1252(password);
    QByteArray key = KeyText(password8);
    OPENSSL_cleanse(password8.data(), size_t(password8.size()));
    return key;
}

QString OrgCryptResultText(int code) {
    switch (code) {
    case OrgCryptOk:
        return QStringLiteral("Operation succeeded");
    case OrgCryptSourceError:
        return QStringLiteral("Source error");
    case OrgCryptDestinationError:
        return QStringLiteral("Destination error");
    case OrgCryptInsufficientMemory:
        return QStringLiteral("Insufficient Memory");
    case OrgCryptAlreadyEncrypted:
        return QStringLiteral("File (already) encrypted");
    case OrgCryptNotEncrypted:
        return QStringLiteral("File not Encrypted");
    case OrgCryptReadWriteError:
        return QStringLiteral("Read/write Error");
    case OrgCryptAllocationError:
        return QStringLiteral("Allocation Error");
    case OrgCryptSignatureMismatch:
        return QStringLiteral("User signature mismatch");
    case OrgCryptWrongPassword:
        return QStringLiteral("Wrong password (Probably)");
    default:
        return QString();
    }
}
