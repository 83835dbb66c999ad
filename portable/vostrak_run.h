#pragma once
// One run of vostrak: read the command, confirm with the user, write the marker, report.

#include "vostrak_dialogs.h"

#include <QString>
#include <QStringList>

enum class EVostrakOutcome {
    BadCommand, // usage shown, nothing asked or written
    Declined,   // the user cancelled the conversion
    Written,    // the marker is in place
    Failed,     // the marker could not be written; the user was told
};

// arguments: the parameters after the program name. programFolder: where the marker goes, the
// folder of vostrak's own executable.
EVostrakOutcome VostrakRun(const QStringList& arguments, const QString& programFolder,
                           CVostrakDialogs& dialogs);

// Process exit status: 0 only when the marker was written, so a script can tell.
int VostrakExitCode(EVostrakOutcome outcome);
