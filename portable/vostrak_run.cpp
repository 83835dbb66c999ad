/*
 * Runs vostrak once as a straight sequence: parse the arguments, require the bare portable_on
 * switch, ask for confirmation, write the marker beside the executable, and report through the
 * dialogs. Each step that stops the run returns its own outcome, and VostrakExitCode maps those
 * outcomes to process exit statuses.
 */
#include "vostrak_run.h"

#include "vostrak_command_line.h"
#include "vostrak_marker.h"
#include "vostrak_texts.h"

EVostrakOutcome VostrakRun(const QStringList& arguments, const QString& programFolder,
                           CVostrakDialogs& dialogs) {
    const SVostrakCommandLine commandLine = VostrakParseCommandLine(arguments);
    // Only the bare switch counts: a value after it ("/portable_on now") replaces "TRUE".
    if (commandLine.switches.value(QStringLiteral("portable_on")) != QStringLiteral("TRUE")) {
        dialogs.Tell(VostrakBadCommandText(), EVostrakTone::Info);
        return EVostrakOutcome::BadCommand;
    }
    if (!dialogs.AskOkCancel(VostrakConfirmText()))
        return EVostrakOutcome::Declined;
    // An empty programFolder gives an empty marker path, which VostrakWriteMarker rejects, so that
    // case is reported as Failed.
    if (!VostrakWriteMarker(VostrakMarkerPath(programFolder))) {
        dialogs.Tell(VostrakFailedText(), EVostrakTone::Warning);
        return EVostrakOutcome::Failed;
    }
    dialogs.Tell(VostrakCompletedText(), EVostrakTone::Info);
    return EVostrakOutcome::Written;
}

int VostrakExitCode(EVostrakOutcome outcome) {
    switch (outcome) {
    case EVostrakOutcome::Written:
        return 0;
    case EVostrakOutcome::Failed:
        return 1;
    case EVostrakOutcome::BadCommand:
        return 2;
    case EVostrakOutcome::Declined:
        return 3;
    }
    // Reached only for a value outside the four enumerators, which counts as failure.
    return 1;
}
