/*
 * Follows one click on a focused title through press, release and a wait for a second press, which
 * cancels it; the widget gives each step its clock time and polls Due until it fires once. The
 * commit writes the new title under the document lock, after recording the undo step.
 */
#include "views/list_title_edit.h"

#include "store/change_guard.h"
#include "store/document.h"
#include "store/undo_log.h"

#include <mutex>

bool OrgListCanEditTitleInPlace(int listType) {
    return listType == OrgItemTask || listType == OrgItemToDo || listType == OrgItemNote;
}

void COrgTitleEditTrigger::Press(qint64 ms, bool onFocusedTitle) {
    if (m_deadline >= 0 && ms <= m_deadline) {
        // The second press of a double click: the item opens, nothing is edited.
        Cancel();
        return;
    }
    m_deadline = -1;
    // Only a press that may become an edit is kept; on a disabled list or any other cell it stays
    // -1, so the release returns -1.
    m_pressAt = m_enabled && onFocusedTitle ? ms : -1;
}

qint64 COrgTitleEditTrigger::Release(qint64 ms, int doubleClickMs) {
    const qint64 pressAt = m_pressAt;
    m_pressAt = -1;
    if (pressAt < 0 || ms - pressAt > kOrgTitleEditMaxHoldMs)
        return -1;
    // Released at 1000 with a 500 ms double-click time, the editor is due at 1500; a negative
    // double-click time counts as 0.
    m_deadline = ms + qMax(0, doubleClickMs);
    return m_deadline;
}

bool COrgTitleEditTrigger::Due(qint64 ms) {
    if (m_deadline < 0 || ms < m_deadline)
        return false;
    m_deadline = -1;
    return true;
}

void COrgTitleEditTrigger::Cancel() {
    m_pressAt = -1;
    m_deadline = -1;
}

bool OrgListCommitTitleEdit(const QString& guid, const QString& text, COrgDocument* doc) {
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return false;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    COrgItem* item = doc->FindItemByGuid(guid);
    if (!item || item->GetTitle() == text)
        return false;
    if (OrgRefuseChange({guid}, doc))
        return false;
    OrgUndoLog().Record({*item}, OrgUndoModify);
    item->SetTitle(text);
    return true;
}
