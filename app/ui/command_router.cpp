/*
 * Routes command identifiers from the menus, keys, tray and smart box to the main window, the view
 * hub and the dialog functions. Run drops commands that are unavailable, refuses database-changing
 * ones while a change is refused, then dispatches by identifier; anything it does not name goes to
 * RunOnItems with the current selection. Folder commands arrive through RunOnFolder. The router is
 * a Qt child of the window and holds references to the window and the hub, so both must outlive
 * it.
 */
#include "app/ui/command_router.h"

#include "app/command_table.h"
#include "app/help_topics.h"
#include "app/item_commands.h"
#include "app/ui/database_tools.h"
#include "app/ui/date_calculator_dialog.h"
#include "app/ui/hotkey_dialog.h"
#include "app/ui/options_dialog.h"
#include "app/ui/organizer_dlg.h"
#include "app/ui/view_hub.h"
#include "base/paths.h"
#include "editors/ui/item_editors.h"
#include "exchange/csv_export.h"
#include "exchange/ui/csv_import_dialog.h"
#include "exchange/ui/document_exchange_dialogs.h"
#include "exchange/ui/exchange_folder_dialog.h"
#include "exchange/ui/html_export_dialog.h"
#include "exchange/ui/html_print.h"
#include "finding/ui/search_tool_dialog.h"
#include "finding/ui/smartbox_dialog.h"
#include "links/ui/subscriptions_dialog.h"
#include "platform/desktop.h"
#include "schedule/reminder_dispatch.h"
#include "store/change_guard.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item_operations.h"
#include "store/item_types.h"
#include "store/lifecycle.h"
#include "store/new_item.h"
#include "store/ui/lifecycle_dialogs.h"
#include "views/ui/folder_tree_ctrl.h"
#include "views/ui/item_list_view.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QToolTip>

namespace {
// The root folder is written "\\"; a folder whose parent path comes back empty leads to the root.
QString ParentOrRoot(const QString& path) {
    const QString parent = OrgFolderPathParent(path);
    return parent.isEmpty() ? QStringLiteral("\\") : parent;
}
} // namespace

// Parenting to the window makes Qt delete the router together with it.
COrgCommandRouter::COrgCommandRouter(COrganizerDlg& window, COrgViewHub& views)
    : QObject(&window), m_window(window), m_views(views) {}

