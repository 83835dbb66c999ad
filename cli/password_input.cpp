#include "cli/password_input.h"

#include "store/file_crypt.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal settings to put back if a signal ends the program while echo is off: a shell
// left without echo looks broken to the user.
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_echoOff = 0;
constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreTerminalAndDie(int signal) {
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line from a file descriptor without the line end; nullopt at end of input before any byte.
std::optional<std::string> ReadLine(int fd) {
    std::string line;
    bool any = false;
    char c;
    for (;;) {
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        line.push_back(c);
    }
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Asks on standard error and reads the answer from the terminal with echo off.
std::optional<QString> AskTerminal(const QString& prompt) {
    struct termios quiet;
    if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
        return std::nullopt;
    struct sigaction restore = {};
    restore.sa_handler = RestoreTerminalAndDie;
    struct sigaction previous[std::size(kRestoreSignals)];
    for (size_t i = 0; i < std::size(kRestoreSignals); ++i)
        sigaction(kRestoreSignals[i], &restore, &previous[i]);
    quiet = g_savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    g_echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // Asked only once echo is off: whatever is typed after the prompt appears stays unseen.
    std::fprintf(stderr, "%s ", prompt.toLocal8Bit().constData());
    std::fflush(stderr);
    const std::optional<std::string> line = ReadLine(STDIN_FILENO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    g_echoOff = 0;
    for (size_t i = 0; i < std::size(kRestoreSignals); ++i)
        sigaction(kRestoreSignals[i], &previous[i], nullptr);
    if (!line)
        return std::nullopt;
    return QString::fromLocal8Bit(line->data(), qsizetype(line->size()));
}

} // namespace

std::optional<QString> COrgCliPasswordSource::Get(const QString& prompt, bool confirm) {
    m_error.clear();
    if (m_fromStdin) {
        if (!m_stdinRead) {
            m_stdinRead = true;
            if (const std::optional<std::string> line = ReadLine(STDIN_FILENO))
                m_stdinLine = QString::fromLocal8Bit(line->data(), qsizetype(line->size()));
        }
        if (!m_stdinLine)
            m_error = QStringLiteral("--password-stdin was given, but standard input holds no password line");
        return m_stdinLine;
    }
    if (!isatty(STDIN_FILENO)) {
        m_error = QStringLiteral("a password is needed: give it as one line on standard input with "
                                 "--password-stdin (it is never taken from the command line)");
        return std::nullopt;
    }
    const std::optional<QString> first = AskTerminal(prompt);
    if (!first) {
        m_error = QStringLiteral("no password entered");
        return std::nullopt;
    }
    if (confirm) {
        const std::optional<QString> second = AskTerminal(QString::fromLatin1(kOrgPasswordConfirmLabel));
        if (!second || *second != *first) {
            m_error = QString::fromLatin1(kOrgPasswordMismatchText);
            return std::nullopt;
        }
    }
    return first;
}

COrgCliDesktop::COrgCliDesktop(COrgCliPasswordSource& passwords) : m_passwords(passwords) {
    // The caller prints what the loader said, once, next to its own verdict.
    SetEcho(false);
}

std::optional<QString> COrgCliDesktop::PromptPassword(EOrgPasswordMode mode) {
    m_asked = true;
    if (mode == EOrgPasswordMode::NewPassword)
        return m_passwords.Get(QString::fromLatin1(kOrgPasswordNewPrompt), true);
    return m_passwords.Get(QString::fromLatin1(kOrgPasswordEnterPrompt));
}
