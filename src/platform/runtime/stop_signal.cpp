#include "hop/platform/runtime/stop_signal.h"

#include <csignal>

namespace hop {
namespace {
volatile std::sig_atomic_t gStop = 0;
extern "C" void OnStopSignal(int sig) { gStop = sig; }
}  // namespace

void InstallStopSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() { return gStop; }

void RequestStop(int signal) {
    if (gStop == 0) gStop = signal;
}

}  // namespace hop
