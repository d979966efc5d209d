#pragma once
// How the process answers signals: SIGINT, SIGTERM and SIGHUP ask the run to stop at the end of
// its frame (so the temporary data folder is removed and the report printed); SIGXFSZ is ignored,
// so a write past the file-size limit fails and is logged instead of killing the game.

/// Installs the handlers. Call before SDL starts, which is told to leave the signals alone.
void installStopSignals();

/// The signal that asked the run to stop, or 0.
int stopSignal();

/// "SIGTERM" and so on.
const char* signalName(int signal);
