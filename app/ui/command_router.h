#pragma once
// Where every command of the main window runs, whichever way it came: a menu, a key of the
// keyboard table, a button, a context menu of a list or of the folder tree, the tray or a global
// hot key. Commands on items go on to the core's dispatcher (app/item_commands.h) with the
// current selection; commands that open a window open it over the main window.

#include <QObject>
#include <QString>
#include <QStringList>

class COrganizerDlg;
class COrgViewHub;
class COrgDateTime;

class COrgCommandRouter : public QObject {
    Q_OBJECT
public:
    COrgCommandRouter(COrganizerDlg& window, COrgViewHub& views);

    // A command of the command table, on the current selection.
    void Run(int command);
    // A command of an item context menu, on the items it was opened for.
    void RunOnItems(int command, const QStringList& guids);
    // A command of the folder tree's menu (or the "New folder" button) on a folder.
    void RunOnFolder(int command, const QString& path);

    // A new item of a type in the current folder, opened at once; a task starts at start when
    // given (else a quarter of an hour from now).
    void NewItem(int type, bool temporary = false, const COrgDateTime* start = nullptr);
    // Makes a subfolder of the selected folder, asking for its name.
    void NewFolder();
    // Deletes the selected folder after asking; the root only beeps.
    void DeleteSelectedFolder();
    // Closes the open database and opens the one at path (a folder or its main file); falls back
    // to the default database when it cannot be opened.
    void OpenDatabaseFile(const QString& path);
    // "Import : Zumbrel document", its source field filled with path when one is given.
    void ImportDocument(const QString& path = QString());

private:
    void OpenDatabase();
    void OpenSmartBox();
    void ShowListMode(int command);

    COrganizerDlg& m_window;
    COrgViewHub& m_views;
};
