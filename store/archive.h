#pragma once
// The one place that knows how values are laid out in the database file: little-endian numbers,
// length-prefixed strings, counts, string arrays and dates. One class serves both directions so
// that each record says once, in its Serialize(), what it writes and in which order.
//
// Reading checks every length and count against the bytes that remain before it allocates or
// loops, and limits nesting, so a hostile file ends in COrgArchiveError, never in a crash.
//
// Either direction works on memory or streams: a large database is written straight into its
// file and read straight from it in blocks, so the whole image never sits in memory beside the
// document it holds.

#include "base/date_time.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class QIODevice;

class COrgArchiveError : public std::runtime_error {
public:
    explicit COrgArchiveError(const char* what) : std::runtime_error(what) {}
};

class COrgArchive {
public:
    // Takes each full block of written bytes; false stops the writing (COrgArchiveError).
    using CSink = std::function<bool(const char* data, qsizetype size)>;

    // An archive that writes into its own buffer.
    COrgArchive();
    // An archive that reads data (the bytes must outlive the archive).
    explicit COrgArchive(const QByteArray& data);
    // An archive that hands what it writes to sink in large blocks; call Flush() at the end.
    explicit COrgArchive(CSink sink);
    // An archive that reads size bytes from the device's current position, a block at a time.
    // The device must outlive the archive. A device that fails or ends early ends the reading
    // with COrgArchiveError; ReadFailed() then tells a failing device from a short file.
    COrgArchive(QIODevice& device, qint64 size);
    ~COrgArchive();
    COrgArchive(const COrgArchive&) = delete;
    COrgArchive& operator=(const COrgArchive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Both directions: write the value, or read into it.
    void Byte(quint8& value);
    void Word(quint16& value);
    void Dword(quint32& value);
    void Int32(qint32& value); // a signed field stored as DWORD
    void Int64(qint64& value);
    void Double(double& value);
    void String(QString& value);
    void Count(quint32& value);
    void StringArray(QStringList& value);
    void DateTime(COrgDateTime& value);
    // The same layouts for texts that recur across records (variable names, folder paths,
    // keywords): on reading, equal texts share one copy in memory.
    void SharedString(QString& value);
    void SharedStringArray(QStringList& value);
    // Reading: list (made of texts read through SharedString) becomes a copy of an equal list
    // handed here before, when there was one, so that records with the same names share them.
    void ShareList(QStringList& list);

    // Raw bytes of a known length.
    void WriteBytes(const char* data, qsizetype size);
    QByteArray ReadBytes(quint32 size);
    // Reads size bytes into dest; check with Require first before allocating dest.
    void ReadRaw(char* dest, qsizetype size);
    // Throws unless size bytes remain to be read.
    void Require(qsizetype size) const;

    // Throws unless count elements of at least minBytesEach bytes fit in what remains.
    void CheckCount(quint64 count, quint64 minBytesEach) const;
    qint64 Remaining() const { return m_storing ? 0 : m_total - (m_base + m_pos); }
    qint64 Position() const { return m_storing ? m_written + m_used : m_base + m_pos; }
    // A reading device reported an error (rather than ending early).
    bool ReadFailed() const { return m_readFailed; }

    // Writing into a sink: hands over what is still buffered. Throws when the sink refuses it.
    void Flush();
    // The bytes written so far (memory archives).
    const QByteArray& Data();
    QByteArray TakeData();

    // Nesting limit for recursive records (lists in lists, folders in folders).
    class CDepth {
    public:
        explicit CDepth(COrgArchive& archive);
        ~CDepth() { --m_archive.m_depth; }
        CDepth(const CDepth&) = delete;
        CDepth& operator=(const CDepth&) = delete;

    private:
        COrgArchive& m_archive;
    };
    static constexpr int kMaxDepth = 2048;

private:
    // A count, then the strings, each read by readOne (shared or not; written alike).
    void StringList(QStringList& value, void (COrgArchive::*readOne)(QString&));
    // Makes size bytes readable at m_pos (they are, unless a block must be read first).
    void Need(qsizetype size) {
        if (size > m_bufferSize - m_pos || size < 0)
            NeedMore(size);
    }
    void NeedMore(qsizetype size);
    const QString* FindShared(const char* chars, qsizetype n, quint64 hash) const;
    quint32 ReadTextLength(bool& utf16);
    void AddShared(const QString& text, quint64 hash);
    void Fill(qsizetype size);
    qsizetype DeviceRead(char* dest, qsizetype size);
    quint32 ReadStringLength(bool& utf16);
    void ReadUtf16(quint32 length, QString& value);
    void Read8Bit(quint32 length, QString& value);
    void WriteString(const QString& value);
    void Put(const char* data, qsizetype size);
    void PutBlock();
    template <typename T>
    T ReadLe();
    template <typename T>
    void WriteLe(T value);

    bool m_storing;
    // Writing: a block buffer handed to the sink when full; in memory, the image itself.
    std::unique_ptr<char[]> m_block;
    qsizetype m_blockSize = 0;
    qsizetype m_used = 0;
    qint64 m_written = 0;
    CSink m_sink;
    QByteArray m_out;
    // Reading: m_buffer holds bytes [m_base, m_base + m_bufferSize) of the m_total to read.
    QByteArray m_data;
    QIODevice* m_device = nullptr;
    const char* m_buffer = nullptr;
    qsizetype m_bufferSize = 0;
    qsizetype m_pos = 0;
    qint64 m_base = 0;
    qint64 m_total = 0;
    bool m_readFailed = false;
    // Texts read through SharedString: open addressing on a hash of their characters (empty
    // slots hold a null text), and lists handed to ShareList, by a hash of their texts.
    std::vector<QString> m_sharedTexts;
    std::vector<quint64> m_sharedHashes;
    size_t m_sharedCount = 0;
    std::unordered_map<quint64, QStringList> m_sharedLists;
    int m_depth = 0;
};
