#pragma once
// What items and folders have in common: title, GUID, keywords, created and modified times and
// a set of dynamic variables.

#include "base/date_time.h"
#include "store/var_set.h"

#include <QStringList>

class COrgArchive;

enum EOrgObjectKind { OrgKindFolder = 1, OrgKindItem = 2 };

// Constructs a record that is about to be read from a file: no clock reading for its times.
struct COrgForReading {};

class COrgObject {
public:
    explicit COrgObject(int kind);
    COrgObject(int kind, COrgForReading);
    virtual ~COrgObject() = default;
    COrgObject(const COrgObject&) = default;
    COrgObject& operator=(const COrgObject&) = default;
    COrgObject(COrgObject&&) noexcept = default;
    COrgObject& operator=(COrgObject&&) noexcept = default;

    int GetKind() const { return m_kind; }

    const QString& GetTitle() const { return m_title; }
    const QString& GetGuid() const { return m_guid; }
    void SetGuid(const QString& guid) { m_guid = guid; }
    const QStringList& GetKeywords() const { return m_keywords; }
    const COrgDateTime& GetCreated() const { return m_created; }
    const COrgDateTime& GetModified() const { return m_modified; }
    void SetCreated(const COrgDateTime& created) { m_created = created; }
    void SetModified(const COrgDateTime& modified) { m_modified = modified; }

    COrgVarSet& Vars() { return m_vars; }
    const COrgVarSet& Vars() const { return m_vars; }

    // Gives the object a new GUID; on failure the GUID stays empty and the trace says so.
    bool CreateGuid();
    // Stamps the modified time with now.
    void Touch();

    void Serialize(COrgArchive& archive);

    bool operator==(const COrgObject& other) const;

protected:
    QString m_title;
    QString m_guid;
    COrgVarSet m_vars;
    COrgDateTime m_created;
    COrgDateTime m_modified;
    QStringList m_keywords;

private:
    int m_kind;
};
