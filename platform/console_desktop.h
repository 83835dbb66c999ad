#pragma once
// A user-interface service for programs without windows: messages go to standard error,
// questions get their cautious answer (Cancel, No), nothing is opened.

#include "platform/desktop.h"

class COrgConsoleDesktop : public COrgDesktop {
public:
    int MessageBox(const QString& text, const QString& caption, EOrgMsgButtons buttons,
                   EOrgMsgIcon icon) override;
    int AskChoice(const QString& text, const QString& caption, const QStringList& buttons,
                  int defaultButton) override;
    std::optional<QString> PromptText(const QString& prompt, const QString& caption,
                                      const QString& initial) override;
    std::optional<QString> PromptPassword(EOrgPasswordMode mode) override;
    std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter,
                                          const QString& startPath) override;
    std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                          const QString& startPath) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& startPath) override;
    int ChooseFromMenu(const QList<SOrgMenuChoice>& menu) override;
    void Beep() override;
    void StatusTip(const QString& text) override;
    bool OpenUrl(const QString& target) override;
    bool ShowInFileManager(const QString& path) override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;

    // A password to answer PromptPassword with (the command-line tool reads it before loading).
    void SetPassword(std::optional<QString> password) { m_password = std::move(password); }
    // When false, messages are not printed (a caller that reports on its own).
    void SetEcho(bool echo) { m_echo = echo; }
    const QStringList& Messages() const { return m_messages; }

private:
    std::optional<QString> m_password;
    QStringList m_messages;
    QString m_clipboard;
    bool m_echo = true;
};
