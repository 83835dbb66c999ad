#pragma once
// An item: a task, to-do, note or contact. A fixed record (type, folders, rich-text body,
// priority, completion, task dates and kept-but-unread reserved fields) plus the object part,
// reached by the rest of the program mostly through variable names (GetVariable).

#include "store/byte_mem.h"
#include "store/item_types.h"
#include "store/object.h"
#include "store/relation.h"

#include <QStringList>
#include <array>

// Flags word bits that still mean something.
constexpr quint32 kOrgLegacyPriorityLow = 0x1;
constexpr quint32 kOrgLegacyPriorityNormal = 0x2;
constexpr quint32 kOrgLegacyPriorityHigh = 0x4;
constexpr quint32 kOrgLegacyPriorityMask = 0x7;
constexpr quint32 kOrgFlagDeadline = 0x400;
constexpr quint32 kOrgFlagTemporaryTask = 0x02000000;

class COrgItem : public COrgObject {
public:
    COrgItem();
    explicit COrgItem(COrgForReading);

    int GetType() const { return m_type; }
    void SetType(int type);
    void SetTitle(const QString& title);
    void SetKeywords(const QStringList& keywords);
    const QStringList& GetFolders() const { return m_folders; }
    void SetFolders(const QStringList& folders);
    const COrgByteMem& GetBody() const { return m_body; }
    void SetBody(const QByteArray& body);
    const COrgDateTime& GetTaskStart() const { return m_taskStart; }
    const COrgDateTime& GetTaskEnd() const { return m_taskEnd; }
    void SetTaskStart(const COrgDateTime& start);
    void SetTaskEnd(const COrgDateTime& end);

    quint8 GetCompletion() const { return m_completion; }
    // Ignored above 100.
    void SetCompletion(int percent);
    // The priority 0 to 100; an old three-level priority in the flags is converted on first read.
    int GetPriority() const;
    // Capped at 100; clears the old three-level bits.
    void SetPriority(int priority);
    // -1 low (0), 0 normal (50), 1 high (100); other levels are ignored.
    void SetPriorityLevel(int level);
    quint32 GetFlags() const { return m_legacyFlags; }
    void SetFlags(quint32 flags);
    bool HasFlag(quint32 mask) const { return (m_legacyFlags & mask) != 0; }
    void SetFlag(quint32 mask, bool on);

    const COrgRelationList& GetRelations() const { return m_relations; }
    void SetRelations(const COrgRelationList& relations);

    // Value of a standard name or of a variable of the item's set; empty when neither.
    COrgVar GetVariable(const QString& name) const;
    // Plain text of the body, cached until the item changes.
    QString GetPlainText() const;

    // In memory only: index in the document's item array, and the subscribed mark.
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    bool IsSubscribed() const { return m_subscribed; }
    void SetSubscribed(bool subscribed) { m_subscribed = subscribed; }
    // In memory only: a repeating task's reminder dismissed for one occurrence (0 or 1) and when.
    // A new or loaded item has none; a copy keeps it, so an editor writing its copy back does not
    // bring the reminder back. Setting it does not count as a change of the item.
    qint32 GetReminderDismissed() const { return m_reminderDismissed; }
    const COrgDateTime& GetReminderDismissedAt() const { return m_reminderDismissedAt; }
    void SetReminderDismissal(qint32 dismissed, const COrgDateTime& when) {
        m_reminderDismissed = dismissed;
        m_reminderDismissedAt = when;
    }

    // In memory only: room for what the scheduling code decodes from a task's variables and start
    // (its repetition and reminder), so that the reminder scan and the calendar do not read the
    // variables of every task on every pass. The scheduling code keys what it keeps by
    // Vars().Version() and the start; a copy of the item takes it along with both.
    using CScheduleSlot = std::array<quint64, 10>;
    CScheduleSlot& ScheduleSlot() const { return m_scheduleSlot; }

    // Kept and stored, never interpreted.
    QString m_reservedText[3];
    qint32 m_reservedNumber[3] = {0, 0, 0};
    quint8 m_reservedByte[2] = {0, 0};

    void Serialize(COrgArchive& archive);

    // Every stored field equal (in-memory fields are not compared).
    bool operator==(const COrgItem& other) const;
    bool operator!=(const COrgItem& other) const { return !(*this == other); }

    // Direct access for the loader's upgrades of old files, which must not stamp modified.
    void UpgradeSetCompletion(quint8 completion) { m_completion = completion; }
    void UpgradeSetPriority(quint8 priority) { m_priority = priority; }

private:
    // What the reminder scan and the calendar read of every task lies together, beside the
    // variables' version, so that a pass over a large database touches few lines of each item.
    int m_type = OrgItemUndefined;
    mutable quint32 m_legacyFlags = kOrgLegacyPriorityNormal;
    quint8 m_completion = 0;
    mutable quint8 m_priority = 50;
    COrgDateTime m_taskStart;
    COrgDateTime m_taskEnd;
    mutable CScheduleSlot m_scheduleSlot{};
    QStringList m_folders;
    COrgByteMem m_body;
    COrgRelationList m_relations;

    // The relations text as read, written back unchanged while the relations are unchanged.
    QString m_relationsText;
    COrgRelationList m_relationsAsRead;

    int m_index = -1;
    bool m_subscribed = false;
    qint32 m_reminderDismissed = 0;
    COrgDateTime m_reminderDismissedAt = COrgDateTime(0.0, COrgDateTime::Null);
    mutable QString m_plainText;
    mutable COrgDateTime m_plainTextStamp;
    mutable bool m_plainTextCached = false;
};
