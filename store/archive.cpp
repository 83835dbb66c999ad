/*
 * Serialises values in both directions through one set of methods. A storing archive writes
 * little-endian bytes either to a growing memory image or, in blocks, to a sink callback. A
 * loading archive reads from a whole byte array, or through a buffer refilled from a QIODevice.
 * Each value method tests m_storing and either writes its argument or overwrites it with what it
 * reads, so one routine both saves and loads a record. Reads are checked against the declared
 * total and throw COrgArchiveError on short, failing or implausible input; loading can also make
 * repeated short texts and lists share one QString.
 */
#include "store/archive.h"

#include "platform/code_page.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Written bytes go out in blocks of this size; a memory archive starts smaller.
constexpr qsizetype kSinkBlock = 1 << 20;
// Starting capacity of a memory image; after that the image at least doubles each time it grows.
constexpr qsizetype kMemoryBlock = 1 << 16;
// A read from a device fetches this much at a time; larger reads go straight to their target.
constexpr qsizetype kReadBlock = 1 << 20;
// Shared texts are short; longer ones, and any beyond this many, are read as they come.
constexpr quint32 kMaxSharedLength = 256;
// Caps on the interned texts and lists, which bound the memory the tables can take on any file.
constexpr size_t kMaxSharedTexts = 1 << 16;
constexpr size_t kMaxSharedLists = 1 << 12;

// Chooses at compile time between copying UTF-16 bytes as they are and converting each code unit.
constexpr bool kLittleEndianHost = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
} // namespace

// Storing into memory: with no sink, Put grows m_out.
COrgArchive::COrgArchive() : m_storing(true) {}

// Loading from memory: the whole array is the buffer and m_total is its size, so Fill is never
// needed.
COrgArchive::COrgArchive(const QByteArray& data)
    : m_storing(false), m_data(data), m_buffer(m_data.constData()), m_bufferSize(m_data.size()),
      m_total(m_data.size()) {}

// Storing to a sink: bytes gather in a 1 MiB block that goes to the sink when it is full or on
// Flush.
COrgArchive::COrgArchive(CSink sink)
    : m_storing(true), m_block(std::make_unique<char[]>(kSinkBlock)), m_blockSize(kSinkBlock),
      m_sink(std::move(sink)) {}

// Loading from a device: nothing is read yet, and size is the number of bytes the archive may
// read, with a negative size counted as zero.
COrgArchive::COrgArchive(QIODevice& device, qint64 size)
    : m_storing(false), m_device(&device), m_total(std::max<qint64>(size, 0)) {}

COrgArchive::~COrgArchive() = default;

COrgArchive::CDepth::CDepth(COrgArchive& archive) : m_archive(archive) {
    // Only reading is limited: what is in memory can always be saved.
    if (++m_archive.m_depth > kMaxDepth && m_archive.IsLoading()) {
        // The depth is undone before throwing, because a constructor that throws gets no
        // destructor call.
        --m_archive.m_depth;
        throw COrgArchiveError("records are nested too deeply");
    }
}

// ---- reading ----

void COrgArchive::Require(qsizetype size) const {
    // A negative size, such as one from an overflowed computation, is rejected together with sizes
    // past the remaining data.
    if (size < 0 || size > Remaining())
        throw COrgArchiveError("unexpected end of data");
}

void COrgArchive::NeedMore(qsizetype size) {
    // The buffer never holds bytes past the end, so what it holds never needs checking.
    Require(size);
    if (size > m_bufferSize - m_pos)
        Fill(size);
}

// Loops because QIODevice::read may return fewer bytes than asked; a short total is returned,
// while a read error sets m_readFailed and throws.
qsizetype COrgArchive::DeviceRead(char* dest, qsizetype size) {
    qsizetype got = 0;
    while (got < size) {
        const qint64 step = m_device->read(dest + got, size - got);
        if (step < 0) {
            m_readFailed = true;
            throw COrgArchiveError("the file cannot be read");
        }
        if (step == 0)
            break; // the file is shorter than it was: what is missing is missing
        got += step;
    }
    return got;
}

