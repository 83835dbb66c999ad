#pragma once
// The one door through which the core asks or tells the user, or hands something to the desktop.
// The desktop program installs its Qt implementation at start-up; tests install a scripted fake.

#include <QByteArray>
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

class COrgUiService {
public:
    virtual ~COrgUiService() = default;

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

    virtual void Beep() = 0;
    virtual void StatusTip(const QString& text) = 0;

    // Hands a file path, web address, mailto: or callto: link to the desktop.
    virtual bool OpenUrl(const QString& target) = 0;
    // Shows a file selected in the file manager (or opens its folder).
    virtual bool ShowInFileManager(const QString& path) = 0;

    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;
};

// The installed service; a quiet console service until something else is installed.
COrgUiService& OrgUi();
// Installs a service (not owned; pass nullptr to return to the console service).
void OrgSetUiService(COrgUiService* service);

// Installs a service for the lifetime of the guard (tests, command-line tools).
class COrgUiServiceGuard {
public:
    explicit COrgUiServiceGuard(COrgUiService* service);
    ~COrgUiServiceGuard();
    COrgUiServiceGuard(const COrgUiServiceGuard&) = delete;
    COrgUiServiceGuard& operator=(const COrgUiServiceGuard&) = delete;

private:
    COrgUiService* m_previous;
};