void COrgCommandRouter::Run(int command) {
    // An unavailable command is dropped without any message.
    if (!OrgIsCommandAvailable(command))
        return;
    // Keys and the tray reach commands whose menu entries a read-only database disables.
    if (OrgCommandChangesDatabase(command) && OrgRefuseChange())
        return;
    switch (command) {
    case OrgCmdNewDatabase:
        // The note pane is committed before the dialog, so its edits reach the database that is
        // open now; the tree and place are restored only when the dialog reports success.
        m_views.CommitDisplayPane();
        if (OrgShowNewDatabaseDialog(&m_window)) {
            m_views.RefreshFolderTree();
            m_views.RestoreRecentPlace();
        }
        return;
    case OrgCmdOpenDatabase:
        OpenDatabase();
        return;
    case OrgCmdDatabaseProperties:
        OrgShowDatabasePropertiesWithTools(&m_window);
        return;
    case OrgCmdSaveNow:
        // After a failed save, a read-only database gets the read-only tip; any other failure is
        // reported with the document's last error.
        m_views.CommitDisplayPane();
        if (OrgSaveNow())
            m_window.SetAdvisorText(kOrgSaveNowTip);
        else if (OrgGetCurDoc()->IsReadOnly())
            m_window.SetAdvisorText(kOrgReadOnlyTip);
        else
            m_window.ReportSaveFailure(OrgGetCurDoc()->LastError(), true);
        return;
    case OrgCmdExit:
        m_window.Exit();
        return;
    case OrgCmdExitWithoutSaving:
        // Only a Yes answer marks the window to exit without saving and then exits; any other
        // answer leaves the program running.
        if (OrgDesktop().MessageBox(
                QStringLiteral("Are you absolutely sure you want to exit without saving the database?"),
                QString(), EOrgMsgButtons::YesNo, EOrgMsgIcon::Question) == OrgIdYes) {
            m_window.SetExitWithoutSaving();
            m_window.Exit();
        }
        return;
    case OrgCmdUndo:
        // Both the tree and the contents are refreshed after the log closes, whatever was done in
        // it.
        OrgShowActivityLog(&m_window);
        m_views.RefreshFolderTree();
        m_views.RefreshContents();
        return;
    case OrgCmdRemove:
    case OrgCmdDeleteCompletely:
        // In the folder tree, Del and Shift+Del are about the folder.
        if (m_views.Tree()->hasFocus()) {
            DeleteSelectedFolder();
            return;
        }
        RunOnItems(command, m_views.CurrentSelection());
        return;
    case OrgCmdOpen:
        if (const QStringList selection = m_views.CurrentSelection(); !selection.isEmpty())
            m_views.OpenItemEditor(selection.first());
        return;
    case OrgCmdProperties:
        // Alt+Enter in the folder tree is about the folder.
        if (m_views.Tree()->hasFocus() && !m_views.Tree()->CurrentPath().isEmpty()) {
            RunOnFolder(OrgFolderProperties, m_views.Tree()->CurrentPath());
            return;
        }
        m_window.ShowItemProperties(m_views.CurrentSelection().value(0));
        return;
    case OrgCmdRefresh:
        m_views.RefreshFolderTree();
        m_views.RefreshContents();
        return;
    case OrgCmdToggleLiveFilter:
        // Each toggle flips one bit of the visible-pane mask.
        m_views.SetPaneVisible(OrgPaneLiveFilter, !(m_views.VisiblePanes() & OrgPaneLiveFilter));
        return;
    case OrgCmdToggleCalendar:
        m_views.SetPaneVisible(OrgPaneCalendar, !(m_views.VisiblePanes() & OrgPaneCalendar));
        return;
    case OrgCmdToggleDisplayPane:
        m_views.SetPaneVisible(OrgPaneNote, !(m_views.VisiblePanes() & OrgPaneNote));
        return;
    case OrgCmdNewItem: {
        const COrgItemListView* focused = m_views.FocusedList();
        // A focused list contributes its list type, 0 when no list has focus.
        NewItem(OrgNewItemType(m_views.CurrentTab(), focused ? focused->ListType() : 0));
        return;
    }
    case OrgCmdNewTask:
    case OrgCmdNewToDo:
    case OrgCmdNewNote:
    case OrgCmdNewContact:
        // The four identifiers are taken as consecutive in this order, mapping to item types 1 to
        // 4; for example OrgCmdNewNote, two after OrgCmdNewTask, gives type 3.
        NewItem(command - OrgCmdNewTask + 1);
        return;
    case OrgCmdNewTemporaryTask:
        NewItem(OrgItemTask, true);
        return;
    case OrgCmdHelpIndex:
        OrgShowHelpTopic(kOrgHelpIndexTopic);
        return;
    case OrgCmdAbout:
        // The version is printed with one decimal, so a value of 3 shows as "3.0".
        OrgDesktop().MessageBox(QStringLiteral("Divaveviv %1\r\nA personal information manager.")
                                    .arg(QString::number(kOrgAppVersion, 'f', 1)),
                                QStringLiteral("About Divaveviv"), EOrgMsgButtons::Ok,
                                EOrgMsgIcon::Information);
        return;
    case OrgCmdExportCsv:
        OrgExportContactsCsv(m_views.CurrentFolder());
        return;
    case OrgCmdImportCsv:
        OrgShowImportCsvDialog(&m_window, m_views.CurrentFolder());
        return;
    case OrgCmdImportIcal:
        OrgShowImportIcalDialog(&m_window, m_views.CurrentFolder());
        return;
    case OrgCmdExportIcal:
        OrgShowExportIcalDialog(&m_window, m_views.CurrentFolder());
        return;
    case OrgCmdImportVCard:
        OrgShowImportVCardDialog(&m_window, m_views.CurrentFolder());
        return;
    case OrgCmdExportVCard:
        OrgShowExportVCardDialog(&m_window, m_views.CurrentFolder());
        return;
    case OrgCmdImportDocument:
        ImportDocument();
        return;
    case OrgCmdExportDocument:
        OrgShowExportDocumentDialog(&m_window, m_views.ShownGuids(), m_views.CurrentSelection());
        return;
    case OrgCmdSearch: {
        m_views.CommitDisplayPane();
        // The HTML export is handed in as a callback, so the search tool can export its hits
        // through the same dialog.
        const QString chosen =
            OrgShowSearchTool(&m_window, m_views.CurrentFolder(), m_views.CurrentListType(),
                              [](QWidget* over, const QStringList& shown, const QStringList& selected) {
                                  OrgShowHtmlExportDialog(over, shown, selected);
                              });
        if (!chosen.isEmpty()) {
            // The hit may lie anywhere: it is shown in its list, then opened.
            m_views.LocateItem(chosen);
            m_views.OpenItemEditor(chosen);
        }
        return;
    }
    case OrgCmdExportHtml:
        // From the calendar, the days it shows go out as its table of days.
        OrgShowHtmlExportDialog(&m_window, m_views.ShownGuids(), m_views.CurrentSelection(),
                                m_views.CalendarDays());
        return;
    case OrgCmdPrint:
        OrgPrintItems(&m_window, m_views.ShownGuids());
        return;
    case OrgCmdSubscriptions:
        OrgShowSubscriptionsDialog(&m_window);
        return;
    case OrgCmdFieldsManager:
    case OrgCmdVisibleColumns:
        OrgShowFieldsManager(&m_window, command == OrgCmdVisibleColumns);
        return;
    case OrgCmdPreferences:
        if (OrgShowOptionsDialog(&m_window))
            m_views.RefreshContents(); // date formats and percentages show at once
        return;
    case OrgCmdHotKeys:
        OrgShowHotKeyDialog(&m_window, m_window.HotKeys());
        return;
    case OrgCmdAdvisor:
        // Flips the advisor pane's visibility.
        m_window.Advisor()->setVisible(!m_window.Advisor()->isVisible());
        return;
    case OrgCmdDateCalculator:
        OrgShowDateCalculator(&m_window);
        return;
    case OrgCmdSmartBox:
        OpenSmartBox();
        return;
    case OrgCmdLargeIcons:
    case OrgCmdListMode:
    case OrgCmdDetails:
        ShowListMode(command);
        return;
    case OrgCmdMinimizeReminders:
        OrgCheckReminders(kOrgReminderMinimize, m_window.ReminderWindows());
        return;
    case OrgCmdShowFromTray:
        m_window.ShowFromTray();
        return;
    default:
        // Copy, paste, conversions and the rest work on the selection.
        RunOnItems(command, m_views.CurrentSelection());
        return;
    }
}