void COrgArchive::Fill(qsizetype size) {
    // Only a device archive gets here: a memory archive holds everything it can be asked for.
    if (!m_device)
        throw COrgArchiveError("unexpected end of data");
    // kept counts the unread bytes in the buffer; they move to its front and new bytes follow
    // them.
    const qsizetype kept = m_bufferSize - m_pos;
    // The buffer holds at least 1 MiB, or the whole request if one request is larger.
    const qsizetype capacity = std::max(kReadBlock, size);
    if (m_data.size() < capacity) {
        QByteArray larger(capacity, Qt::Uninitialized);
        // Before the first read there is no buffer at all, and nothing to keep from it.
        if (kept)
            std::memcpy(larger.data(), m_buffer + m_pos, size_t(kept));
        m_data = std::move(larger);
    } else if (kept) {
        std::memmove(m_data.data(), m_buffer + m_pos, size_t(kept));
    }
    // m_base is the file offset of buffer byte 0; adding the consumed m_pos keeps it on the byte
    // that is now at the front.
    m_base += m_pos;
    m_pos = 0;
    m_buffer = m_data.constData();
    // Never reads past the declared total: with total 100, base 90 and 4 bytes kept, at most 6
    // more bytes are read, not a whole block.
    const qsizetype wanted = qsizetype(std::min<qint64>(capacity - kept, m_total - m_base - kept));
    m_bufferSize = kept + DeviceRead(m_data.data() + kept, wanted);
    // Fewer than size bytes even after a refill means the device ended early.
    if (m_bufferSize < size)
        throw COrgArchiveError("unexpected end of data");
}

// Copies what the buffer holds, then fetches the rest either through the buffer or straight from
// the device.
void COrgArchive::ReadRaw(char* dest, qsizetype size) {
    Require(size);
    const qsizetype buffered = std::min(size, m_bufferSize - m_pos);
    if (buffered)
        std::memcpy(dest, m_buffer + m_pos, size_t(buffered));
    m_pos += buffered;
    const qsizetype rest = size - buffered;
    if (rest == 0)
        return;
    // A rest under half a block refills the buffer, so that later small reads stay buffered; a
    // larger rest skips the buffer entirely.
    if (rest < kReadBlock / 2) {
        Fill(rest);
        std::memcpy(dest + buffered, m_buffer + m_pos, size_t(rest));
        m_pos += rest;
        return;
    }
    // A large block goes straight to its place, past the buffer.
    m_base += m_bufferSize;
    // The buffer is dropped, so m_base moves past it and then past the directly read bytes,
    // keeping offsets consistent.
    m_pos = m_bufferSize = 0;
    if (DeviceRead(dest + buffered, rest) < rest)
        throw COrgArchiveError("unexpected end of data");
    m_base += rest;
}

// Rejects a count that cannot fit in the remaining data before anything is reserved for it. For
// example, with 10 bytes left and at least 4 bytes per element, any count over 2 throws. Dividing
// avoids overflow in count × size, and a zero minimum counts as 1.
void COrgArchive::CheckCount(quint64 count, quint64 minBytesEach) const {
    if (m_storing)
        return;
    const quint64 remaining = static_cast<quint64>(Remaining());
    if (minBytesEach == 0)
        minBytesEach = 1;
    if (count > remaining / minBytesEach)
        throw COrgArchiveError("a count is larger than the data that follows");
}

template <typename T>
T COrgArchive::ReadLe() {
    Need(sizeof(T));
    T value = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(m_buffer + m_pos);
    // Builds the value one byte at a time, lowest byte first, so the host's byte order does not
    // matter.
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    m_pos += sizeof(T);
    return value;
}

// ---- writing ----

void COrgArchive::PutBlock() {
    // Only a sink archive has a block to send; in memory, m_used counts the bytes in m_out and
    // must not be reset here.
    if (m_used == 0 || !m_sink)
        return;
    if (!m_sink(m_block.get(), m_used))
        throw COrgArchiveError("the file cannot be written");
    m_written += m_used;
    m_used = 0;
}

void COrgArchive::Put(const char* data, qsizetype size) {
    if (size == 0)
        return;
    if (!m_sink) {
        // In memory the bytes go straight into the image, whose size is its capacity until the
        // image is asked for.
        if (size > m_out.size() - m_used)
            m_out.resize(std::max({m_out.size() * 2, m_used + size, kMemoryBlock}));
        // Growth takes the largest of double the image, exactly what is needed, and 64 KiB; for
        // example, a full 64 KiB image plus 10 more bytes grows to 128 KiB.
        std::memcpy(m_out.data() + m_used, data, size_t(size));
        m_used += size;
        return;
    }
    // Bytes that do not fit send the block first; a write at least a whole block long then
    // bypasses the block and goes straight to the sink, which keeps the byte order.
    if (size > m_blockSize - m_used) {
        PutBlock();
        if (size >= m_blockSize) {
            if (!m_sink(data, size))
                throw COrgArchiveError("the file cannot be written");
            m_written += size;
            return;
        }
    }
    std::memcpy(m_block.get() + m_used, data, size_t(size));
    m_used += size;
}

