#pragma once
// The checker parent: started once by the server (`hopball-server --checker`) and initialised
// once (the engine's libraries loaded and one throwaway check run, so that what every check
// reads is in memory), it forks a fresh child for each check: no process start-up per check, and
// a crafted replay never shares a process with another player's check. Each child enters the
// sandbox (check_sandbox.h), reads the run on its stdin and writes its check on its stdout (the
// `--check-run` protocol of verifier.h); the parent reaps it, kills it when its time is up, and
// reports how it ended.
//
// The control socket (SOCK_SEQPACKET, descriptor 0 of the parent) carries from the server one
// CheckOrder per check with two descriptors attached (the child's stdin and stdout), and back one
// CheckerReport per order (kind kEnded or kNotStarted), after a first kHello. The parent stops
// when the socket closes (or the server dies), killing the children it still has.
#include <cstdint>

namespace hop::server {

struct CheckOrder {
    uint64_t id = 0;
    int32_t cpuSeconds = 120;   // the child's CPU limit
    int32_t wallSeconds = 120;  // killed after this long
};

struct CheckerReport {
    enum Kind : int32_t { kHello = 0, kEnded = 1, kNotStarted = 2 };
    uint64_t id = 0;
    int32_t kind = kEnded;
    int32_t status = 0;  // the child's wait status
    int32_t timedOut = 0;
    int32_t ownNetwork = 0;   // kHello: the checks run in a network namespace of their own
    int32_t droppedRoot = 0;  // kHello: started as root, the checks run as an unprivileged user
    int32_t pid = 0;
    int64_t cpuMicros = 0;  // CPU the child used
};

// The parent's main: `--checker [--checker-user NAME] [--address-space MIB]`.
int CheckerMain(int argc, char** argv);

}  // namespace hop::server