// Open, Properties and Locate only show or open items, so they skip the pane commit; with an empty
// selection Open and Locate do nothing.
void COrgCommandRouter::RunOnItems(int command, const QStringList& guids) {
    switch (command) {
    case OrgCmdOpen:
        if (!guids.isEmpty())
            m_views.OpenItemEditor(guids.first());
        return;
    case OrgCmdProperties:
        m_window.ShowItemProperties(guids.value(0));
        return;
    case OrgCmdLocate:
        if (!guids.isEmpty())
            m_views.LocateItem(guids.first());
        return;
    default:
        // The note pane's edits reach the item before a command changes it.
        m_views.CommitDisplayPane();
        OrgItemsCommand(guids, command);
        return;
    }
}

void COrgCommandRouter::RunOnFolder(int command, const QString& path) {
    // Going to the folder first is what makes NewFolder and DeleteSelectedFolder, which read the
    // tree's current path, act on this folder; Create Sub with no path leaves the tree where it
    // is.
    if (command != OrgFolderCreateSub || !path.isEmpty())
        m_views.GoToFolder(path);
    switch (command) {
    case OrgFolderCreateSub:
        NewFolder();
        return;
    case OrgFolderMoveUp:
    case OrgFolderMoveDown:
        if (OrgMoveFolderAmongSiblings(path, command == OrgFolderMoveUp)) {
            // The tree is rebuilt after the move, so the folder is selected again.
            m_views.RefreshFolderTree();
            m_views.GoToFolder(path);
        }
        return;
    case OrgFolderDelete:
        DeleteSelectedFolder();
        return;
    default: {
        // Rename and Properties: the folder's properties dialog, where the title is changed.
        QString newPath;
        // An empty path stands for the root; after a rename the tree goes to the new path the
        // dialog returns.
        if (OrgShowFolderPropertiesDialog(&m_window, path.isEmpty() ? QStringLiteral("\\") : path,
                                          &newPath)) {
            m_views.RefreshFolderTree();
            m_views.GoToFolder(newPath);
        }
        return;
    }
    }
}

void COrgCommandRouter::NewItem(int type, bool temporary, const COrgDateTime* start) {
    // An editor that could never store its item is not opened at all.
    if (OrgRefuseChange())
        return;
    m_views.CommitDisplayPane();
    // Nothing is added until the editor's OK.
    const QString guid = OrgEditNewItem(&m_window, type, m_views.CurrentFolder(), start, temporary);
    // An empty guid means the editor was cancelled and nothing was added.
    if (guid.isEmpty())
        return;
    // Types 1 to 4 each have a tab; the new item's tab is shown so the item is visible.
    if (type >= 1 && type <= 4 && m_views.CurrentTab() != type)
        m_views.SwitchTab(type, false);
    m_views.RefreshContents();
    // The calendar shows the new task where it starts, selected.
    if (m_views.CalendarShown()) {
        m_views.LocateItem(guid);
        return;
    }
    // ListForTab may return no list; then nothing is selected.
    if (COrgItemListView* list = m_views.ListForTab(m_views.CurrentTab())) {
        list->SelectGuid(guid);
        list->setFocus();
    }
}

