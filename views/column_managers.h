#pragma once
// The column tools of a folder as models: the visible-columns manager, the user-fields manager
// and the form that adds a user field. The dialogs show their lists and texts and pass each
// button on; the rules, the messages and the storing live here. OrgColumnsOpenColumnMgrDlg is
// the entry point; its caller passes the dialogs it opens (COrgColumnDialogs).

#include "views/column_def.h"

class COrgDocument;
class COrgColumnDialogs;

enum class EOrgColumnMgrMode { VisibleColumns, UserFields };
enum class EOrgColumnScope { Cancel, Global, CurrentFolder };

// The scope question asked before a manager opens on a folder other than the root.
inline const QString kOrgColumnsScopeCaption = QStringLiteral("Select an option");
inline const QString kOrgColumnsScopeInfo = QStringLiteral(
    "Theoretically every folder can have its own set of columns.\r\nselect the scope you'd like "
    "your changes to take effect.");
inline const QString kOrgColumnsHelpTopic = QStringLiteral("organizer.chm::/advanced/fields-management.htm");
// The two choices: global (the root) first, then the folder itself.
QStringList OrgColumnsScopeChoices(const QString& folderTitle);

// Window captions and tooltips of the three dialogs.
inline const QString kOrgColumnMgrCaption = QStringLiteral("Folder properties: visible columns management");
inline const QString kOrgUserFieldsMgrCaption = QStringLiteral("Folder properties: user columns management");
inline const QString kOrgAddUserColumnCaption = QStringLiteral("Adding user column (field)");
inline const QString kOrgTipAvailableList =
    QStringLiteral("List of columns available for this particular item type");
inline const QString kOrgTipManage = QStringLiteral("Manage available columns");
inline const QString kOrgTipAddVisible =
    QStringLiteral("Add 'available' item (on the left) to the list of visible items");
inline const QString kOrgTipVisibleList = QStringLiteral("List of columns visible in 'list views'");
inline const QString kOrgTipMoveUp = QStringLiteral("Move selected 'visible' item up");
inline const QString kOrgTipMoveDown = QStringLiteral("Move selected 'visible' item down");
inline const QString kOrgTipDelete = QStringLiteral("Delete selected item from the list of visible items");
inline const QString kOrgTipDetails =
    QStringLiteral("Advanced: show additional field information (where are they from)");
inline const QString kOrgTipAddUserField = QStringLiteral("Add a new user-field");
inline const QString kOrgTipFieldName = QStringLiteral("Name of column");
inline const QString kOrgTipDisplayName = QStringLiteral("Display name - non-obligatory");
inline const QString kOrgTipAutoDisplay = QStringLiteral("Automatically create 'display name'");
inline const QString kOrgTipFieldKind =
    QStringLiteral("Type of variable - determines how it is edited - 'string' by default");

// The list header's context menu: the two managers for the list's type and folder.
inline const QString kOrgListHeaderVisibleColumns = QStringLiteral("Visible columns...");
inline const QString kOrgListHeaderFieldsManager = QStringLiteral("Fields manager...");

// A line of a manager's list: the caption, followed by " (" + origin + ")" with details on.
QString OrgColumnEntryText(const COrgColumnDef& column, bool details);

// "Folder properties: visible columns management": the available columns of the folder and
// type on the left, the visible ones on the right.
class COrgVisibleColumnsManager {
public:
    COrgVisibleColumnsManager(const QString& folderPath, int itemType, COrgDocument* doc = nullptr);

    const QString& FolderPath() const { return m_folderPath; }
    int ItemType() const { return m_itemType; }
    // The "Gen info." text, or the internal error when the folder or the type is not known.
    QString InfoText() const;
    QString ResetTooltip() const;

    const COrgColumnList& Available() const { return m_available; }
    const COrgColumnList& Visible() const { return m_visible; }
    // "Visible columns based on: " + the origin of the first visible column (empty without one).
    QString BasedOnText() const;

    // ">": appends the available column at that index (-1: none selected) to the visible list.
    bool AddVisible(int availableIndex);
    // Swap with the neighbour; return the selection afterwards (beep at either end).
    int MoveUp(int visibleIndex);
    int MoveDown(int visibleIndex);
    bool Delete(int visibleIndex);
    // "Reset all": after the user agrees, removes the folder's own list. True means the dialog
    // closes as accepted at once, without Accept (which would store the list again).
    bool ResetAll();
    // "Manage": the user-fields manager for the same folder and type, then the available list anew.
    void Manage(COrgColumnDialogs& dialogs);
    void ReloadAvailable();
    // OK: stores the visible list in the folder.
    bool Accept();

private:
    QString m_folderPath;
    int m_itemType;
    COrgDocument* m_doc;
    COrgColumnList m_available;
    COrgColumnList m_visible;
};

// What the add form gives: a new user field.
class COrgAddUserColumnForm {
public:
    QString name;
    QString displayName;
    bool autoDisplay = true; // starts checked; the display-name edit is disabled meanwhile
    QString kind = kOrgColumnKindString;

    bool DisplayNameEditable() const { return !autoDisplay; }
    // The 500 ms timer: while "Auto" is checked the display name follows the name.
    void Tick();
    // OK: refused ("Please enter column name") while the name is empty; otherwise the display
    // name is settled and the form may close.
    bool Accept();
    // The field as defined: user field, width 100, the chosen kind.
    COrgColumnDef Result() const;
};

// "Folder properties: user columns management": the user fields of the folder, inherited ones
// included; OK stores the whole list in the folder.
class COrgUserFieldsManager {
public:
    COrgUserFieldsManager(const QString& folderPath, int itemType, COrgDocument* doc = nullptr);

    const QString& FolderPath() const { return m_folderPath; }
    int ItemType() const { return m_itemType; }
    QString InfoText() const;
    const COrgColumnList& Fields() const { return m_fields; }

    // "&Add" after the form's OK: refused when the name is already listed or reserved.
    bool Add(const COrgColumnDef& field);
    bool Add(const COrgAddUserColumnForm& form) { return Add(form.Result()); }
    // "&Delete": asks first.
    bool Delete(int index);
    // OK: OrgColumnsSaveUserDefinedCols with the whole list.
    bool Accept();

private:
    QString m_folderPath;
    int m_itemType;
    COrgDocument* m_doc;
    COrgColumnList m_fields;
};

// The windows behind the entry point.
class COrgColumnDialogs {
public:
    virtual ~COrgColumnDialogs() = default;
    // "Select an option" with the texts above (Help opens kOrgColumnsHelpTopic).
    virtual EOrgColumnScope AskScope(const QString& folderTitle) = 0;
    // Each runs its dialog modally; true when it ended with OK (or "Reset all").
    virtual bool RunVisibleColumnsManager(COrgVisibleColumnsManager& manager) = 0;
    virtual bool RunUserFieldsManager(COrgUserFieldsManager& manager) = 0;
};
// Opens a manager for a folder and item type through dialogs. Asks for the scope first when
// askScope is set and the folder is not the root. After OK of the visible-columns manager the
// lists are refreshed. True when the manager ended with OK.
bool OrgColumnsOpenColumnMgrDlg(COrgColumnDialogs& dialogs, int itemType, EOrgColumnMgrMode mode,
                                const QString& folderPath, bool askScope, COrgDocument* doc = nullptr);
