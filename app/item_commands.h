#pragma once
// The item command dispatcher behind the menus, the context menu, the editors and the reminder
// windows: a menu command identifier and a selection of items. Also the contact actions
// ("Item specific") and the item context menu as data the windows draw.

#include "app/command_ids.h"

#include <QList>
#include <QString>
#include <QStringList>

class COrgDocument;
class COrgItem;

enum EOrgItemsCommandFlag { OrgCmdFlagNoConfirm = 1 };

// Returns true when it handled the command. A selection holding a folder is not handled at all.
bool OrgItemsCommand(const QStringList& guids, int command, int flags = 0, COrgDocument* doc = nullptr);

// The clipboard texts of the three "Copy as text" commands.
QString OrgItemsAsText(const QStringList& guids, int command, COrgDocument* doc = nullptr);

// Contact actions and web addresses of an item ("Item specific").
enum EOrgItemActionKind { OrgActionOpen = 1, OrgActionMail = 2, OrgActionVisit = 3, OrgActionCall = 4 };
struct COrgItemAction {
    int kind = OrgActionOpen;
    QString value;
    QString MenuText() const;
    // What the desktop is asked to open: "mailto:", "callto:" or the value itself.
    QString Target() const;
    bool operator==(const COrgItemAction& other) const { return kind == other.kind && value == other.value; }
};
QList<COrgItemAction> OrgItemActions(const COrgItem& item);
bool OrgRunItemAction(const COrgItemAction& action);

// One entry of a menu drawn by the windows: a command, a separator or a submenu. Texts mark
// their access keys with "&" ("&&" is a literal "&") and carry the key hint after a tab.
struct COrgMenuEntry {
    QString text;
    int command = 0; // 0 for a separator or a submenu
    QList<COrgMenuEntry> submenu;
    bool enabled = true;
    bool IsSeparator() const { return text.isEmpty() && command == 0; }
};
// The item context menu for a selection; "Locate item" only when asked for, the "Item specific"
// submenu when the selection offers actions (its entries numbered from 50000). With nothing
// selected only "Paste" is enabled. restricted: the any-item list, whose rows come from many
// folders, so the commands that work on the current folder (Paste, Remove) are disabled.
QList<COrgMenuEntry> OrgItemContextMenu(const QStringList& guids, bool offerLocate,
                                        COrgDocument* doc = nullptr, bool restricted = false);
// The actions behind the "Item specific" entries of that menu, in entry order.
QList<COrgItemAction> OrgItemContextActions(const QStringList& guids, COrgDocument* doc = nullptr);
