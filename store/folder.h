#pragma once
// A folder of the tree. Items are filed by folder path; a folder owns its subfolders in order.

#include "store/object.h"

#include <memory>
#include <vector>

class COrgFolder : public COrgObject {
public:
    COrgFolder();
    explicit COrgFolder(COrgForReading);
    // A deep copy: children are copied and point to the copy as their parent.
    COrgFolder(const COrgFolder& other);
    COrgFolder& operator=(const COrgFolder& other);

    void SetTitle(const QString& title) { m_title = title; }
    void SetKeywords(const QStringList& keywords) { m_keywords = keywords; }

    COrgFolder* GetParent() const { return m_parent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    COrgFolder* GetChild(int index) const;
    // Position of a child, or -1.
    int IndexOfChild(const COrgFolder* child) const;

    // Appends a folder as the last child and sets its parent.
    COrgFolder* AppendChild(std::unique_ptr<COrgFolder> child);
    // Removes a child from the tree and hands it over.
    std::unique_ptr<COrgFolder> TakeChild(int index);
    void InsertChild(int index, std::unique_ptr<COrgFolder> child);
    void RemoveAllChildren() { m_children.clear(); }

    // Kept and stored, never interpreted here.
    qint32 m_numberA = 0;
    qint32 m_numberB = 0;
    QString m_reservedText[3];
    qint32 m_reservedNumber[3] = {0, 0, 0};
    quint8 m_reservedByte[3] = {0, 0, 0};
    quint8 m_stateByte[2] = {0, 0}; // in memory only

    // The folder node and, recursively, its children.
    void Serialize(COrgArchive& archive);

    // Same stored fields and the same children, recursively.
    bool operator==(const COrgFolder& other) const;

private:
    COrgFolder* m_parent = nullptr;
    std::vector<std::unique_ptr<COrgFolder>> m_children;
};
