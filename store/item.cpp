/*
 * Implements an item's setters, derived values and serialization. Each setter stores its field and
 * calls Touch. GetPriority and GetPlainText update mutable state from const calls. Relations live
 * twice: decoded in m_relations, and as text in the org_relations variable. The text is re-encoded
 * only when the relations differ from those last read or stored, so unchanged relations go back
 * byte for byte.
 */
#include "store/item.h"

#include "richtext/rtf_plain_text.h"
#include "store/archive.h"

#include <utility>

namespace {
const QString kRelationsVar = QStringLiteral("org_relations");

// Today's date with the time of day of a date-time.
COrgDateTime TodayAt(const COrgDateTime& when) {
    return COrgDateTime(COrgDateTime::Now().DatePart() + when.TimeOfDay());
}
} // namespace

COrgItem::COrgItem() : COrgObject(OrgKindItem) {}

COrgItem::COrgItem(COrgForReading tag) : COrgObject(OrgKindItem, tag) {}

void COrgItem::SetType(int type) {
    m_type = type;
    Touch();
}

void COrgItem::SetTitle(const QString& title) {
    m_title = title;
    Touch();
}

void COrgItem::SetKeywords(const QStringList& keywords) {
    m_keywords = keywords;
    Touch();
}

void COrgItem::SetFolders(const QStringList& folders) {
    m_folders = folders;
    Touch();
}

// The flag is cleared as well as the stamp being changed, so the cache drops even if the modified
// time comes out the same.
void COrgItem::SetBody(const QByteArray& body) {
    m_body.Assign(body);
    m_plainTextCached = false;
    Touch();
}

void COrgItem::SetTaskStart(const COrgDateTime& start) {
    m_taskStart = start;
    Touch();
}

void COrgItem::SetTaskEnd(const COrgDateTime& end) {
    m_taskEnd = end;
    Touch();
}

// Out-of-range values such as 150 or -1 change nothing and do not touch the item.
void COrgItem::SetCompletion(int percent) {
    if (percent < 0 || percent > 100)
        return;
    m_completion = static_cast<quint8>(percent);
    Touch();
}

int COrgItem::GetPriority() const {
    // Files from the three-level days carry the priority in the flags; the first read moves it
    // into the priority byte for good.
    const quint32 legacy = m_legacyFlags & kOrgLegacyPriorityMask;
    // A low bit takes precedence over normal, and normal over high: flags 0x6 give 50. A new item
    // starts with the normal bit, so its first read yields 50. Clearing the bits makes the
    // conversion happen once, without touching the item.
    if (legacy) {
        if (legacy & kOrgLegacyPriorityLow)
            m_priority = 0;
        else if (legacy & kOrgLegacyPriorityNormal)
            m_priority = 50;
        else
            m_priority = 100;
        m_legacyFlags &= ~kOrgLegacyPriorityMask;
        return m_priority;
    }
    // A stored byte above 100, such as 200, reads as 100.
    return qMin<int>(m_priority, 100);
}

void COrgItem::SetPriority(int priority) {
    // For example, 150 becomes 100 and -3 becomes 0.
    m_priority = static_cast<quint8>(qBound(0, priority, 100));
    // Without this, leftover legacy bits would override the new value on the next GetPriority.
    m_legacyFlags &= ~kOrgLegacyPriorityMask;
    Touch();
}

void COrgItem::SetPriorityLevel(int level) {
    if (level < -1 || level > 1)
        return;
    // Levels -1, 0 and 1 map to 0, 50 and 100.
    SetPriority((level + 1) * 50);
}

// The whole word is replaced, so legacy priority bits set here are converted by the next
// GetPriority.
void COrgItem::SetFlags(quint32 flags) {
    m_legacyFlags = flags;
    Touch();
}

void COrgItem::SetFlag(quint32 mask, bool on) {
    SetFlags(on ? (m_legacyFlags | mask) : (m_legacyFlags & ~mask));
}

void COrgItem::SetRelations(const COrgRelationList& relations) {
    m_relations = relations;
    Touch();
}

QString COrgItem::GetPlainText() const {
    // The cache is valid only while the flag is set and it was stamped with the current modified
    // time.
    if (m_plainTextCached && m_plainTextStamp == m_modified)
        return m_plainText;
    // An empty body gives an empty string without running the converter.
    m_plainText = m_body.GetSize() ? OrgRtfToPlainText(m_body.ToByteArray()) : QString();
    // Stamped with the modified time it belongs to, so any later change renders it again.
    m_plainTextStamp = m_modified;
    m_plainTextCached = true;
    return m_plainText;
}

