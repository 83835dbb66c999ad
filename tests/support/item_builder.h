#pragma once
// An item for a test, built in one expression:
//
//     const COrgItem milk = COrgTestItem(OrgItemToDo, "Buy milk").In({"\\Home"}).Keywords({"shop"});
//     doc.AddItem(COrgTestItem(OrgItemTask, "Standup").From(start).To(end).Var("reminder_s_type", "popup"));
//
// A new item has a GUID of its own and is filed in the root folder until told otherwise. The
// builder converts to COrgItem wherever one is wanted; what its setters do not cover is done on
// the converted item with the item's own API.

#include "store/item.h"

#include <optional>

class COrgTestItem {
public:
    explicit COrgTestItem(int type, const QString& title = QString()) {
        m_item.CreateGuid();
        m_item.SetType(type);
        m_item.SetTitle(title);
        m_item.SetFolders({QStringLiteral("\\")});
    }

    COrgTestItem& Type(int type) {
        m_item.SetType(type);
        return Stamped();
    }
    COrgTestItem& Title(const QString& title) {
        m_item.SetTitle(title);
        return Stamped();
    }
    // A fixed GUID in place of the new one; an empty text leaves the item without one.
    COrgTestItem& Guid(const QString& guid) {
        m_item.SetGuid(guid);
        return *this;
    }
    // The folders the item is filed in, replacing the root; In({}) files it nowhere.
    COrgTestItem& In(const QStringList& folders) {
        m_item.SetFolders(folders);
        return Stamped();
    }
    // Files the item in no folder at all, where sharing the root with other items would count.
    COrgTestItem& Unfiled() { return In({}); }
    COrgTestItem& Keywords(const QStringList& keywords) {
        m_item.SetKeywords(keywords);
        return Stamped();
    }
    // The rich-text body, e.g. "{\\rtf1 milk\\par eggs}".
    COrgTestItem& Body(const QByteArray& rtf) {
        m_item.SetBody(rtf);
        return Stamped();
    }
    COrgTestItem& From(const COrgDateTime& start) {
        m_item.SetTaskStart(start);
        return Stamped();
    }
    COrgTestItem& To(const COrgDateTime& end) {
        m_item.SetTaskEnd(end);
        return Stamped();
    }
    // 0 to 100.
    COrgTestItem& Priority(int priority) {
        m_item.SetPriority(priority);
        return Stamped();
    }
    // Percent done, 0 to 100.
    COrgTestItem& Completion(int percent) {
        m_item.SetCompletion(percent);
        return Stamped();
    }
    // Sets or clears bits of the flags word, e.g. kOrgFlagDeadline.
    COrgTestItem& Flag(quint32 mask, bool on = true) {
        m_item.SetFlag(mask, on);
        return Stamped();
    }
    COrgTestItem& Relations(const COrgRelationList& relations) {
        m_item.SetRelations(relations);
        return Stamped();
    }
    COrgTestItem& Created(const COrgDateTime& created) {
        m_item.SetCreated(created);
        return *this;
    }
    // Every setter stamps the modified time with now; a time given here holds whatever is set
    // after it.
    COrgTestItem& Modified(const COrgDateTime& modified) {
        m_modified = modified;
        return Stamped();
    }

    // A variable of the item's own set, typed by the value: text, double, 64-bit integer (an int
    // is widened), boolean, or any variable as it is.
    COrgTestItem& Var(const QString& name, const QString& value) {
        m_item.Vars().SetString(name, value);
        return *this;
    }
    COrgTestItem& Var(const QString& name, const char* value) { return Var(name, QString::fromUtf8(value)); }
    COrgTestItem& Var(const QString& name, double value) {
        m_item.Vars().SetDouble(name, value);
        return *this;
    }
    COrgTestItem& Var(const QString& name, qint64 value) {
        m_item.Vars().SetInt64(name, value);
        return *this;
    }
    COrgTestItem& Var(const QString& name, int value) { return Var(name, static_cast<qint64>(value)); }
    COrgTestItem& Var(const QString& name, bool value) {
        m_item.Vars().SetBool(name, value);
        return *this;
    }
    COrgTestItem& Var(const QString& name, const COrgVar& value) {
        m_item.Vars().Set(name, value);
        return *this;
    }

    const COrgItem& Item() const { return m_item; }
    operator const COrgItem&() const { return m_item; }

private:
    COrgTestItem& Stamped() {
        if (m_modified)
            m_item.SetModified(*m_modified);
        return *this;
    }

    COrgItem m_item;
    std::optional<COrgDateTime> m_modified;
};
