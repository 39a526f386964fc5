#pragma once
/// \file
/// SIGINT and SIGTERM as a request to stop: the run loops finish the frame, write what they owe
/// (summary, screenshot, the player's files) and return, instead of the process dying mid-frame.
namespace hop {

/// Installs the handlers (once; later calls do nothing).
void InstallStopSignals();
/// The signal that asked to stop, or 0.
int StopSignal();
/// Asks to stop as `signal` would (the window does on losing its display: SIGHUP).
void RequestStop(int signal);

}  // namespace hop
