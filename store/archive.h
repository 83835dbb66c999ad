#pragma once
// The one place that knows how values are laid out in the database file: little-endian numbers,
// length-prefixed strings, counts, string arrays and dates. One class serves both directions so
// that each record says once, in its Serialize(), what it writes and in which order.
//
// Reading checks every length and count against the bytes that remain before it allocates or
// loops, and limits nesting, so a hostile file ends in COrgArchiveError, never in a crash.

#include "base/date_time.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

class COrgArchiveError : public std::runtime_error {
public:
    explicit COrgArchiveError(const char* what) : std::runtime_error(what) {}
};

class COrgArchive {
public:
    // An archive that writes into its own buffer.
    COrgArchive();
    // An archive that reads data (the bytes must outlive the archive).
    explicit COrgArchive(const QByteArray& data);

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

    // Raw bytes of a known length.
    void WriteBytes(const char* data, qsizetype size);
    QByteArray ReadBytes(quint32 size);

    // Throws unless count elements of at least minBytesEach bytes fit in what remains.
    void CheckCount(quint64 count, quint64 minBytesEach) const;
    qsizetype Remaining() const { return m_storing ? 0 : m_data.size() - m_pos; }
    qsizetype Position() const { return m_storing ? m_out.size() : m_pos; }

    // The bytes written so far.
    const QByteArray& Data() const { return m_out; }
    QByteArray TakeData() { return std::move(m_out); }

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
    void Need(qsizetype size) const;
    quint32 ReadStringLength(bool& utf16);
    template <typename T>
    T ReadLe();
    template <typename T>
    void WriteLe(T value);

    bool m_storing;
    QByteArray m_out;
    QByteArray m_data;
    qsizetype m_pos = 0;
    int m_depth = 0;
};