// A loading archive has nothing to flush.
void COrgArchive::Flush() {
    if (m_storing)
        PutBlock();
}

// Trims the memory image from its capacity down to the bytes written; a sink archive's m_out is
// returned untouched.
const QByteArray& COrgArchive::Data() {
    Flush();
    if (!m_sink)
        m_out.resize(m_used);
    return m_out;
}

// Hands over the image and resets the counts so the archive starts empty again; squeeze drops the
// spare capacity.
QByteArray COrgArchive::TakeData() {
    Flush();
    if (!m_sink) {
        m_out.resize(m_used);
        m_out.squeeze();
        m_used = 0;
    }
    m_written = 0;
    return std::move(m_out);
}

template <typename T>
void COrgArchive::WriteLe(T value) {
    // Lowest byte first, regardless of the host's byte order.
    char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    Put(bytes, sizeof(T));
}

void COrgArchive::WriteBytes(const char* data, qsizetype size) {
    Put(data, size);
}

// ---- values ----

void COrgArchive::Byte(quint8& value) {
    if (m_storing) {
        const char byte = static_cast<char>(value);
        Put(&byte, 1);
    } else {
        value = ReadLe<quint8>();
    }
}

void COrgArchive::Word(quint16& value) {
    if (m_storing)
        WriteLe(value);
    else
        value = ReadLe<quint16>();
}

void COrgArchive::Dword(quint32& value) {
    if (m_storing)
        WriteLe(value);
    else
        value = ReadLe<quint32>();
}

// Signed values go through the unsigned form; the two casts keep the bit pattern.
void COrgArchive::Int32(qint32& value) {
    quint32 raw = static_cast<quint32>(value);
    Dword(raw);
    value = static_cast<qint32>(raw);
}

void COrgArchive::Int64(qint64& value) {
    if (m_storing)
        WriteLe(static_cast<quint64>(value));
    else
        value = static_cast<qint64>(ReadLe<quint64>());
}

// The double's bit pattern is stored as a 64-bit little-endian integer, copied with memcpy.
void COrgArchive::Double(double& value) {
    if (m_storing) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLe(bits);
    } else {
        const quint64 bits = ReadLe<quint64>();
        std::memcpy(&value, &bits, sizeof value);
    }
}

// The length is an escape chain. A byte below FF is the length; FF is followed by a word; the word
// FFFE marks UTF-16 text and restarts the chain; the word FFFF is followed by a dword. For
// example, FF FE FF 05 means UTF-16 text of 5 characters.
quint32 COrgArchive::ReadStringLength(bool& utf16) {
    quint8 b = ReadLe<quint8>();
    if (b < 0xFF)
        return b;
    quint16 w = ReadLe<quint16>();
    if (w == 0xFFFE) {
        // A second FFFE tag is rejected, which also stops the recursion from going on.
        if (utf16)
            throw COrgArchiveError("a string carries its text tag twice");
        utf16 = true;
        return ReadStringLength(utf16);
    }
    if (w < 0xFFFF)
        return w;
    return ReadLe<quint32>();
}

quint32 COrgArchive::ReadTextLength(bool& utf16) {
    // Nearly every string is in this program's own short form: FF FE FF and a length byte.
    if (m_bufferSize - m_pos >= 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(m_buffer + m_pos);
        if (p[0] == 0xFF && p[1] == 0xFE && p[2] == 0xFF && p[3] < 0xFF) {
            m_pos += 4;
            utf16 = true;
            return p[3];
        }
    }
    return ReadStringLength(utf16);
}

void COrgArchive::WriteString(const QString& value) {
    // The tagged form: every string this program writes is UTF-16.
    char head[12] = {'\xFF', '\xFE', '\xFF'};
    qsizetype headSize = 3;
    const qsizetype n = value.size();
    // A length under 255 goes in the byte, under 65534 in a word after FF, and anything larger as
    // a dword after FF FFFF; 65534 and 65535 take the long form because those word values are
    // tags.
    if (n < 255) {
        head[headSize++] = static_cast<char>(n);
    } else if (n < 65534) {
        head[headSize++] = '\xFF';
        qToLittleEndian(static_cast<quint16>(n), head + headSize);
        headSize += 2;
    } else {
        head[headSize++] = '\xFF';
        qToLittleEndian(static_cast<quint16>(0xFFFF), head + headSize);
        qToLittleEndian(static_cast<quint32>(n), head + headSize + 2);
        headSize += 6;
    }
    Put(head, headSize);
    // On a little-endian host, QString's UTF-16 storage already matches the file format.
    if constexpr (kLittleEndianHost) {
        Put(reinterpret_cast<const char*>(value.constData()), n * 2);
    } else {
        for (QChar c : value)
            WriteLe(static_cast<quint16>(c.unicode()));
    }
}

