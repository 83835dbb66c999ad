/*
 * Models the two column dialogs without their windows. The visible-columns manager edits the
 * ordered list of columns a folder shows for an item type, picking them from the available
 * columns. The user-fields manager edits the user fields defined on a folder. Each manager loads
 * its list in its constructor, edits it in memory and writes it back through Accept; the dialogs
 * object runs the windows and reports whether the user accepted. OrgColumnsOpenColumnMgrDlg checks
 * the item type, the folder and whether changes are allowed, lets the user pick a scope, runs one
 * manager and publishes a Columns change after an accept.
 */
#include "views/column_managers.h"

#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item_types.h"
#include "views/columns.h"

#include <mutex>
#include <utility>

namespace {

bool IsRoot(const QString& folderPath) {
    return folderPath == kOrgRootPath;
}

// The root path is its own title. Otherwise the folder's title is read from the document tree
// under its lock, and a title built from the path is used when there is no document or no such
// folder.
QString FolderTitle(COrgDocument* doc, const QString& folderPath) {
    if (IsRoot(folderPath))
        return kOrgRootPath;
    doc = OrgDocOrCurrent(doc);
    if (doc) {
        std::lock_guard<std::recursive_mutex> lock(doc->Lock());
        if (const COrgFolder* folder = doc->Tree().FindByPath(folderPath))
            return folder->GetTitle();
    }
    return OrgFolderPathTitle(folderPath);
}

// An item type counts as known when it has a short name.
bool IsKnownType(int itemType) {
    return !OrgItemTypeShortName(itemType).isEmpty();
}

// The scope and item-type lines both managers show under their first line.
QString ScopeLines(COrgDocument* doc, const QString& folderPath, int itemType) {
    // The text begins with a line break because it is appended under the first line of each
    // manager's InfoText.
    QString text = QStringLiteral("\r\nScope: '") + FolderTitle(doc, folderPath) +
                   QStringLiteral("' folder and subfolders");
    if (IsRoot(folderPath))
        text += QStringLiteral(" (global scope)");
    text += QStringLiteral("\r\nItem type: ") + OrgItemTypeDisplayName(itemType) + QStringLiteral("(s) only");
    text += QStringLiteral(
        "\r\nIf you'd like to change fields for another view (notes,contacts) then first go to "
        "the appropriate tab and open this tool again.");
    return text;
}

void Tell(const QString& text, const QString& caption = QString()) {
    OrgDesktop().MessageBox(text, caption);
}
} // namespace

QStringList OrgColumnsScopeChoices(const QString& folderTitle) {
    return {QStringLiteral("Change columns globally ('\\' folder scope) - recommended"),
            QStringLiteral("Change columns in current folder only ('") + folderTitle +
                QStringLiteral("' ,and subfolders)")};
}

QString OrgColumnEntryText(const COrgColumnDef& column, bool details) {
    QString text = column.Caption();
    // With details the origin follows the caption in parentheses, for example "Due (built-in)" for
    // a built-in column.
    if (details)
        text += QStringLiteral(" (") + column.origin + QLatin1Char(')');
    return text;
}

// ---- visible columns ----

COrgVisibleColumnsManager::COrgVisibleColumnsManager(const QString& folderPath, int itemType,
                                                     COrgDocument* doc)
    : m_folderPath(folderPath), m_itemType(itemType), m_doc(doc) {
    // With no folder or an unknown type both lists stay empty, and InfoText reports the problem
    // instead.
    if (!m_folderPath.isEmpty() && IsKnownType(m_itemType)) {
        m_visible = OrgColumnsGetVisible(m_folderPath, m_itemType, m_doc);
        ReloadAvailable();
    }
}

QString COrgVisibleColumnsManager::InfoText() const {
    if (m_folderPath.isEmpty() || !IsKnownType(m_itemType))
        return QStringLiteral(
            "Internal [minor] error: COrgColumnMgrDlg::OnInitDialog() : cur folder or cur type "
            "undefined");
    return QStringLiteral("Folder properties - management of visible fields") +
           ScopeLines(m_doc, m_folderPath, m_itemType);
}

QString COrgVisibleColumnsManager::ResetTooltip() const {
    return QStringLiteral("Reset list (infuences '") + FolderTitle(m_doc, m_folderPath) +
           QStringLiteral("' folder only)");
}

QString COrgVisibleColumnsManager::BasedOnText() const {
    if (m_visible.empty())
        return QString();
    // The origin of the first visible column stands for the whole list.
    return QStringLiteral("Visible columns based on: ") + m_visible.front().origin;
}

