/*
 * Holds the installed service in an atomic pointer and falls back to a static console service
 * while the pointer is null. Each guard restores the pointer it found, so nested guards must end
 * innermost first.
 */
#include "platform/ui_service.h"

#include "platform/console_ui_service.h"

#include <atomic>

namespace {
std::atomic<COrgUiService*> g_service{nullptr};

COrgUiService& ConsoleService() {
    static COrgConsoleUiService console;
    return console;
}
} // namespace

COrgUiService& OrgUi() {
    COrgUiService* service = g_service.load();
    return service ? *service : ConsoleService();
}

void OrgSetUiService(COrgUiService* service) {
    g_service.store(service);
}

COrgUiServiceGuard::COrgUiServiceGuard(COrgUiService* service) : m_previous(g_service.load()) {
    OrgSetUiService(service);
}

COrgUiServiceGuard::~COrgUiServiceGuard() {
    OrgSetUiService(m_previous);
}