void COrgArchive::ReadUtf16(quint32 n, QString& value) {
    // n × 2 is computed in qsizetype and checked by Require before anything is allocated, so a
    // huge length read from the file throws instead of allocating.
    const qsizetype bytes = static_cast<qsizetype>(n) * 2;
    Require(bytes);
    // Allocated once at its final size, and filled straight from the file's bytes.
    QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
    char* out = reinterpret_cast<char*>(text.data());
    ReadRaw(out, bytes);
    if constexpr (!kLittleEndianHost) {
        QChar* chars = text.data();
        for (quint32 i = 0; i < n; ++i)
            chars[i] = QChar(qFromLittleEndian<quint16>(out + 2 * i));
    }
    value = std::move(text);
}

void COrgArchive::Read8Bit(quint32 n, QString& value) {
    // Old files hold 8-bit text in the Windows code page of their time.
    Need(n > quint32(kReadBlock) ? 0 : qsizetype(n));
    if (qsizetype(n) <= m_bufferSize - m_pos) {
        value = OrgWin1252ToUnicode(QByteArray::fromRawData(m_buffer + m_pos, n));
        m_pos += n;
    } else {
        value = OrgWin1252ToUnicode(ReadBytes(n));
    }
}

void COrgArchive::String(QString& value) {
    if (m_storing) {
        WriteString(value);
        return;
    }
    bool utf16 = false;
    const quint32 n = ReadTextLength(utf16);
    if (utf16)
        ReadUtf16(n, value);
    else
        Read8Bit(n, value);
}

namespace {
// A hash of a short text's UTF-16 bytes, eight at a time.
quint64 HashText(const char* bytes, qsizetype n) {
    const qsizetype size = n * 2;
    quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(size);
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 chunk;
        std::memcpy(&chunk, bytes + i, 8);
        h = (h ^ chunk) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 29;
    }
    quint64 tail = 0;
    // The 0–7 leftover bytes are copied into a zeroed word, so a short tail is mixed in like a
    // full chunk.
    std::memcpy(&tail, bytes + i, size_t(size - i));
    h = (h ^ tail) * 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}
} // namespace

// Open addressing with linear probing in a power-of-two table; a search stops at the first null
// QString, and the full comparison after a hash match rules out collisions.
const QString* COrgArchive::FindShared(const char* chars, qsizetype n, quint64 hash) const {
    if (m_sharedTexts.empty())
        return nullptr;
    const size_t mask = m_sharedTexts.size() - 1;
    for (size_t i = hash & mask; !m_sharedTexts[i].isNull(); i = (i + 1) & mask) {
        const QString& text = m_sharedTexts[i];
        if (m_sharedHashes[i] == hash && text.size() == n &&
            std::memcmp(text.constData(), chars, size_t(n) * 2) == 0)
            return &text;
    }
    return nullptr;
}

void COrgArchive::AddShared(const QString& text, quint64 hash) {
    // Past the cap, new texts are not interned, so later equal texts are read as separate strings.
    if (m_sharedCount >= kMaxSharedTexts)
        return;
    // At most half full, so that a search ends soon at an empty slot.
    if ((m_sharedCount + 1) * 2 > m_sharedTexts.size()) {
        // The table doubles, to at least 1024 slots, staying a power of two for the mask, and each
        // entry is placed again by its stored hash; with 1024 slots, adding the 513th text grows
        // the table to 2048.
        std::vector<QString> texts(std::max<size_t>(1024, m_sharedTexts.size() * 2));
        std::vector<quint64> hashes(texts.size());
        const size_t mask = texts.size() - 1;
        for (size_t j = 0; j < m_sharedTexts.size(); ++j) {
            if (m_sharedTexts[j].isNull())
                continue;
            size_t i = m_sharedHashes[j] & mask;
            while (!texts[i].isNull())
                i = (i + 1) & mask;
            texts[i] = std::move(m_sharedTexts[j]);
            hashes[i] = m_sharedHashes[j];
        }
        m_sharedTexts = std::move(texts);
        m_sharedHashes = std::move(hashes);
    }
    const size_t mask = m_sharedTexts.size() - 1;
    size_t i = hash & mask;
    while (!m_sharedTexts[i].isNull())
        i = (i + 1) & mask;
    m_sharedTexts[i] = text;
    m_sharedHashes[i] = hash;
    ++m_sharedCount;
}

