#include "store/archive.h"

#include "platform/code_page.h"

#include <cstring>

COrgArchive::COrgArchive() : m_storing(true) {}

COrgArchive::COrgArchive(const QByteArray& data) : m_storing(false), m_data(data) {}

COrgArchive::CDepth::CDepth(COrgArchive& archive) : m_archive(archive) {
    // Only reading is limited: what is in memory can always be saved.
    if (++m_archive.m_depth > kMaxDepth && m_archive.IsLoading()) {
        --m_archive.m_depth;
        throw COrgArchiveError("records are nested too deeply");
    }
}

void COrgArchive::Need(qsizetype size) const {
    if (size < 0 || size > m_data.size() - m_pos)
        throw COrgArchiveError("unexpected end of data");
}

void COrgArchive::CheckCount(quint64 count, quint64 minBytesEach) const {
    if (m_storing)
        return;
    const quint64 remaining = static_cast<quint64>(m_data.size() - m_pos);
    if (minBytesEach == 0)
        minBytesEach = 1;
    if (count > remaining / minBytesEach)
        throw COrgArchiveError("a count is larger than the data that follows");
}

template <typename T>
T COrgArchive::ReadLe() {
    Need(sizeof(T));
    T value = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData() + m_pos);
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    m_pos += sizeof(T);
    return value;
}

template <typename T>
void COrgArchive::WriteLe(T value) {
    char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    m_out.append(bytes, sizeof(T));
}

void COrgArchive::Byte(quint8& value) {
    if (m_storing)
        m_out.append(static_cast<char>(value));
    else
        value = ReadLe<quint8>();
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

quint32 COrgArchive::ReadStringLength(bool& utf16) {
    quint8 b = ReadLe<quint8>();
    if (b < 0xFF)
        return b;
    quint16 w = ReadLe<quint16>();
    if (w == 0xFFFE) {
        if (utf16)
            throw COrgArchiveError("a string carries its text tag twice");
        utf16 = true;
        return ReadStringLength(utf16);
    }
    if (w < 0xFFFF)
        return w;
    return ReadLe<quint32>();
}

void COrgArchive::String(QString& value) {
    if (m_storing) {
        // The tagged form: every string this program writes is UTF-16.
        m_out.append("\xFF\xFE\xFF", 3);
        const qsizetype n = value.size();
        if (n < 255) {
            m_out.append(static_cast<char>(n));
        } else if (n < 65534) {
            m_out.append('\xFF');
            WriteLe(static_cast<quint16>(n));
        } else {
            m_out.append('\xFF');
            WriteLe(static_cast<quint16>(0xFFFF));
            WriteLe(static_cast<quint32>(n));
        }
        for (QChar c : value)
            WriteLe(static_cast<quint16>(c.unicode()));
        return;
    }
    bool utf16 = false;
    const quint32 n = ReadStringLength(utf16);
    if (utf16) {
        Need(static_cast<qsizetype>(n) * 2);
        QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
        const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData() + m_pos);
        QChar* out = text.data();
        for (quint32 i = 0; i < n; ++i)
            out[i] = QChar(static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
        m_pos += static_cast<qsizetype>(n) * 2;
        value = std::move(text);
    } else {
        // Old files hold 8-bit text in the Windows code page of their time.
        Need(n);
        value = OrgWin1252ToUnicode(QByteArray::fromRawData(m_data.constData() + m_pos, n));
        m_pos += n;
    }
}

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
    quint32 n = static_cast<quint32>(value.size());
    Count(n);
    if (m_storing) {
        for (QString& s : value)
            String(s);
        return;
    }
    CheckCount(n, 1);
    QStringList list;
    list.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        QString s;
        String(s);
        list.append(std::move(s));
    }
    value = std::move(list);
}

void COrgArchive::DateTime(COrgDateTime& value) {
    quint32 status = value.GetStatus();
    double d = value.GetDouble();
    Dword(status);
    Double(d);
    if (IsLoading())
        value = COrgDateTime(d, static_cast<COrgDateTime::EStatus>(status));
}

void COrgArchive::WriteBytes(const char* data, qsizetype size) {
    m_out.append(data, size);
}

QByteArray COrgArchive::ReadBytes(quint32 size) {
    Need(size);
    QByteArray bytes(m_data.constData() + m_pos, size);
    m_pos += size;
    return bytes;
}
