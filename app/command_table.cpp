/*
 * Turns input into command identifiers and holds the data the main window builds its menus and
 * advisor texts from. OrgMainKeyCommand maps a toolkit-free key and modifier mask either to an
 * EOrgCommand or to a negative EOrgMainKeyAction, and the caller tells them apart by sign; zero
 * leaves the key to whatever widget has it. OrgIsCommandAvailable and OrgCommandChangesDatabase
 * sort those same identifiers for enabling menu entries. OrgMainMenu and OrgTrayMenu return static
 * trees of COrgMainMenuEntry built on first call, and the remaining functions only compose display
 * strings from their arguments.
 */
#include "app/command_table.h"

// Keys with fixed meanings are settled in the first switch, whatever the focus. Only keys that
// fall through to the second switch need Ctrl and nothing else, so Ctrl+Shift+C, for example,
// yields OrgKeyNone.
int OrgMainKeyCommand(EOrgKey key, int mods, bool listOrTreeFocused, bool focusInCycle, int textFocus) {
    const bool shift = mods & OrgModShift;
    const bool ctrl = mods & OrgModCtrl;
    const bool alt = mods & OrgModAlt;
    switch (key) {
    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs even with Alt held. A Tab with no modifier moves the
    // focus only when it is already on the list, the quick-search box or the tree; otherwise the
    // key is left to the focused widget.
    case EOrgKey::Tab:
        if (ctrl)
            return shift ? OrgKeyPreviousTab : OrgKeyNextTab;
        return focusInCycle && !alt && !shift ? OrgKeyFocusCycle : OrgKeyNone;
    case EOrgKey::F12:
        // F12 acts only with all three modifiers held together.
        return (ctrl && shift && alt) ? OrgKeyDiagnostics : OrgKeyNone;
    case EOrgKey::F1:
        // F1 acts only with no modifier at all, while Ctrl+N ignores Shift and Alt, so Ctrl+Alt+N
        // still gives a new item.
        return mods == 0 ? int(OrgCmdHelpIndex) : int(OrgKeyNone);
    case EOrgKey::N:
        return ctrl ? int(OrgCmdNewItem) : int(OrgKeyNone);
    case EOrgKey::Delete:
        // Delete and Return act only on the list or tree, and Ctrl on either gives nothing. Shift
        // turns Remove into Delete completely, and Alt turns Open into Properties.
        if (!listOrTreeFocused || ctrl || alt)
            return OrgKeyNone;
        return shift ? OrgCmdDeleteCompletely : OrgCmdRemove;
    case EOrgKey::Return:
        if (!listOrTreeFocused || ctrl || shift)
            return OrgKeyNone;
        return alt ? OrgCmdProperties : OrgCmdOpen;
    default:
        break;
    }
    // EOrgKey::Other and the letter keys reach this point, and from here only a plain Ctrl chord
    // counts.
    if (!ctrl || shift || alt)
        return OrgKeyNone;
    // Typing is not an item command: a text field copies, pastes and undoes its own text.
    if (textFocus != OrgTextFocusNone && (key == EOrgKey::C || key == EOrgKey::V || key == EOrgKey::Z))
        return OrgKeyNone;
    if (textFocus == OrgTextFocusRich && (key == EOrgKey::I || key == EOrgKey::E))
        return OrgKeyNone;
    switch (key) {
    case EOrgKey::C:
        // Copy needs a list or tree to copy from. Paste, Print, Import, Export and Undo work from
        // anywhere outside a text field.
        return listOrTreeFocused ? int(OrgCmdCopy) : int(OrgKeyNone);
    case EOrgKey::V:
        return OrgCmdPaste;
    case EOrgKey::P:
        return OrgCmdPrint;
    case EOrgKey::I:
        return OrgCmdImportDocument;
    case EOrgKey::E:
        return OrgCmdExportDocument;
    case EOrgKey::Z:
        return OrgCmdUndo;
    default:
        return OrgKeyNone;
    }
}

// Only Developer's tests is reported unavailable; every other identifier, including ones not in
// the command table, counts as available.
bool OrgIsCommandAvailable(int command) {
    switch (command) {
    case OrgCmdDeveloperTests:
        return false;
    default:
        return true;
    }
}

