#pragma once
// Termination requests from outside (the session ending, kill, Ctrl+C in a terminal) end the
// run the way Exit does, so the database is saved and its open mark removed instead of being
// left for the next start to stumble over.

// Routes SIGTERM, SIGINT and SIGHUP to QCoreApplication::quit() on the event loop's thread.
// Call once, after the application object exists.
void OrgQuitOnTerminationSignals();
