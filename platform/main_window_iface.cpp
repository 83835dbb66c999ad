/*
 * An atomic pointer lets any thread read or replace the installed window without a lock.
 */
#include "platform/main_window_iface.h"

#include <atomic>

namespace {
std::atomic<COrgMainWindowIface*> g_window{nullptr};
}

COrgMainWindowIface* OrgMainWindow() {
    return g_window.load();
}

void OrgSetMainWindow(COrgMainWindowIface* window) {
    g_window.store(window);
}
