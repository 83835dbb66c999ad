#pragma once
// The trace log: short texts about what the program does and what went wrong inside it.

#include <QString>
#include <functional>

void OrgTrace(const QString& text);

// Receives every trace line as well as the log (tests watch the log through this).
void OrgSetTraceListener(std::function<void(const QString&)> listener);