COrgVar COrgItem::GetVariable(const QString& name) const {
    // The names asked for are nearly always the program's own: they are matched in place rather
    // than through a lower-case copy of each (sorting a long list asks once per row).
    if (name.startsWith(QLatin1String("org_"), Qt::CaseInsensitive)) {
        const auto is = [&name](QLatin1String field) {
            return name.size() == field.size() && name.compare(field, Qt::CaseInsensitive) == 0;
        };
        if (is(QLatin1String("org_title")))
            return COrgVar(m_title);
        if (is(QLatin1String("org_guid")))
            return COrgVar(m_guid);
        if (is(QLatin1String("org_created")))
            return COrgVar(m_created.GetDouble());
        if (is(QLatin1String("org_modified")))
            return COrgVar(m_modified.GetDouble());
        if (is(QLatin1String("org_keywords")))
            return COrgVar(m_keywords.join(QLatin1Char(',')));
        // Keywords are joined with commas, folders with semicolons.
        if (is(QLatin1String("org_folders")))
            return COrgVar(m_folders.join(QLatin1Char(';')));
        if (is(QLatin1String("org_item_type")))
            return COrgVar(OrgItemTypeDisplayName(m_type));
        if (is(QLatin1String("org_priority")))
            return COrgVar(static_cast<qint64>(GetPriority()));
        if (is(QLatin1String("org_completion")))
            return COrgVar(static_cast<qint64>(m_completion));
        if (is(QLatin1String("org_taskstart")))
            return COrgVar(m_taskStart.GetDouble());
        if (is(QLatin1String("org_taskend")))
            return COrgVar(m_taskEnd.GetDouble());
        if (is(QLatin1String("org_taskstart_time")))
            return COrgVar(TodayAt(m_taskStart).GetDouble());
        if (is(QLatin1String("org_taskend_time")))
            return COrgVar(TodayAt(m_taskEnd).GetDouble());
        if (is(QLatin1String("org_contents_plain_text")))
            return COrgVar(GetPlainText());
        // This name is answered from the decoded relations, so it reflects unsaved changes even
        // before Serialize writes the variable.
        if (name.compare(kRelationsVar, Qt::CaseInsensitive) == 0)
            return COrgVar(m_relations == m_relationsAsRead ? m_relationsText
                                                            : OrgEncodeRelations(m_relations));
    }
    return m_vars.Get(name);
}

void COrgItem::Serialize(COrgArchive& ar) {
    if (ar.IsStoring()) {
        // While the relations are as they were read, their text goes back as it was read.
        const QString relations =
            m_relations == m_relationsAsRead ? m_relationsText : OrgEncodeRelations(m_relations);
        // Before COrgObject::Serialize runs, the relations text is placed in the variable set. A
        // revision is renewed only when the variable was missing, was not a string, or had other
        // text.
        const COrgVar* before = std::as_const(m_vars).Find(kRelationsVar);
        const bool changed = !before || before->GetType() != OrgVarString || before->ToText() != relations;
        m_vars.SetString(kRelationsVar, relations);
        // The variable is searchable like any other: what was derived from the old one is stale.
        if (changed)
            RenewRevision();
    }
    // The type passes through a qint32 so that the field width in the archive is fixed.
    qint32 type = m_type;
    ar.Int32(type);
    m_type = type;
    COrgObject::Serialize(ar);
    ar.SharedStringArray(m_folders);

    quint32 bodySize = m_body.GetSize();
    quint32 bodyVersion = 1;
    ar.Dword(bodySize);
    ar.Dword(bodyVersion); // always 1; read and ignored
    if (ar.IsStoring()) {
        ar.WriteBytes(m_body.Data(), bodySize);
    } else {
        // An item read from a file starts afresh: a dismissal belongs to the run that made it.
        SetReminderDismissal(0, COrgDateTime(0.0, COrgDateTime::Null));
        ar.Require(bodySize);
        m_body.ResizeExact(bodySize);
        m_body.SetKeepCapacity(true);
        ar.ReadRaw(m_body.Data(), bodySize);
        // A new body invalidates any cached plain text.
        m_plainTextCached = false;
    }

    quint32 flags = m_legacyFlags;
    ar.Dword(flags);
    m_legacyFlags = flags;
    ar.Byte(m_completion);
    ar.DateTime(m_taskStart);
    ar.DateTime(m_taskEnd);
    for (QString& text : m_reservedText)
        ar.String(text);
    for (qint32& number : m_reservedNumber)
        ar.Int32(number);
    quint8 priority = m_priority;
    ar.Byte(priority);
    m_priority = priority;
    ar.Byte(m_reservedByte[0]);
    ar.Byte(m_reservedByte[1]);

    // The object part has just read the variables, so the relations are decoded from them. The
    // snapshot lets an unchanged item write the same text back.
    if (ar.IsLoading()) {
        m_relationsText = m_vars.GetString(kRelationsVar);
        m_relations = OrgDecodeRelations(m_relationsText);
        m_relationsAsRead = m_relations;
    } else {
        // After storing, the snapshot matches what was written, so later reads and stores reuse
        // the text.
        m_relationsText = m_vars.GetString(kRelationsVar);
        m_relationsAsRead = m_relations;
    }
}

// Priority and flags compare as raw fields, not through GetPriority. The relations text and every
// in-memory field are left out.
bool COrgItem::operator==(const COrgItem& other) const {
    return COrgObject::operator==(other) && m_type == other.m_type && m_folders == other.m_folders &&
           m_body == other.m_body && m_legacyFlags == other.m_legacyFlags &&
           m_completion == other.m_completion && m_taskStart == other.m_taskStart &&
           m_taskEnd == other.m_taskEnd && m_priority == other.m_priority &&
           m_relations == other.m_relations && m_reservedText[0] == other.m_reservedText[0] &&
           m_reservedText[1] == other.m_reservedText[1] && m_reservedText[2] == other.m_reservedText[2] &&
           m_reservedNumber[0] == other.m_reservedNumber[0] &&
           m_reservedNumber[1] == other.m_reservedNumber[1] &&
           m_reservedNumber[2] == other.m_reservedNumber[2] && m_reservedByte[0] == other.m_reservedByte[0] &&
           m_reservedByte[1] == other.m_reservedByte[1];
}
