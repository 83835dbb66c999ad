#pragma once
// A named set of dynamic variables in insertion order. Names keep the spelling they were first
// added with; lookups ignore letter case. Sets hold tens of variables, so lookup is a linear scan.

#include "store/var.h"

#include <QStringList>
#include <vector>

class COrgVarSet {
public:
    COrgVarSet() = default;
    COrgVarSet(const COrgVarSet&) = default;
    COrgVarSet& operator=(const COrgVarSet&) = default;
    // A set moved from is left with a number of its own (see Version).
    COrgVarSet(COrgVarSet&& other) noexcept;
    COrgVarSet& operator=(COrgVarSet&& other) noexcept;

    int GetCount() const { return static_cast<int>(m_values.size()); }
    const QString& GetNameAt(int index) const;
    COrgVar& GetAt(int index);
    const COrgVar& GetAt(int index) const;

    int FindIndex(const QString& name, int start = 0) const;
    COrgVar* Find(const QString& name);
    const COrgVar* Find(const QString& name) const;
    // A copy of the variable, or an empty variable when the name is missing.
    COrgVar Get(const QString& name) const;

    // Appends without checking for a variable of the same name.
    COrgVar& Add(const QString& name, const COrgVar& var);
    // Overwrites the first variable of that name (keeping its stored spelling), else adds.
    COrgVar& Set(const QString& name, const COrgVar& var, bool alwaysAdd = false);
    // Removes the variable at index (the editors delete user fields).
    void RemoveAt(int index);
    bool Remove(const QString& name);
    void RemoveAll();

    // Typed conveniences.
    void SetString(const QString& name, const QString& value) { Set(name, COrgVar(value)); }
    void SetDouble(const QString& name, double value) { Set(name, COrgVar(value)); }
    void SetInt64(const QString& name, qint64 value) { Set(name, COrgVar(value)); }
    void SetBool(const QString& name, bool value);
    QString GetString(const QString& name, const QString& fallback = QString()) const;
    double GetDouble(const QString& name, double fallback = 0.0) const;
    qint64 GetInt64(const QString& name, qint64 fallback = 0) const;
    bool GetBool(const QString& name, bool fallback = false) const;

    // All variables as one text, for the database properties.
    QString Dump(bool verbose) const;

    void Serialize(COrgArchive& archive);

    bool operator==(const COrgVarSet& other) const;
    bool operator!=(const COrgVarSet& other) const { return !(*this == other); }

    // Says what the set holds without looking at it: every change, and every access that could
    // change a variable (the non-const Find and GetAt), gives the set a number no other change
    // in the process ever had; a copy keeps the number of what it copied. So two sets with the
    // same version hold the same variables, and whatever was worked out from a set stays right
    // while its version stays. (Keep no pointer from a non-const Find to write through later.)
    quint64 Version() const { return m_version; }

private:
    void Changed();

    QStringList m_names;
    std::vector<COrgVar> m_values;
    quint64 m_version = 0;
};
