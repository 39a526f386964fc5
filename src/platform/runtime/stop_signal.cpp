#include "hop/platform/runtime/stop_signal.h"

#include <signal.h>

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
    // Without SA_RESTART: a blocking call (a read from a helper program) returns EINTR on a stop
    // signal instead of carrying on, so no wait outlasts the request to stop.
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int StopSignal() { return gStop; }

void RequestStop(int signal) {
    if (gStop == 0) gStop = signal;
}

}  // namespace hop
