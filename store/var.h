#pragma once
// One dynamic variable: a typed value (double, boolean, int64, byte block, nested list or string)
// with two reserved words that travel with it untouched. Items, folders and the database carry
// named sets of these, so new features keep their state without a new file format.

#include "store/byte_mem.h"

#include <QString>
#include <memory>
#include <vector>

class COrgArchive;
class COrgVarList;

enum EOrgVarType : quint8 {
    OrgVarNone = 0,
    OrgVarDouble = 1,
    OrgVarBool = 2, // a 32-bit integer used as a boolean
    OrgVarInt64 = 3,
    OrgVarByteMem = 4,
    OrgVarList = 5,
    OrgVarString = 6,
};

class COrgVar {
public:
    COrgVar() = default;
    explicit COrgVar(double value);
    explicit COrgVar(qint64 value);
    explicit COrgVar(const QString& value);
    COrgVar(const COrgVar& other);
    COrgVar& operator=(const COrgVar& other);
    COrgVar(COrgVar&& other) noexcept;
    COrgVar& operator=(COrgVar&& other) noexcept;
    ~COrgVar();

    quint8 GetType() const { return m_type; }
    bool IsEmpty() const;
    quint16 GetReservedA() const { return m_reservedA; }
    quint16 GetReservedB() const { return m_reservedB; }
    void SetReserved(quint16 a, quint16 b) {
        m_reservedA = a;
        m_reservedB = b;
    }

    // Conversions never fail: what cannot be read gives 0, 0.0 or the empty text.
    double GetDouble() const;
    qint64 GetInt64() const;
    qint32 GetInt32() const;
    QString GetString() const;

    void SetDouble(double value);
    void SetInt64(qint64 value);
    void SetInt32(qint32 value);
    void SetString(const QString& value);
    void SetBool(bool value) { SetInt32(value ? 1 : 0); }

    // Retypes without converting: attaches an empty byte block or list for those types.
    void SetType(quint8 code, bool freeOld);
    // Converts the value to another type; byte blocks and lists cannot be converted.
    bool ChangeType(quint8 code);

    // Payloads of types 4 and 5 (null for other types).
    COrgByteMem* GetByteMem() { return m_type == OrgVarByteMem ? m_bytes : nullptr; }
    const COrgByteMem* GetByteMem() const { return m_type == OrgVarByteMem ? m_bytes : nullptr; }
    COrgVarList* GetList() { return m_type == OrgVarList ? m_list : nullptr; }
    const COrgVarList* GetList() const { return m_type == OrgVarList ? m_list : nullptr; }

    static QString GetTypeName(quint8 code);
    QString ToText() const;
    QString ToVerboseText() const;

    void Serialize(COrgArchive& archive);

    // Same type, reserved words and value (lists element by element).
    bool operator==(const COrgVar& other) const;
    bool operator!=(const COrgVar& other) const { return !(*this == other); }

private:
    bool OwnsPayload() const { return m_type == OrgVarByteMem || m_type == OrgVarList; }
    // Frees an owned byte block or list and zeroes the value slot.
    void ReleasePayload();
    void FreePayload();
    void CopyFrom(const COrgVar& other);

    // One 8-byte slot, as the file's variables have it: the number, or the owned byte block or
    // list (which one the type says). A database holds millions of variables: every byte counts.
    union {
        double m_double;
        qint32 m_int32;
        qint64 m_int64 = 0;
        COrgByteMem* m_bytes;
        COrgVarList* m_list;
    };
    QString m_text;
    quint8 m_type = OrgVarNone;
    quint16 m_reservedA = 0;
    quint16 m_reservedB = 0;
};

// An ordered list of unnamed variables; its elements may be lists themselves.
class COrgVarList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    COrgVar& GetAt(int index);
    const COrgVar& GetAt(int index) const;
    COrgVar& Add(const COrgVar& var);
    void RemoveAll() { m_items.clear(); }
    bool operator==(const COrgVarList& other) const;

    void Serialize(COrgArchive& archive);

private:
    std::vector<COrgVar> m_items;
};

// Leading number of a text as the program reads it: whitespace, sign, digits, fraction, exponent.
double OrgTextToDouble(const QString& text);
// Leading signed decimal integer of a text; 0 when there is none.
qint64 OrgTextToInt64(const QString& text);
// A double printed as the program prints it ("%G").
QString OrgDoubleToText(double value);