bool OrgCommandChangesDatabase(int command) {
    // Both ranges are inclusive and hold eleven identifiers each, one per ten percent:
    // OrgCmdPriority0 + 5 is 32878, the 50% priority entry, and OrgCmdCompleted0 + 10 is 32895 for
    // 100% done.
    if ((command >= OrgCmdPriority0 && command <= OrgCmdPriority0 + 10) ||
        (command >= OrgCmdCompleted0 && command <= OrgCmdCompleted0 + 10))
        return true;
    // Save, exports, print and the view and help commands fall to false, so they stay enabled
    // while the database is read-only.
    switch (command) {
    case OrgCmdSubscriptions:
    case OrgCmdImportCsv:
    case OrgCmdImportDocument:
    case OrgCmdImportIcal:
    case OrgCmdImportVCard:
    case OrgCmdUndo:
    case OrgCmdPaste:
    case OrgCmdRemove:
    case OrgCmdDeleteCompletely:
    case OrgCmdCompletedToggle:
    case OrgCmdConvertTask:
    case OrgCmdConvertToDo:
    case OrgCmdConvertNote:
    case OrgCmdConvertContact:
    case OrgCmdNewItem:
    case OrgCmdNewTask:
    case OrgCmdNewToDo:
    case OrgCmdNewNote:
    case OrgCmdNewContact:
    case OrgCmdNewTemporaryTask:
    case OrgCmdFieldsManager:
    case OrgCmdVisibleColumns:
        return true;
    default:
        return false;
    }
}

int OrgNextTab(int tab, bool forward) {
    // Adding 4 instead of subtracting 1 keeps the result non-negative for tabs 0 to 4: going back
    // from tab 0 gives (0 + 4) % 5 = 4, the Contacts tab.
    return forward ? (tab + 1) % 5 : (tab + 4) % 5;
}

