#pragma once
// A growable byte block (item bodies, byte variables). It keeps 20 % headroom when it grows and
// gives memory back only below 80 % use, so an editor saving a growing body does not reallocate
// on every save. A block read from a file is sized exactly and keeps its capacity.

#include <QByteArray>
#include <memory>

class COrgByteMem {
public:
    COrgByteMem() = default;
    COrgByteMem(const COrgByteMem& other);
    COrgByteMem& operator=(const COrgByteMem& other);
    COrgByteMem(COrgByteMem&&) noexcept = default;
    COrgByteMem& operator=(COrgByteMem&&) noexcept = default;

    void Resize(quint32 size);
    // Sizes the block to exactly size bytes of capacity (a block read from a file, which is
    // rarely resized again, so headroom would only cost memory).
    void ResizeExact(quint32 size);
    quint32 GetSize() const { return m_size; }
    quint32 GetCapacity() const { return m_capacity; }
    bool GetKeepCapacity() const { return m_keepCapacity; }
    void SetKeepCapacity(bool keep) { m_keepCapacity = keep; }

    char* Data() { return m_data.get(); }
    const char* Data() const { return m_data.get(); }
    QByteArray ToByteArray() const { return m_size ? QByteArray(m_data.get(), m_size) : QByteArray(); }
    void Assign(const QByteArray& bytes);

    bool operator==(const COrgByteMem& other) const;

private:
    void Reallocate(quint32 capacity);

    std::unique_ptr<char[]> m_data;
    quint32 m_capacity = 0;
    quint32 m_size = 0;
    bool m_keepCapacity = false;
};