bool COrgVisibleColumnsManager::AddVisible(int availableIndex) {
    // An index outside the list, such as -1 when nothing is selected, only shows a message.
    if (availableIndex < 0 || availableIndex >= static_cast<int>(m_available.size())) {
        Tell(QStringLiteral("First select one of the columns on the left"));
        return false;
    }
    const COrgColumnDef& column = m_available[availableIndex];
    // A variable already visible, in any letter case, is refused, so the visible list holds each
    // variable once.
    if (OrgColumnListFind(m_visible, column.variable) >= 0) {
        Tell(QStringLiteral("This column already exist in the 'visible' list of columns."),
             QStringLiteral("Column already exists"));
        return false;
    }
    m_visible.push_back(column);
    return true;
}

int COrgVisibleColumnsManager::MoveUp(int visibleIndex) {
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(m_visible.size())) {
        Tell(QStringLiteral("First select one of the columns"));
        return visibleIndex;
    }
    if (visibleIndex == 0) {
        OrgDesktop().Beep();
        return visibleIndex;
    }
    // Returns the new index so the caller can keep the moved row selected: index 2 swaps with 1
    // and returns 1; the top row only beeps.
    std::swap(m_visible[visibleIndex], m_visible[visibleIndex - 1]);
    return visibleIndex - 1;
}

int COrgVisibleColumnsManager::MoveDown(int visibleIndex) {
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(m_visible.size())) {
        Tell(QStringLiteral("First select one of the columns"));
        return visibleIndex;
    }
    // The last row cannot move down, so it beeps and keeps its index.
    if (visibleIndex + 1 == static_cast<int>(m_visible.size())) {
        OrgDesktop().Beep();
        return visibleIndex;
    }
    std::swap(m_visible[visibleIndex], m_visible[visibleIndex + 1]);
    return visibleIndex + 1;
}

bool COrgVisibleColumnsManager::Delete(int visibleIndex) {
    if (visibleIndex < 0 || visibleIndex >= static_cast<int>(m_visible.size())) {
        Tell(QStringLiteral("First select one of the columns"));
        return false;
    }
    m_visible.erase(m_visible.begin() + visibleIndex);
    return true;
}

bool COrgVisibleColumnsManager::ResetAll() {
    const int answer = OrgDesktop().MessageBox(
        QStringLiteral(
            "Are you sure you want to reset the 'visible' columns, so the default settings will be "
            "restored?"),
        QStringLiteral("Are you sure?"), EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question);
    if (answer != OrgIdOk)
        return false;
    // This writes at once rather than at Accept: saving with no list stands for the removal the
    // next message announces, and rereading then shows the columns that now apply.
    OrgColumnsSaveVisible(m_folderPath, m_itemType, nullptr, m_doc);
    Tell(QStringLiteral(
        "OK, Your own order of (visible) columns is removed, therefore default settings will take "
        "precedence."));
    m_visible = OrgColumnsGetVisible(m_folderPath, m_itemType, m_doc);
    return true;
}

void COrgVisibleColumnsManager::Manage(COrgColumnDialogs& dialogs) {
    // The nested user-fields manager works on the same folder and item type as this one.
    COrgUserFieldsManager fields(m_folderPath, m_itemType, m_doc);
    // The fields are stored by that manager's OK, whatever becomes of this one.
    if (dialogs.RunUserFieldsManager(fields))
        OrgPublishChange(SOrgChange::Columns(), m_doc);
    // Reloaded whatever the nested dialog's result, so added or removed user fields show among the
    // available columns; the visible list keeps its edits.
    ReloadAvailable();
}

void COrgVisibleColumnsManager::ReloadAvailable() {
    m_available = OrgColumnsGetAvailable(m_folderPath, m_itemType, m_doc);
}

bool COrgVisibleColumnsManager::Accept() {
    return OrgColumnsSaveVisible(m_folderPath, m_itemType, &m_visible, m_doc);
}

// ---- adding a user field ----

void COrgAddUserColumnForm::Tick() {
    // While the automatic option is on, each tick copies the name into the display name.
    if (autoDisplay)
        displayName = name;
}

bool COrgAddUserColumnForm::Accept() {
    if (name.isEmpty()) {
        Tell(QStringLiteral("Please enter column name"));
        return false;
    }
    // An empty display name also falls back to the name, so an accepted form never leaves the
    // header empty.
    if (autoDisplay || displayName.isEmpty())
        displayName = name;
    return true;
}

