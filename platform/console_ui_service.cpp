/*
 * Answers user-interface requests for a program without windows, with the same logic as
 * COrgConsoleDesktop. A message box is recorded in m_messages, printed to standard error as
 * "caption: text" while m_echo is set, and answered with the cancelling result for its buttons.
 * Prompts and choosers return nullopt, links fail, PromptPassword returns the stored m_password,
 * and the clipboard is a string kept in the object.
 */
#include "platform/console_ui_service.h"

#include <cstdio>

int COrgConsoleUiService::MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                                     EOrgMsgIcon) {
    // Recorded whether or not the text is printed.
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

int COrgConsoleUiService::AskChoice(const QString& text, const QString& caption, const QStringList&, int) {
    // The question goes through MessageBox, so it is recorded and printed; the answer is -1, as if
    // closed.
    MessageBox(text, caption, EOrgMsgButtons::Ok, EOrgMsgIcon::Question);
    return -1;
}

std::optional<QString> COrgConsoleUiService::PromptText(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleUiService::PromptPassword(EOrgPasswordMode) {
    return m_password;
}

std::optional<QString> COrgConsoleUiService::ChooseOpenFile(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleUiService::ChooseSaveFile(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> COrgConsoleUiService::ChooseFolder(const QString&, const QString&) {
    return std::nullopt;
}

void COrgConsoleUiService::Beep() {}

void COrgConsoleUiService::StatusTip(const QString&) {}

bool COrgConsoleUiService::OpenUrl(const QString&) {
    return false;
}

bool COrgConsoleUiService::ShowInFileManager(const QString&) {
    return false;
}

QString COrgConsoleUiService::ClipboardText() {
    return m_clipboard;
}

void COrgConsoleUiService::SetClipboardText(const QString& text) {
    m_clipboard = text;
}
