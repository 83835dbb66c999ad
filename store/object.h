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

// Names one state of an object's content, for caches of what is derived from it (the finding
// tools' word index). A new value is never handed out twice, so two objects with the same
// revision hold the same content: a copy shares its source's revision, and a moved-from object,
// whose content is gone, gets a new one.
class COrgRevision {
public:
    COrgRevision() : m_value(Next()) {}
    COrgRevision(const COrgRevision&) = default;
    COrgRevision& operator=(const COrgRevision&) = default;
    COrgRevision(COrgRevision&& other) noexcept : m_value(other.m_value) { other.m_value = Next(); }
    COrgRevision& operator=(COrgRevision&& other) noexcept {
        m_value = other.m_value;
        other.m_value = Next();
        return *this;
    }
    void Renew() { m_value = Next(); }
    quint64 Value() const { return m_value; }

private:
    static quint64 Next();
    quint64 m_value;
};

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

    // Mutable access counts as a change of the content (see Revision): take it for each change
    // rather than keeping the reference.
    COrgVarSet& Vars() {
        m_revision.Renew();
        return m_vars;
    }
    const COrgVarSet& Vars() const { return m_vars; }

    // Gives the object a new GUID; on failure the GUID stays empty and the trace says so.
    bool CreateGuid();
    // Stamps the modified time with now.
    void Touch();
    // Changes with every Touch (so with every setter of an item that stamps the modified time),
    // every mutable access to the variables and every read from a file; equal revisions mean
    // equal content. Not content here: the GUID, the created and modified times, the fields kept
    // unread and what lives in memory only.
    quint64 Revision() const { return m_revision.Value(); }

    void Serialize(COrgArchive& archive);

    bool operator==(const COrgObject& other) const;

protected:
    // For changes made past the setters.
    void RenewRevision() { m_revision.Renew(); }

    QString m_title;
    QString m_guid;
    COrgVarSet m_vars;
    COrgDateTime m_created;
    COrgDateTime m_modified;
    QStringList m_keywords;

private:
    int m_kind;
    COrgRevision m_revision;
};