COrgColumnDef COrgAddUserColumnForm::Result() const {
    // Where it is defined is known once a folder takes it.
    return COrgColumnDef(name, displayName, 100, true, kind.isEmpty() ? kOrgColumnKindString : kind,
                         QString());
}

// ---- user fields ----

COrgUserFieldsManager::COrgUserFieldsManager(const QString& folderPath, int itemType, COrgDocument* doc)
    : m_folderPath(folderPath), m_itemType(itemType), m_doc(doc) {
    if (!m_folderPath.isEmpty() && IsKnownType(m_itemType))
        m_fields = OrgColumnsGetUserDefined(m_folderPath, m_itemType, m_doc);
}

QString COrgUserFieldsManager::InfoText() const {
    if (m_folderPath.isEmpty() || !IsKnownType(m_itemType))
        return QStringLiteral(
            "Internal [minor] error: COrgColumnUserDefinedMgrDlg::OnInitDialog() : cur folder or "
            "cur type undefined");
    return QStringLiteral("Folder properties - management of available (user) fields") +
           ScopeLines(m_doc, m_folderPath, m_itemType);
}

bool COrgUserFieldsManager::Add(const COrgColumnDef& field) {
    // A field without a variable is refused without a message.
    if (field.variable.isEmpty())
        return false;
    // The duplicate check comes before the reserved-name check, so a name that is both only gets
    // the duplicate message.
    if (OrgColumnListFind(m_fields, field.variable) >= 0) {
        Tell(QStringLiteral("Column with this name already exists. Please choose another name"));
        return false;
    }
    if (OrgColumnsIsReservedName(field.variable)) {
        Tell(QStringLiteral("This name is reserved for internal usage/future internal usage"));
        return false;
    }
    COrgColumnDef added = field;
    added.user = true;
    // The origin records the folder the field was added in, from the title as FolderTitle gives
    // it.
    added.origin = OrgColumnsOriginText(FolderTitle(m_doc, m_folderPath), true);
    m_fields.push_back(added);
    return true;
}

bool COrgUserFieldsManager::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return false;
    const int answer = OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to remove '") +
                                                   m_fields[index].Caption() + QStringLiteral("' field?"),
                                               QString(), EOrgMsgButtons::YesNo, EOrgMsgIcon::Question);
    // Only a Yes answer removes the field; any other answer keeps the list unchanged.
    if (answer != OrgIdYes)
        return false;
    m_fields.erase(m_fields.begin() + index);
    return true;
}

bool COrgUserFieldsManager::Accept() {
    // The whole edited list is saved in one call; nothing reaches the store before this.
    return OrgColumnsSaveUserDefinedCols(m_folderPath, m_itemType, m_fields, m_doc);
}

// ---- entry point ----

bool OrgColumnsOpenColumnMgrDlg(COrgColumnDialogs& dialogs, int itemType, EOrgColumnMgrMode mode,
                                const QString& folderPath, bool askScope, COrgDocument* doc) {
    if (!IsKnownType(itemType)) {
        Tell(QStringLiteral(
            "First go to 'schedule', 'todo(s)', 'notes' or 'contacts' to change visible columns "
            "for a certain view."));
        return false;
    }
    if (folderPath.isEmpty()) {
        Tell(
            QStringLiteral("Internal [minor] #34762fg error: OrgColumnsOpenColumnMgrDlg : sFolder is empty"));
        return false;
    }
    // The managers keep their lists in the folders' variables: a read-only database would lose
    // them at exit without a word.
    if (OrgRefuseChange({}, doc))
        return false;
    QString folder = folderPath;
    // The root folder and callers that pass askScope false skip the question and use the folder
    // given.
    if (!IsRoot(folder) && askScope) {
        switch (dialogs.AskScope(FolderTitle(doc, folder))) {
        case EOrgColumnScope::Cancel:
            return false;
        case EOrgColumnScope::Global:
            // The global scope makes the manager work on the root folder instead of the current
            // one.
            folder = kOrgRootPath;
            break;
        case EOrgColumnScope::CurrentFolder:
            break;
        }
    }
    bool accepted = false;
    // Any mode other than UserFields opens the visible-columns manager.
    if (mode == EOrgColumnMgrMode::UserFields) {
        COrgUserFieldsManager manager(folder, itemType, doc);
        accepted = dialogs.RunUserFieldsManager(manager);
    } else {
        COrgVisibleColumnsManager manager(folder, itemType, doc);
        accepted = dialogs.RunVisibleColumnsManager(manager);
    }
    // New fields show in the lists and the note pane's values at once.
    if (accepted)
        OrgPublishChange(SOrgChange::Columns(), doc);
    return accepted;
}
