#pragma once
// The walls around a run's check. A submitted replay is outside input driving the whole game
// engine, so the process that replays it is treated as hostile:
//   - the checker parent (checker_process.h) gives up what it can before it forks any check: it
//     runs in a network namespace of its own (no interface but a down loopback) when the system
//     allows one, and as an unprivileged user when started as root;
//   - each check's child then dies with its parent (PR_SET_PDEATHSIG), keeps no descriptor but
//     its pipes (and /dev/null for its errors), runs under resource limits (address space, CPU
//     time, processes, file size, descriptors), takes no new privileges, and enters a seccomp
//     allowlist: no program can be started (execve), no process made (fork; threads are
//     allowed), no socket opened, and files opened for reading only. Other calls outside the
//     list fail with EPERM; the forbidden ones kill the child.
#include <string>

namespace hop::server {

struct SandboxLimits {
    int cpuSeconds = 120;         // CPU time of one check
    long addressSpaceMiB = 1024;  // 0: no limit (sanitizer builds reserve terabytes)
    int descriptors = 32;         // open files, the pipes included
};

// What the checker parent could give up, for the server's start line and /healthz.
struct IsolationReport {
    bool ownNetwork = false;   // in a network namespace of its own
    bool droppedRoot = false;  // started as root, runs as `user`
    std::string problem;       // "" or why an isolation that was asked for failed
};

// In the checker parent, once, before any check: a network namespace of its own (as root, or
// through a user namespace where unprivileged ones are allowed), then, as root, the switch to
// `user` (its groups dropped). `problem` is set when running as root and the switch failed; the
// parent must then stop.
IsolationReport IsolateChecker(const std::string& user);

// In a check's child right after fork, its pipes at 0 and 1 and /dev/null at 2: closes every
// other descriptor and applies the limits and the seccomp filter. `parent` is the checker
// parent's pid (a child whose parent is already gone stops). False, with `error` set, when a wall
// could not be raised: the check must not run then.
bool EnterCheckSandbox(const SandboxLimits& limits, int parent, std::string* error);

}  // namespace hop::server
