#pragma once
// The start-up sequence of the desktop program: locale, options, usage counter, the default
// database folder, moving a database from its old place, the log-on entry on a first run,
// choosing and opening the database, running the main window, writing the options back.

#include <QString>
#include <functional>

enum class EOrgStartupResult {
    Ran,     // the main window ran and closed; the options were written
    Aborted, // a message explained why the program ends; no main window was created
};

struct COrgStartupSteps {
    // Runs the main window until it closes. Required.
    std::function<void()> runMainWindow;
    // Creates the global fonts (the desktop program only).
    std::function<void()> createGlobalFonts;
};

// The address the "I was supposed to load" message asks people to write to.
inline const QString kOrgSupportAddress = QStringLiteral("support@divaveviv.example");

EOrgStartupResult OrgRunStartup(const COrgStartupSteps& steps);