void COrgArchive::SharedString(QString& value) {
    if (m_storing) {
        WriteString(value);
        return;
    }
    bool utf16 = false;
    const quint32 n = ReadTextLength(utf16);
    // Only UTF-16 texts of 1 to 256 characters are interned; all others are read as String reads
    // them.
    if (!utf16 || n == 0 || n > kMaxSharedLength) {
        if (utf16)
            ReadUtf16(n, value);
        else
            Read8Bit(n, value);
        return;
    }
    // The whole text must be in the buffer so that it can be hashed and compared before any
    // QString is made.
    Need(qsizetype(n) * 2);
    // The file's bytes are the text's own on a little-endian machine.
    const char* bytes = m_buffer + m_pos;
    char16_t chars[kMaxSharedLength];
    if constexpr (!kLittleEndianHost) {
        for (quint32 i = 0; i < n; ++i)
            chars[i] = qFromLittleEndian<quint16>(m_buffer + m_pos + 2 * i);
        bytes = reinterpret_cast<const char*>(chars);
    }
    m_pos += qsizetype(n) * 2;
    const quint64 hash = HashText(bytes, n);
    // A hit assigns the stored QString, so equal texts across the file share one buffer.
    if (const QString* found = FindShared(bytes, n, hash)) {
        value = *found;
        return;
    }
    QString text(qsizetype(n), Qt::Uninitialized);
    std::memcpy(text.data(), bytes, size_t(n) * 2);
    AddShared(text, hash);
    value = std::move(text);
}

void COrgArchive::ShareList(QStringList& list) {
    if (m_storing || list.isEmpty())
        return;
    // Shared texts are told apart by where they live, so equal lists of them hash alike; equal
    // lists of unshared texts merely hash apart and stay unshared, as do lists whose hash is taken.
    quint64 hash = quint64(list.size());
    for (const QString& text : std::as_const(list))
        hash = (hash ^ quint64(quintptr(text.constData()))) * 0x9E3779B97F4A7C15ULL;
    const auto found = m_sharedLists.find(hash);
    if (found == m_sharedLists.end()) {
        // A new hash is remembered, up to the cap; the caller's list keeps its own data.
        if (m_sharedLists.size() < kMaxSharedLists)
            m_sharedLists.emplace(hash, list);
        return;
    }
    const QStringList& shared = found->second;
    if (shared.size() != list.size())
        return;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Every element must be the same shared text (same data pointer and size), which also
        // guards against a hash collision.
        if (shared[i].constData() != list[i].constData() || shared[i].size() != list[i].size())
            return;
    }
    list = shared;
}

// A count below FFFF takes a word; any other count is written as FFFF followed by a dword, so
// 70000 becomes FF FF 70 11 01 00.
void COrgArchive::Count(quint32& value) {
    if (m_storing) {
        if (value < 0xFFFF) {
            WriteLe(static_cast<quint16>(value));
        } else {
            WriteLe(static_cast<quint16>(0xFFFF));
            WriteLe(value);
        }
        return;
    }
    const quint16 w = ReadLe<quint16>();
    value = (w == 0xFFFF) ? ReadLe<quint32>() : w;
}

void COrgArchive::StringArray(QStringList& value) {
    StringList(value, &COrgArchive::String);
}

void COrgArchive::SharedStringArray(QStringList& value) {
    StringList(value, &COrgArchive::SharedString);
}

// One routine serves both array forms: storing always writes plain strings, while loading calls
// readOne so shared arrays intern their elements.
void COrgArchive::StringList(QStringList& value, void (COrgArchive::*readOne)(QString&)) {
    quint32 n = static_cast<quint32>(value.size());
    Count(n);
    if (m_storing) {
        for (const QString& s : std::as_const(value))
            WriteString(s);
        return;
    }
    // Each element takes at least one byte, so a count larger than the remaining bytes throws
    // before reserve.
    CheckCount(n, 1);
    QStringList list;
    list.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        QString s;
        (this->*readOne)(s);
        list.append(std::move(s));
    }
    value = std::move(list);
}

// Status and value are taken from the current object first; on load Dword and Double overwrite
// them, and the COrgDateTime is rebuilt from the two.
void COrgArchive::DateTime(COrgDateTime& value) {
    quint32 status = value.GetStatus();
    double d = value.GetDouble();
    Dword(status);
    Double(d);
    if (IsLoading())
        value = COrgDateTime(d, static_cast<COrgDateTime::EStatus>(status));
}

// Require runs before allocating, so the allocation is bounded by the declared data size.
QByteArray COrgArchive::ReadBytes(quint32 size) {
    Require(size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    ReadRaw(bytes.data(), size);
    return bytes;
}
