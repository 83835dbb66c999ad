/*
 * Sends each trace line to an optional listener and, when the DIVAVEVIV_TRACE_STDERR environment
 * variable is set, to standard error; one mutex serializes both.
 */
#include "app/trace.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_lock;
std::function<void(const QString&)> g_listener;
} // namespace

void OrgTrace(const QString& text) {
    std::lock_guard guard(g_lock);
    if (g_listener)
        g_listener(text);
    if (qEnvironmentVariableIsSet("DIVAVEVIV_TRACE_STDERR"))
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void OrgSetTraceListener(std::function<void(const QString&)> listener) {
    std::lock_guard guard(g_lock);
    g_listener = std::move(listener);
}
