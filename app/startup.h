#pragma once
// The start-up sequence of the desktop program: locale, options, usage counter, the default
// database folder, moving a database from its old place, the log-on entry on a first run,
// choosing and opening the database, running the main window, writing the options back.

#include <QString>
#include <QStringList>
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
    // A database (folder or main file) named on the command line, opened in place of the last one.
    QString databaseToOpen;
};

// The address the "I was supposed to load" message asks people to write to.
inline const QString kOrgSupportAddress = QStringLiteral("support@divaveviv.example");

EOrgStartupResult OrgRunStartup(const COrgStartupSteps& steps);

// Where the shipped files are looked for and what was found, as "name: place" lines ("(not found)"
// for a file that is missing): written to the trace at start-up and printed by the companion's
// "paths", so a broken installation shows without a window.
QStringList OrgShippedDataLines();
