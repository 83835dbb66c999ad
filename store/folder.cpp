/*
 * Implements a folder node that owns its subfolders through unique pointers and keeps each child's
 * parent pointer aimed back at it: appends and inserts set it, TakeChild clears it. Copies are
 * deep and recursive. Serialize handles the object part, the folder's own fields and a child
 * count, then recurses into each child in order, so a stored tree is a preorder run of nodes.
 */
#include "store/folder.h"

#include "store/archive.h"

#include <stdexcept>

COrgFolder::COrgFolder() : COrgObject(OrgKindFolder) {}

COrgFolder::COrgFolder(COrgForReading tag) : COrgObject(OrgKindFolder, tag) {}

// The copy's own parent stays null, so it starts detached. m_stateByte is copied although
// Serialize never writes it. Children are copied depth-first by recursion through this
// constructor, and AppendChild reparents each to the copy.
COrgFolder::COrgFolder(const COrgFolder& other)
    : COrgObject(other), m_numberA(other.m_numberA), m_numberB(other.m_numberB) {
    for (int i = 0; i < 3; ++i) {
        m_reservedText[i] = other.m_reservedText[i];
        m_reservedNumber[i] = other.m_reservedNumber[i];
        m_reservedByte[i] = other.m_reservedByte[i];
    }
    m_stateByte[0] = other.m_stateByte[0];
    m_stateByte[1] = other.m_stateByte[1];
    for (const auto& child : other.m_children)
        AppendChild(std::make_unique<COrgFolder>(*child));
}

COrgFolder& COrgFolder::operator=(const COrgFolder& other) {
    if (this != &other) {
        // Copying other before touching this keeps the assignment sound when other is a descendant
        // of this, which replacing m_children would destroy. A copy that throws also leaves this
        // unchanged.
        COrgFolder copy(other);
        COrgObject::operator=(copy);
        m_numberA = copy.m_numberA;
        m_numberB = copy.m_numberB;
        for (int i = 0; i < 3; ++i) {
            m_reservedText[i] = copy.m_reservedText[i];
            m_reservedNumber[i] = copy.m_reservedNumber[i];
            m_reservedByte[i] = copy.m_reservedByte[i];
        }
        m_stateByte[0] = copy.m_stateByte[0];
        m_stateByte[1] = copy.m_stateByte[1];
        m_children = std::move(copy.m_children);
        // The moved children still name the local copy as their parent, and that copy dies at
        // return, so each is pointed back at this.
        for (auto& child : m_children)
            child->m_parent = this;
    }
    return *this;
}

COrgFolder* COrgFolder::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        throw std::invalid_argument("COrgFolder child index out of range");
    return m_children[static_cast<size_t>(index)].get();
}

int COrgFolder::IndexOfChild(const COrgFolder* child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

COrgFolder* COrgFolder::AppendChild(std::unique_ptr<COrgFolder> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::unique_ptr<COrgFolder> COrgFolder::TakeChild(int index) {
    if (index < 0 || index >= GetChildCount())
        throw std::invalid_argument("COrgFolder child index out of range");
    auto child = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

void COrgFolder::InsertChild(int index, std::unique_ptr<COrgFolder> child) {
    // Out-of-range positions are clamped rather than rejected: with three children, index -5
    // inserts first and index 10 appends.
    index = qBound(0, index, GetChildCount());
    child->m_parent = this;
    m_children.insert(m_children.begin() + index, std::move(child));
}

void COrgFolder::Serialize(COrgArchive& ar) {
    COrgArchive::CDepth depth(ar);
    COrgObject::Serialize(ar);
    ar.Int32(m_numberA);
    ar.Int32(m_numberB);
    for (QString& text : m_reservedText)
        ar.String(text);
    for (qint32& number : m_reservedNumber)
        ar.Int32(number);
    for (quint8& byte : m_reservedByte)
        ar.Byte(byte);
    // When loading, the Dword call replaces this value with the stored child count, which the loop
    // below then uses.
    quint32 count = static_cast<quint32>(m_children.size());
    ar.Dword(count);
    if (ar.IsStoring()) {
        for (auto& child : m_children)
            child->Serialize(ar);
        return;
    }
    // The smallest folder node: five empty strings, an empty array, two dates, an empty
    // variable set, eleven numbers and bytes and a child count.
    ar.CheckCount(count, 60);
    // Each child is appended before it reads itself, so its parent is set during its own Serialize
    // and stored order becomes child order.
    m_children.clear();
    for (quint32 i = 0; i < count; ++i)
        AppendChild(std::make_unique<COrgFolder>(COrgForReading{}))->Serialize(ar);
}

// The state bytes and the parent pointer take no part; children must match pairwise in the same
// order.
bool COrgFolder::operator==(const COrgFolder& other) const {
    if (!COrgObject::operator==(other) || m_numberA != other.m_numberA || m_numberB != other.m_numberB ||
        m_children.size() != other.m_children.size())
        return false;
    for (int i = 0; i < 3; ++i)
        if (m_reservedText[i] != other.m_reservedText[i] ||
            m_reservedNumber[i] != other.m_reservedNumber[i] || m_reservedByte[i] != other.m_reservedByte[i])
            return false;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (!(*m_children[i] == *other.m_children[i]))
            return false;
    return true;
}
