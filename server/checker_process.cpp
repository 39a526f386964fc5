#include "server/checker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "hop/platform/input/input_replay.h"
#include "server/check_sandbox.h"
#include "server/run_check.h"
#include "server/verifier.h"

namespace hop::server {
namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    uint64_t id;
    Clock::time_point deadline;
    bool timedOut = false;
};

bool Send(int fd, const CheckerReport& r) {
    return send(fd, &r, sizeof r, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof r);
}

// One order and its two descriptors; false when the socket closed or the message is not one.
bool Receive(int fd, CheckOrder& order, int (&fds)[2]) {
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    iovec io{&order, sizeof order};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = recvmsg(fd, &m, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    fds[0] = fds[1] = -1;
    int got = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            got = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            std::memcpy(fds, CMSG_DATA(c),
                        sizeof(int) * static_cast<std::size_t>(std::min(got, 2)));
        }
    if (n != static_cast<ssize_t>(sizeof order) || got != 2 || (m.msg_flags & MSG_CTRUNC)) {
        for (int f : fds)
            if (f >= 0) close(f);
        fds[0] = fds[1] = -1;
    }
    return true;
}

// A check of nothing, so that the libraries, scenes and assets every check reads are loaded
// before the first fork.
void WarmUp() {
    Replay replay;
    replay.endFrame = 2;
    CheckRun({}, FormatReplay(replay), 2);
}

// The children still running, by pid, and the control socket while the server holds it.
struct Checks {
    int control = 0;
    bool open = true;
    std::map<pid_t, Child> running;
};

// Kills the children whose time is up; the milliseconds until the next one's is (-1: none).
int KillLateOnes(Checks& checks) {
    int timeout = -1;
    const auto now = Clock::now();
    for (auto& [pid, c] : checks.running) {
        if (c.deadline <= now && !c.timedOut) {
            kill(pid, SIGKILL);
            c.timedOut = true;
        }
        if (!c.timedOut) {
            const int ms = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count() +
                1);
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
    }
    return timeout;
}

// Reaps the children that ended and reports each with the CPU it used.
void ReapEnded(Checks& checks, int children) {
    signalfd_siginfo info;
    while (read(children, &info, sizeof info) > 0) {
    }
    int status = 0;
    rusage usage{};
    pid_t pid;
    while ((pid = wait4(-1, &status, WNOHANG, &usage)) > 0) {
        auto it = checks.running.find(pid);
        if (it == checks.running.end()) continue;
        CheckerReport r;
        r.id = it->second.id;
        r.status = status;
        r.timedOut = it->second.timedOut;
        r.pid = pid;
        r.cpuMicros = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000ll +
                      usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        checks.running.erase(it);
        if (checks.open) Send(checks.control, r);
    }
}

// Forks the child of one order: it enters the sandbox and checks the run on its descriptors.
void Start(Checks& checks, const CheckOrder& order, const int (&fds)[2], int devNull,
           const SandboxLimits& limits, pid_t self) {
    CheckerReport r;
    r.id = order.id;
    r.kind = CheckerReport::kNotStarted;
    if (fds[0] < 0) {
        Send(checks.control, r);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[0], 0);
        dup2(fds[1], 1);
        dup2(devNull, 2);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        SandboxLimits mine = limits;
        mine.cpuSeconds = std::max(1, static_cast<int>(order.cpuSeconds));
        std::string why;
        if (!EnterCheckSandbox(mine, self, &why)) _exit(70);
        // Straight out: no exit handlers of a process image the child shares with its parent.
        _exit(CheckRunMain());
    }
    close(fds[0]);
    close(fds[1]);
    if (pid < 0) {
        Send(checks.control, r);
        return;
    }
    checks.running[pid] = {order.id, Clock::now() + std::chrono::seconds(order.wallSeconds)};
}

}  // namespace

int CheckerMain(int argc, char** argv) {
    std::string user = "nobody";
    SandboxLimits limits;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    limits.addressSpaceMiB = 0;  // the sanitizers reserve terabytes of address space
#endif
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--checker-user") user = argv[i + 1];
        if (flag == "--address-space" && limits.addressSpaceMiB > 0)
            limits.addressSpaceMiB = std::atol(argv[i + 1]);
    }
    Checks checks;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) return 1;
    syscall(SYS_close_range, 3u, ~0u, 0u);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const IsolationReport isolation = IsolateChecker(user);
    if (!isolation.problem.empty()) {
        std::fprintf(stderr, "hopball-server: checker: %s\n", isolation.problem.c_str());
        return 1;
    }
    WarmUp();
    CheckerReport hello;
    hello.kind = CheckerReport::kHello;
    hello.ownNetwork = isolation.ownNetwork;
    hello.droppedRoot = isolation.droppedRoot;
    hello.pid = getpid();
    if (!Send(checks.control, hello)) return 1;

    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, nullptr);
    const int children = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    const pid_t self = getpid();
    while (checks.open || !checks.running.empty()) {
        const int timeout = KillLateOnes(checks);
        pollfd p[2] = {{children, POLLIN, 0}, {checks.open ? checks.control : -1, POLLIN, 0}};
        if (poll(p, 2, timeout) < 0 && errno != EINTR) break;
        if (p[0].revents & POLLIN) ReapEnded(checks, children);
        if (!checks.open || !(p[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        CheckOrder order;
        int fds[2];
        if (Receive(checks.control, order, fds)) {
            Start(checks, order, fds, devNull, limits, self);
            continue;
        }
        // The server is gone: so are its checks.
        checks.open = false;
        for (auto& [pid, c] : checks.running) kill(pid, SIGKILL);
    }
    return 0;
}

}  // namespace hop::server
