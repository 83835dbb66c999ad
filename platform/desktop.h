#pragma once
// The one door between the core and the desktop: asking and telling the user, handing files and
// links to the desktop's handlers, the clipboard, and the main window with its place and hooks.
// The desktop program installs its Qt implementation at start-up and its main window attaches to
// it; tests install a scripted fake. Until then a quiet console stand-in answers.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class EOrgMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class EOrgMsgIcon { None, Information, Warning, Error, Question };

// Answers of a message box; the values are the classic dialog result codes the program's logic uses.
enum EOrgMsgResult {
    OrgIdOk = 1,
    OrgIdCancel = 2,
    OrgIdAbort = 3,
    OrgIdRetry = 4,
    OrgIdIgnore = 5,
    OrgIdYes = 6,
    OrgIdNo = 7
};

enum class EOrgPasswordMode { Enter, NewPassword };

// One entry of a pop-up menu: a choice, or a submenu when it has entries of its own, or a
// separator when it has neither text nor entries. The choices are numbered through the whole
// menu in order, submenus included, from 0; separators take no number.
struct SOrgMenuChoice {
    QString text;
    QList<SOrgMenuChoice> submenu;
    bool IsSeparator() const { return text.isEmpty() && submenu.isEmpty(); }
};

// What the core asks of the main window: where the user is and what is selected, and the
// windows it opens. Refreshing is not asked for here: the core publishes what it changed
// (store/change_notice.h) and the main window follows.
class COrgMainWindow {
public:
    virtual ~COrgMainWindow() = default;

    // Path of the folder selected in the tree ("\\" for the root).
    virtual QString CurrentFolderPath() const = 0;
    // Item type shown by the current list (0 for the any-item list).
    virtual int CurrentListType() const = 0;
    // GUIDs of the selected items of the current list, in list order.
    virtual QStringList CurrentSelection() const = 0;
    // GUID of the item the lists show as current, empty when none.
    virtual QString CurrentItemGuid() const = 0;
    // The set of open views (panes), as the main window stores it.
    virtual qint64 VisibleViews() const = 0;
    virtual void OpenItemEditor(const QString& guid) = 0;
    virtual void ShowItemProperties(const QString& guid) = 0;
    // Selects a folder in the tree (after a rename or move).
    virtual void GoToFolder(const QString& path) = 0;
    virtual void LocateItem(const QString& guid) = 0;
    // Returns to the folder, item and views stored in the database's recent-place variables.
    virtual void RestoreRecentPlace() = 0;
    virtual void SetStatusLine(const QString& text) = 0;
    virtual void SetAdvisorText(const QString& text) = 0;
};

class COrgDesktop {
public:
    virtual ~COrgDesktop() = default;

    // A modal message box. Returns one of EOrgMsgResult.
    virtual int MessageBox(const QString& text, const QString& caption = QString(),
                           EOrgMsgButtons buttons = EOrgMsgButtons::Ok,
                           EOrgMsgIcon icon = EOrgMsgIcon::None) = 0;
    // A message box with buttons of its own; returns the index of the chosen button, -1 when closed.
    virtual int AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                          int defaultButton = 0) = 0;
    // One line of text; nullopt when cancelled.
    virtual std::optional<QString> PromptText(const QString& prompt, const QString& caption,
                                              const QString& initial = QString()) = 0;
    // The password dialog in either mode; nullopt when cancelled.
    virtual std::optional<QString> PromptPassword(EOrgPasswordMode mode) = 0;
    // File choosers. Filters come in the program's "Name|*.ext||" form.
    virtual std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter,
                                                  const QString& startPath = QString()) = 0;
    virtual std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                                  const QString& startPath = QString()) = 0;
    virtual std::optional<QString> ChooseFolder(const QString& title,
                                                const QString& startPath = QString()) = 0;
    // A pop-up menu at the mouse pointer; the number of the chosen entry, -1 when cancelled.
    virtual int ChooseFromMenu(const QList<SOrgMenuChoice>& menu) = 0;

    virtual void Beep() = 0;
    virtual void StatusTip(const QString& text) = 0;

    // Hands a file path, web address, mailto: or callto: link to the desktop.
    virtual bool OpenUrl(const QString& target) = 0;
    // Shows a file selected in the file manager (or opens its folder).
    virtual bool ShowInFileManager(const QString& path) = 0;

    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;

    // The main window, or null while there is none (start-up, the command-line tool).
    COrgMainWindow* MainWindow() const;
};

// The installed desktop; a quiet console stand-in until something else is installed.
COrgDesktop& OrgDesktop();
// Installs a desktop (not owned; pass nullptr to return to the console stand-in).
void OrgSetDesktop(COrgDesktop* desktop);
// The main window attaches itself while it exists (null detaches). It stays attached whichever
// desktop answers the dialogs, so a test's scripted answers work with the real window.
void OrgSetMainWindow(COrgMainWindow* window);
// Short for OrgDesktop().MainWindow().
inline COrgMainWindow* OrgMainWindow() {
    return OrgDesktop().MainWindow();
}

// Installs a desktop for the lifetime of the guard (tests, command-line tools).
class COrgDesktopGuard {
public:
    explicit COrgDesktopGuard(COrgDesktop* service);
    ~COrgDesktopGuard();
    COrgDesktopGuard(const COrgDesktopGuard&) = delete;
    COrgDesktopGuard& operator=(const COrgDesktopGuard&) = delete;

private:
    COrgDesktop* m_previous;
};
