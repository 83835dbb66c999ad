/*
 * Holds the state that items and folders share, plus a revision number that marks each change of
 * their content. Touch, each mutable access to the variables and each load renew the revision,
 * while copies keep their source's revision.
 */
#include "store/object.h"

#include "base/trace.h"
#include "platform/guid.h"
#include "store/archive.h"

#include <atomic>

quint64 COrgRevision::Next() {
    // One counter serves the whole process. Relaxed ordering is enough because only the uniqueness
    // of the values matters. The first value handed out is 1.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

COrgObject::COrgObject(int kind) : m_created(COrgDateTime::Now()), m_modified(m_created), m_kind(kind) {}

// The created and modified times are left unset here because the archive fills them when the
// object is read.
COrgObject::COrgObject(int kind, COrgForReading) : m_kind(kind) {}

bool COrgObject::CreateGuid() {
    m_guid = OrgCreateGuidText();
    if (m_guid.isEmpty()) {
        OrgTrace(m_kind == OrgKindItem ? QStringLiteral("Error: COrgItem, failed creating new GUID")
                                       : QStringLiteral("Error: COrgFolder, failed creating new GUID"));
        return false;
    }
    return true;
}

void COrgObject::Touch() {
    m_modified = COrgDateTime::Now();
    m_revision.Renew();
}

void COrgObject::Serialize(COrgArchive& ar) {
    // The revision is renewed before reading, so the loaded content never shares a revision with
    // what the object held before.
    if (ar.IsLoading())
        m_revision.Renew();
    ar.String(m_title);
    ar.String(m_guid);
    ar.SharedStringArray(m_keywords);
    ar.DateTime(m_created);
    ar.DateTime(m_modified);
    m_vars.Serialize(ar);
}

bool COrgObject::operator==(const COrgObject& other) const {
    // The revision is left out of the comparison, so two equal objects may carry different
    // revisions.
    return m_title == other.m_title && m_guid == other.m_guid && m_keywords == other.m_keywords &&
           m_created == other.m_created && m_modified == other.m_modified && m_vars == other.m_vars &&
           m_kind == other.m_kind;
}