const QList<COrgMainMenuEntry>& OrgMainMenu() {
    static const QList<COrgMainMenuEntry> menu = {
        {QStringLiteral("&File"),
         0,
         {},
         false,
         {
             {QStringLiteral("New database..."), OrgCmdNewDatabase, {}, false, {}},
             {QStringLiteral("Open database..."), OrgCmdOpenDatabase, {}, false, {}},
             {QStringLiteral("Database Properties..."), OrgCmdDatabaseProperties, {}, false, {}},
             {QStringLiteral("&Save now"), OrgCmdSaveNow, {}, false, {}},
             {QStringLiteral("Subscriptions manager..."), OrgCmdSubscriptions, {}, false, {}},
             {},
             {QStringLiteral("Import Contacts CSV..."), OrgCmdImportCsv, {}, false, {}},
             {QStringLiteral("Import Contacts vCard (.vcf)..."), OrgCmdImportVCard, {}, false, {}},
             {QStringLiteral("Import Calendar iCalendar (.ics)..."), OrgCmdImportIcal, {}, false, {}},
             {QStringLiteral("Import document..."),
              OrgCmdImportDocument,
              QStringLiteral("Ctrl+I"),
              false,
              {}},
             {QStringLiteral("Export Contacts CSV..."), OrgCmdExportCsv, {}, false, {}},
             {QStringLiteral("Export Contacts vCard (.vcf)..."), OrgCmdExportVCard, {}, false, {}},
             {QStringLiteral("Export Calendar iCalendar (.ics)..."), OrgCmdExportIcal, {}, false, {}},
             {QStringLiteral("Export Web page (HTML)..."), OrgCmdExportHtml, {}, false, {}},
             {QStringLiteral("Export document..."),
              OrgCmdExportDocument,
              QStringLiteral("Ctrl+E"),
              false,
              {}},
             {},
             {QStringLiteral("Print..."), OrgCmdPrint, QStringLiteral("Ctrl+P"), false, {}},
             {},
             {QStringLiteral("Exit"), OrgCmdExit, {}, false, {}},
             {QStringLiteral("Exit without saving"), OrgCmdExitWithoutSaving, {}, true, {}},
         }},
        {QStringLiteral("&Edit"),
         0,
         {},
         false,
         {
             {QStringLiteral("Undo..."), OrgCmdUndo, QStringLiteral("Ctrl+Z"), false, {}},
             {},
             {QStringLiteral("New Item"), OrgCmdNewItem, QStringLiteral("Ctrl+N"), false, {}},
             {QStringLiteral("New Task"), OrgCmdNewTask, {}, false, {}},
             {QStringLiteral("New To Do"), OrgCmdNewToDo, {}, false, {}},
             {QStringLiteral("New Note"), OrgCmdNewNote, {}, false, {}},
             {QStringLiteral("New Contact"), OrgCmdNewContact, {}, false, {}},
             {QStringLiteral("New temporary Task"), OrgCmdNewTemporaryTask, {}, false, {}},
             {},
             {QStringLiteral("Edit / Open"), OrgCmdOpen, QStringLiteral("Return"), false, {}},
             {QStringLiteral("Copy"), OrgCmdCopy, QStringLiteral("Ctrl+C"), false, {}},
             {QStringLiteral("Paste"), OrgCmdPaste, QStringLiteral("Ctrl+V"), false, {}},
             {QStringLiteral("Remove"), OrgCmdRemove, QStringLiteral("Del"), false, {}},
             {QStringLiteral("Delete completely"),
              OrgCmdDeleteCompletely,
              QStringLiteral("Shift+Del"),
              false,
              {}},
             {QStringLiteral("Convert to"),
              0,
              {},
              false,
              {{QStringLiteral("Task"), OrgCmdConvertTask, {}, false, {}},
               {QStringLiteral("To do"), OrgCmdConvertToDo, {}, false, {}},
               {QStringLiteral("Note"), OrgCmdConvertNote, {}, false, {}},
               {QStringLiteral("Contact"), OrgCmdConvertContact, {}, false, {}}}},
             {},
             {QStringLiteral("Properties"), OrgCmdProperties, QStringLiteral("Alt+Return"), false, {}},
         }},
        {QStringLiteral("&View"),
         0,
         {},
         false,
         {
             {QStringLiteral("Refresh"), OrgCmdRefresh, {}, false, {}},
             {QStringLiteral("Advisor"), OrgCmdAdvisor, {}, false, {}},
             {},
             {QStringLiteral("Large icons"), OrgCmdLargeIcons, {}, false, {}},
             {QStringLiteral("List"), OrgCmdListMode, {}, false, {}},
             {QStringLiteral("Details"), OrgCmdDetails, {}, false, {}},
             {},
             {QStringLiteral("Toogle Live filter visibility"), OrgCmdToggleLiveFilter, {}, false, {}},
             {QStringLiteral("Toogle Calendar visibility"), OrgCmdToggleCalendar, {}, false, {}},
             {QStringLiteral("Toggle Note pane visibility"), OrgCmdToggleDisplayPane, {}, false, {}},
         }},
        {QStringLiteral("&Tools"),
         0,
         {},
         false,
         {
             {QStringLiteral("SmartBox"), OrgCmdSmartBox, QStringLiteral("Ctrl+Shift+Space"), false, {}},
             {QStringLiteral("Search..."), OrgCmdSearch, {}, false, {}},
             {QStringLiteral("Date calculator..."), OrgCmdDateCalculator, {}, false, {}},
             {},
             {QStringLiteral("General Preferences..."), OrgCmdPreferences, {}, false, {}},
             {QStringLiteral("Global HotKeys..."), OrgCmdHotKeys, {}, false, {}},
             {QStringLiteral("Fields manager"), OrgCmdFieldsManager, {}, false, {}},
             {QStringLiteral("Developer's tests"), OrgCmdDeveloperTests, {}, true, {}},
         }},
        {QStringLiteral("&Help"),
         0,
         {},
         false,
         {
             {QStringLiteral("Index"), OrgCmdHelpIndex, QStringLiteral("F1"), false, {}},
             {QStringLiteral("About..."), OrgCmdAbout, {}, false, {}},
         }},
    };
    return menu;
}

const QList<COrgMainMenuEntry>& OrgTrayMenu() {
    // The tray menu is flat, with separators and no submenus. It uses the same identifiers as the
    // main menu, so New Task from the tray runs the same code as Edit > New Task.
    static const QList<COrgMainMenuEntry> menu = {
        {QStringLiteral("Show Zumbrel"), OrgCmdShowFromTray, {}, false, {}},
        {},
        {QStringLiteral("New Task"), OrgCmdNewTask, {}, false, {}},
        {QStringLiteral("New To do"), OrgCmdNewToDo, {}, false, {}},
        {QStringLiteral("New Note"), OrgCmdNewNote, {}, false, {}},
        {QStringLiteral("New contact"), OrgCmdNewContact, {}, false, {}},
        {},
        {QStringLiteral("Minimize all reminders"), OrgCmdMinimizeReminders, {}, false, {}},
        {},
        {QStringLiteral("Exit"), OrgCmdExit, {}, false, {}},
    };
    return menu;
}