void COrgCommandRouter::DeleteSelectedFolder() {
    const QString path = m_views.Tree()->CurrentPath();
    // The root and an empty selection cannot be deleted; the beep is the only feedback.
    if (path.isEmpty() || path == QLatin1String("\\")) {
        OrgDesktop().Beep();
        return;
    }
    if (OrgDesktop().MessageBox(QStringLiteral("Are you sure you want to delete selected folder?"), QString(),
                                EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question) != OrgIdOk)
        return;
    // Only a successful delete moves the view to the parent, or to the root for a top-level
    // folder.
    if (OrgOperationFolder(path, OrgOpDelete, QString(), OrgOpFlagRefresh))
        m_views.GoToFolder(ParentOrRoot(path));
}

void COrgCommandRouter::NewFolder() {
    const QString parentPath = m_views.Tree()->CurrentPath();
    if (parentPath.isEmpty()) {
        OrgDesktop().MessageBox(QStringLiteral("first select a parent folder to create a new folder in it"));
        return;
    }
    // The root gets no tooltip; the hint appears at a fixed offset of 20 by 60 from the window's
    // top-left corner.
    if (parentPath != QLatin1String("\\"))
        QToolTip::showText(m_window.mapToGlobal(QPoint(20, 60)),
                           QStringLiteral("Creating a subfolder of '") + parentPath + QStringLiteral("'"),
                           &m_window);
    const std::optional<QString> name =
        OrgDesktop().PromptText(QStringLiteral("Create new folder in : ") + parentPath,
                                QStringLiteral("Create new folder"), QStringLiteral("New folder"));
    // No value means the prompt was cancelled; an empty result from OrgCreateFolderCommand means
    // no folder was made.
    if (!name)
        return;
    const QString newPath = OrgCreateFolderCommand(parentPath, *name);
    if (newPath.isEmpty())
        return;
    m_views.RefreshFolderTree();
    m_views.GoToFolder(newPath);
}

void COrgCommandRouter::OpenDatabase() {
    // Offers files matching "*.organizer", starting in the data folder.
    const std::optional<QString> path = OrgDesktop().ChooseOpenFile(
        QStringLiteral("Select a file"), QStringLiteral("Divaveviv documents|*.organizer||"),
        OrgGetDataFolder(false));
    if (path)
        OpenDatabaseFile(*path);
}

void COrgCommandRouter::OpenDatabaseFile(const QString& path) {
    COrgDocument* doc = OrgGetCurDoc();
    // The chosen path goes through OrgDatabaseMainFile and both sides are made absolute, so the
    // current database is recognised whichever form was chosen.
    if (OrgFolderPathsEqual(QFileInfo(OrgDatabaseMainFile(path)).absoluteFilePath(),
                            QFileInfo(doc->GetMainFilePath()).absoluteFilePath())) {
        OrgDesktop().MessageBox(QStringLiteral("You are currently working with this database, aborting"));
        return;
    }
    // The pane is cleared and the current database closed before opening; if the chosen one does
    // not open, the default database is opened in its place.
    m_views.ClearDisplayPane();
    OrgCloseDatabase(true, doc);
    if (!OrgOpenDatabase(path, false, doc))
        OrgOpenDatabase(OrgGetDefaultDbMainFile(), false, doc);
    m_views.RefreshFolderTree();
    m_views.RestoreRecentPlace();
}

void COrgCommandRouter::ImportDocument(const QString& path) {
    OrgShowImportDocumentDialog(&m_window, path);
}

void COrgCommandRouter::OpenSmartBox() {
    COrganizerSmartBoxDlg* box = m_window.SmartBox();
    // The smart box is made once and kept by the window; later calls show the same dialog again.
    if (!box) {
        box = new COrganizerSmartBoxDlg(&m_window);
        // Chosen commands go back through Run, so they pass the same availability and change
        // checks.
        box->SetCommandRunner([this](int chosen) { Run(chosen); });
        m_window.SetSmartBox(box);
    }
    box->show();
    box->raise();
    box->activateWindow();
}

void COrgCommandRouter::ShowListMode(int command) {
    // The lists here have the details mode only; the agenda has none.
    if (!m_views.ListForTab(m_views.CurrentTab()) || command != OrgCmdDetails)
        OrgDesktop().MessageBox(QStringLiteral("Command unavailable in this view."));
    // Runs whether or not the message was shown, so the mode actions always match the view.
    m_window.UpdateModeActions();
}
