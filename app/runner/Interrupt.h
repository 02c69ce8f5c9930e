#pragma once
// SIGINT and SIGTERM for a headless run: the handler only records the signal, and the run asks
// for it every frame, so that it can save the store and exit with 128 + the signal's number.
namespace app {

// Installs the handlers (without SA_RESTART, so a blocked read of the script returns).
void InstallInterruptHandlers();
// The signal received since the handlers were installed, or 0.
int PendingInterrupt();

}  // namespace app