QString OrgAdvisorTabText(int tab) {
    // Schedule has its own wording, which is why names[1] is empty and never read.
    if (tab == 1)
        return QStringLiteral(
            "Your're now in the 'Schedule' tab. Press Ctrl+N to add a new task, or double click "
            "somewhere on the yellow area.");
    static const char* const names[] = {"'General' (agenda) tab. ", "", "'To do(s)' tab. ", "'Notes' tab. ",
                                        "'Contacts' tab. "};
    // Tabs outside 0 to 4 give an empty string; this check comes before names is indexed.
    if (tab < 0 || tab > 4)
        return QString();
    // Lines end in "\r\n". For tab 2 the text names the 'To do(s)' tab and lists double clicking,
    // Ctrl+N and the button. Tab 0 leaves out double clicking, and only tab 4 adds the Ctrl+Numpad
    // Plus hint.
    QString text = QStringLiteral("Your're now in the ") + QString::fromLatin1(names[tab]) +
                   QStringLiteral("\r\nYou can add a new item by:\r\n");
    if (tab != 0)
        text += QStringLiteral("  Double clicking an empty space somewhere on the list, or\r\n");
    text += QStringLiteral("  Pressing Ctrl+N, or\r\n  Clicking the 'add a new item' button\r\n");
    if (tab == 4)
        text += QStringLiteral("In this view, you can press Ctrl+Numpad Plus to see more data\r\n");
    return text;
}

QString OrgAdvisorFolderText(const QString& path) {
    QString text = QStringLiteral("This is a tree of folders.\r\n");
    // A single backslash is the root folder's path, the same fallback CurrentFolder uses in the
    // item commands. Both branches stop mid-sentence, and the shared ending returned below
    // completes them.
    if (path == QLatin1String("\\")) {
        text += QStringLiteral(
            "* And your're now in the root, which means you see all the items - the contents of "
            "all folders.\r\n* If you want, you can create a new folder ");
    } else {
        text += QStringLiteral("* And your're now in the '") + path +
                QStringLiteral(
                    "' folder. You can see the contents of this folder and all of its subfolders (if "
                    "any).\r\n* You can rename this folder by choosing edit | properties\r\n* You can add "
                    "a new subfolder of '") +
                path + QStringLiteral("' ");
    }
    return text + QStringLiteral("by clicking 'create a new folder' button above the tree view.\r\n");
}

QString OrgWelcomeText(bool portable) {
    QString text = QStringLiteral(
        "Welcome to Zumbrel. I'll try to give you some advice in this window. Press F1 to get "
        "help.\r\n\r\nYou can "
        "now add a new task by clicking the 'create new item' button, or - you may go to another Tab, like "
        "'Schedule', 'To do' etc.");
    // Portable mode only appends one more line to the same greeting.
    if (portable)
        text += QStringLiteral("\r\nInformation: portable mode is on");
    return text;
}

QString OrgStatusLineText(bool anySelected, const QString& title, const QString& modified) {
    // Without a selection, the title and the time are ignored.
    if (!anySelected)
        return QStringLiteral("Nothing selected");
    // Titles of up to 50 characters are shown whole. A 60-character title keeps its first 47
    // characters and gains "...", making 50 again.
    const QString shown = title.size() > 50 ? title.left(47) + QStringLiteral("...") : title;
    return shown + QStringLiteral(" | Modified: ") + modified;
}

int OrgNewItemType(int tab, int focusedListType) {
    // A focused list of type 1 to 4 wins over the tab: with the To do(s) tab shown and a list of
    // type 3 focused, the new item gets type 3.
    if (focusedListType >= 1 && focusedListType <= 4)
        return focusedListType;
    // Tabs 2 to 4 give their own number; tabs 0 and 1, and any value out of range, give 1.
    switch (tab) {
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 1; // Schedule, and the General tab too
    }
}
