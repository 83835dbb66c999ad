#pragma once
// The main window's commands as data: identifiers, menu texts, the menus they sit in, and the
// keyboard table that turns key presses into commands. The window draws and routes; what a key
// means is decided here, so it is tested without a screen.

#include "app/command_ids.h"

#include <QList>
#include <QString>

// Pseudo-commands of the keyboard table.
enum EOrgMainKeyAction {
    OrgKeyNone = 0,
    OrgKeyNextTab = -1,
    OrgKeyPreviousTab = -2,
    OrgKeyFocusCycle = -3,
    OrgKeyDiagnostics = -4,
};

enum EOrgKeyModifier { OrgModShift = 1, OrgModCtrl = 2, OrgModAlt = 4 };

// The keys the table knows, independent of any toolkit.
enum class EOrgKey { Other, Tab, N, C, V, P, I, E, Z, Delete, Return, F12, F1 };

// What a key press means. listOrTreeFocused tells whether the current item list or the folder
// tree has the focus (Remove, Delete completely, Open and Copy need it); focusInCycle whether the
// focus is on the list, the quick-search box or the tree (Tab moves round them only then).
// textFocus tells whether a text field has the focus: it keeps its own editing keys (copy,
// paste, undo), and a rich-text note also its formatting keys (Ctrl+I italic, Ctrl+E centre).
enum EOrgTextFocus { OrgTextFocusNone = 0, OrgTextFocusLine = 1, OrgTextFocusRich = 2 };
int OrgMainKeyCommand(EOrgKey key, int modifiers, bool listOrTreeFocused, bool focusInCycle,
                      int textFocus = OrgTextFocusNone);

// Whether a command's window is part of this program yet (menus show the others disabled).
bool OrgIsCommandAvailable(int command);

// Whether a command changes the open database (adds, removes or changes items, folders or its
// own settings): such commands are disabled while the database is read-only.
bool OrgCommandChangesDatabase(int command);

// The tab after or before a tab (0 General ... 4 Contacts), wrapping round.
int OrgNextTab(int tab, bool forward);

struct COrgMainMenuEntry {
    QString text; // empty with command 0: a separator
    int command = 0;
    QString shortcut;
    bool hidden = false; // "hidden menu" entries are reachable by their keys only
    QList<COrgMainMenuEntry> submenu;
};
// The menu bar: File, Edit, View, Tools, Help.
const QList<COrgMainMenuEntry>& OrgMainMenu();
// The tray icon's menu.
const QList<COrgMainMenuEntry>& OrgTrayMenu();

// Texts the main window shows.
QString OrgAdvisorTabText(int tab);
QString OrgAdvisorFolderText(const QString& path);
QString OrgWelcomeText(bool portable);
// "Nothing selected", or the title (cut to 47 characters and "..." when longer than 50) with
// " | Modified: " and the modification time.
QString OrgStatusLineText(bool anySelected, const QString& title, const QString& modified);
// The item type a new item gets: of the focused list, else of the tab (a task on General).
int OrgNewItemType(int tab, int focusedListType);
