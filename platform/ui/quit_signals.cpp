/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit() through a socket pair.
 * The handler writes a byte to one end, and a QSocketNotifier on the other end wakes the event
 * loop, which drains the byte and quits. A second call returns at once because the pair already
 * exists.
 */
#include "platform/ui/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A signal handler may do almost nothing; it writes one byte that the event loop then reads.
int g_signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[0], &byte, 1);
}
} // namespace

void OrgQuitOnTerminationSignals() {
    if (g_signalPipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    for (int fd : g_signalPipe)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    // The end the handler writes to is non-blocking, so a full buffer drops the byte instead of
    // stalling inside a signal handler.
    fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    auto* notifier =
        new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        [[maybe_unused]] const ssize_t got = read(g_signalPipe[1], buffer, sizeof buffer);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
