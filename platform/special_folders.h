#pragma once
// The user's special folders and the program's own folder. Tests point them into a temporary
// folder; the program takes them from the desktop's (XDG) conventions.

#include <QString>

enum class EOrgSpecialFolder {
    Documents, // the user's documents folder
    AppData,   // per-user configuration (~/.config)
    Autostart, // programs started at log-on (~/.config/autostart)
    State,     // per-user state that is not configuration: logs ($XDG_STATE_HOME, ~/.local/state)
};

// The folder, or the empty text when it cannot be had.
QString OrgSpecialFolderPath(EOrgSpecialFolder which);
// Full path of the running executable.
QString OrgExecutablePath();

// Overrides for tests; an empty path clears an override.
void OrgSetSpecialFolderForTests(EOrgSpecialFolder which, const QString& path);
void OrgSetExecutablePathForTests(const QString& path);
