#pragma once
// Where the command-line tool gets a password. Never from its arguments (they show in the process
// list and in shell history): one line of standard input with --password-stdin, otherwise a prompt
// without echo when standard input is a terminal, otherwise nowhere, and the caller says why.

#include "platform/console_desktop.h"

#include <QString>
#include <QStringList>
#include <optional>

class COrgCliPasswordSource {
public:
    explicit COrgCliPasswordSource(bool fromStdin) : m_fromStdin(fromStdin) {}

    // The password, read when first asked for: the line from standard input, or what the user
    // types at the prompt (typed twice when confirm is set). Nullopt, with Error(), when there
    // is none to be had.
    std::optional<QString> Get(const QString& prompt, bool confirm = false);
    // Why the last Get gave nothing; empty when it has not failed.
    const QString& Error() const { return m_error; }

private:
    bool m_fromStdin;
    std::optional<QString> m_stdinLine;
    bool m_stdinRead = false;
    QString m_error;
};

// The user-interface service of the tool: the loader's messages are collected for the caller to
// print, and its password prompt is answered from the password source, so a password is asked
// for only when the file really is encrypted.
class COrgCliDesktop : public COrgConsoleDesktop {
public:
    explicit COrgCliDesktop(COrgCliPasswordSource& passwords);

    std::optional<QString> PromptPassword(EOrgPasswordMode mode) override;

    bool PasswordAsked() const { return m_asked; }

private:
    COrgCliPasswordSource& m_passwords;
    bool m_asked = false;
};
