/*
 * Copies, sizes and compares the byte block. Every capacity change goes through Reallocate, which
 * keeps the bytes that still fit.
 */
#include "store/byte_mem.h"

#include <algorithm>
#include <cstring>

// A copy keeps the source's capacity and keep flag. Only the m_size bytes in use are copied.
COrgByteMem::COrgByteMem(const COrgByteMem& other)
    : m_capacity(other.m_capacity), m_size(other.m_size), m_keepCapacity(other.m_keepCapacity) {
    if (m_capacity) {
        m_data = std::make_unique<char[]>(m_capacity);
        std::memcpy(m_data.get(), other.m_data.get(), m_size);
    }
}

COrgByteMem& COrgByteMem::operator=(const COrgByteMem& other) {
    if (this != &other) {
        COrgByteMem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void COrgByteMem::Reallocate(quint32 capacity) {
    std::unique_ptr<char[]> data;
    if (capacity) {
        data = std::make_unique<char[]>(capacity);
        if (m_data)
            std::memcpy(data.get(), m_data.get(), std::min(m_size, capacity));
    }
    m_data = std::move(data);
    m_capacity = capacity;
}

void COrgByteMem::Resize(quint32 size) {
    // Headroom is 6/5 of n, computed in 64 bits, and max() keeps capacity at least size when that
    // product overflows 32 bits. For example, at capacity 100 a size of 70 gives 350 < 400, so the
    // block shrinks to 84, while a size of 101 grows it to 121.
    const auto headroom = [](quint32 n) { return static_cast<quint32>(static_cast<quint64>(n) * 6 / 5); };
    if (size > m_capacity)
        Reallocate(std::max(headroom(size), size));
    else if (!m_keepCapacity && static_cast<quint64>(size) * 5 < static_cast<quint64>(m_capacity) * 4)
        Reallocate(headroom(size));
    m_size = size;
}

void COrgByteMem::ResizeExact(quint32 size) {
    if (size != m_capacity)
        Reallocate(size);
    m_size = size;
}

void COrgByteMem::Assign(const QByteArray& bytes) {
    Resize(static_cast<quint32>(bytes.size()));
    if (m_size)
        std::memcpy(m_data.get(), bytes.constData(), m_size);
}

// Capacity and the keep flag do not count, and two empty blocks are equal even with null buffers.
bool COrgByteMem::operator==(const COrgByteMem& other) const {
    return m_size == other.m_size &&
           (m_size == 0 || std::memcmp(m_data.get(), other.m_data.get(), m_size) == 0);
}
