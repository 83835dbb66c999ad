/*
 * Answers COrgDesktop requests without any window. A message box is recorded in m_messages and,
 * while echo is on, printed to standard error as "caption: text" (or the text alone when there is
 * no caption) in the local 8-bit encoding; each button set then gets its cancelling answer.
 * Prompts and choosers return nullopt, menus and choices -1, and links fail. PromptPassword
 * returns whatever SetPassword stored, and the clipboard is a string held in the object.
 */
#include "platform/console_desktop.h"

#include <cstdio>

int COrgConsoleDesktop::MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                                   EOrgMsgIcon) {
    // Recorded even while echo is off, so Messages() still lists it.
    m_messages << text;
    if (m_echo) {
        const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    switch (buttons) {
    case EOrgMsgButtons::Ok:
        return OrgIdOk;
    case EOrgMsgButtons::OkCancel:
    case EOrgMsgButtons::RetryCancel:
    case EOrgMsgButtons::YesNoCancel:
        return OrgIdCancel;
    case EOrgMsgButtons::YesNo:
        return OrgIdNo;
    case EOrgMsgButtons::AbortRetryIgnore:
        return OrgIdAbort;
    }
    // Reached only by a value outside the enumerators.
    return OrgIdCancel;
}

int COrgConsoleDesktop::AskChoice(const QString& text, const QString& caption, const QStringList&, int) {
    // The question is recorded and printed like a message, and the answer is -1, as if the box had
    // been closed.
    MessageBox(text, caption, EOrgMsgButtons::Ok, EOrgMsgIcon::Question);
    return -1;
}

std::optional<QString> COrgConsoleDesktop::PromptText(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleDesktop::PromptPassword(EOrgPasswordMode) {
    // nullopt unless a password was stored beforehand.
    return m_password;
}

std::optional<QString> COrgConsoleDesktop::ChooseOpenFile(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleDesktop::ChooseSaveFile(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleDesktop::ChooseFolder(const QString&, const QString&) {
    return std::nullopt;
}

int COrgConsoleDesktop::ChooseFromMenu(const QList<SOrgMenuChoice>&) {
    return -1;
}

void COrgConsoleDesktop::Beep() {}

void COrgConsoleDesktop::StatusTip(const QString&) {}

bool COrgConsoleDesktop::OpenUrl(const QString&) {
    return false;
}

bool COrgConsoleDesktop::ShowInFileManager(const QString&) {
    return false;
}

QString COrgConsoleDesktop::ClipboardText() {
    return m_clipboard;
}

void COrgConsoleDesktop::SetClipboardText(const QString& text) {
    m_clipboard = text;
}
