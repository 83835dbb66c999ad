/*
 * Holds the installed desktop and the main window in two process-wide atomic pointers that are set
 * independently of each other. OrgDesktop falls back to a function-local COrgConsoleDesktop while
 * no desktop is installed.
 */
#include "platform/desktop.h"

#include "platform/console_desktop.h"

#include <atomic>

namespace {
std::atomic<COrgDesktop*> g_service{nullptr};
std::atomic<COrgMainWindow*> g_window{nullptr};

COrgDesktop& ConsoleService() {
    static COrgConsoleDesktop console;
    return console;
}
} // namespace

COrgDesktop& OrgDesktop() {
    COrgDesktop* service = g_service.load();
    return service ? *service : ConsoleService();
}

void OrgSetDesktop(COrgDesktop* service) {
    g_service.store(service);
}

COrgMainWindow* COrgDesktop::MainWindow() const {
    return g_window.load();
}

void OrgSetMainWindow(COrgMainWindow* window) {
    g_window.store(window);
}

// Saves whatever desktop was installed at construction and restores it on destruction, so nested
// guards unwind in reverse order.
COrgDesktopGuard::COrgDesktopGuard(COrgDesktop* service) : m_previous(g_service.load()) {
    OrgSetDesktop(service);
}

COrgDesktopGuard::~COrgDesktopGuard() {
    OrgSetDesktop(m_previous);
}
