/*
 * Runs checks through a separate checker process that is started on demand and reached over a
 * socket pair. Run makes sure the process is up, registers an id, sends the order with two pipe
 * ends attached, feeds the input and collects the answer, then waits for the report of that id.
 * One reader thread per started process receives the reports, files them by id and wakes the
 * waiting callers. The link's changing state is shared under mutex_, while startMutex_ is taken
 * before it and held for a whole start.
 */
#include "server/checker_link.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hop::server {
namespace {

using Clock = std::chrono::steady_clock;

// Attaches both descriptors as SCM_RIGHTS data, which gives the receiver its own duplicates, so
// the caller still has to close `in` and `out`. Their order matters: the receiver uses the first
// as the child's stdin and the second as its stdout.
bool SendOrder(int fd, const CheckOrder& order, int in, int out) {
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    CheckOrder copy = order;
    iovec io{&copy, sizeof copy};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {in, out};
    std::memcpy(CMSG_DATA(c), fds, sizeof fds);
    ssize_t n;
    do {
        // With MSG_NOSIGNAL a checker process that has gone shows up as a failed send instead of a
        // SIGPIPE that could end the server.
        n = sendmsg(fd, &m, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof copy);
}

}  // namespace

bool WriteAll(int fd, const std::string& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

CheckerLink::CheckerLink(CheckerLinkOptions o) : o_(std::move(o)) {}

CheckerLink::~CheckerLink() {
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = fd_;
    }
    // The parent sees the socket close, kills its children and ends; the reader then reaps it.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
    // Closed only after the join, because the reader may still be receiving on this descriptor
    // until then.
    if (fd_ >= 0) close(fd_);
}

bool CheckerLink::alive() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

CheckerReport CheckerLink::hello() const {
    std::lock_guard lock(mutex_);
    return hello_;
}

int CheckerLink::parentPid() const {
    std::lock_guard lock(mutex_);
    return alive_ ? pid_ : -1;
}

bool CheckerLink::Start() {
    std::lock_guard starting(startMutex_);
    std::unique_lock lock(mutex_);
    if (alive_) return true;
    // A checker process that died leaves its finished thread joinable, and assigning a new thread
    // over a joinable one would terminate the program.
    if (reader_.joinable()) {
        lock.unlock();
        reader_.join();
        lock.lock();
        if (alive_) return true;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    int sv[2];
    // SOCK_SEQPACKET keeps message boundaries, so one receive yields one whole report and needs no
    // framing.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return false;
    // Only where the assets and the font are: nothing else of the server's environment.
    std::vector<std::string> env;
    for (const char* name : {"HOPBALL_ASSETS", "HOPBALL_FONT"})
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {o_.executable,     "--checker",
                                     "--checker-user",  o_.user,
                                     "--address-space", std::to_string(o_.addressSpaceMiB)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The signal mask survives an exec, so an empty one is set to keep the calling thread's
    // blocked signals out of the new process.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, o_.executable.c_str(), &fa, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    // The server must not keep this end: while it is open here, the reader would not see the
    // socket close when the checker process dies.
    close(sv[1]);
    if (rc != 0) {
        close(sv[0]);
        return false;
    }
    fd_ = sv[0];
    pid_ = pid;
    alive_ = true;
    hello_ = {};
    reader_ = std::thread([this, fd = sv[0], pid] { Read(fd, pid); });
    // Ready once it has initialised and said so (or died trying).
    changed_.wait_for(lock, std::chrono::seconds(60),
                      [this] { return !alive_ || hello_.kind == CheckerReport::kHello; });
    // The wait above releases mutex_, which lets the reader store the hello or clear alive_ in the
    // meantime.
    return alive_ && hello_.kind == CheckerReport::kHello;
}

void CheckerLink::Read(int fd, pid_t pid) {
    for (;;) {
        CheckerReport r;
        const ssize_t n = recv(fd, &r, sizeof r, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof r)) break;
        std::lock_guard lock(mutex_);
        // A report whose id is no longer in the map belongs to a Run that stopped waiting, and is
        // dropped.
        if (r.kind == CheckerReport::kHello)
            hello_ = r;
        else if (auto it = reports_.find(r.id); it != reports_.end())
            it->second = {true, r};
        changed_.notify_all();
    }
    int status = 0;
    // The loop can also end while the process still runs, so it is killed first or waitpid could
    // block. It has not been reaped yet, so the pid cannot have passed to another process.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    alive_ = false;
    // The checks it had end as not started.
    for (auto& [id, r] : reports_)
        if (!r.first) r = {true, CheckerReport{id, CheckerReport::kNotStarted}};
    changed_.notify_all();
}

CheckerLink::Outcome CheckerLink::Run(const std::string& input, int timeoutSeconds) {
    Outcome out;
    if (!Start()) return out;
    int in[2], answer[2];
    if (pipe2(in, O_CLOEXEC) != 0) return out;
    if (pipe2(answer, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return out;
    }
    uint64_t id;
    int fd;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // Registered before the order goes out, since a quick report for an unknown id would be
        // thrown away.
        reports_[id] = {false, {}};
        fd = fd_;
    }
    const bool sent = SendOrder(fd, {id, timeoutSeconds, timeoutSeconds}, in[0], answer[1]);
    // The child's ends are closed here whether or not the send worked. A kept answer[1] would hold
    // back the end of file that finishes the read loop below.
    close(in[0]);
    close(answer[1]);
    if (sent) {
        WriteAll(in[1], input);
        close(in[1]);
        // The answer, until the child ends (its end of the pipe closes with it).
        const auto backstop = Clock::now() + std::chrono::seconds(timeoutSeconds + 10);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(backstop - Clock::now());
            if (left.count() <= 0) break;
            pollfd p{answer[0], POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
            // A hang-up without data also counts as ready; the read then returns 0 and ends the
            // loop.
            if (ready <= 0) continue;
            char buf[4096];
            const ssize_t n = read(answer[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.answer.append(buf, static_cast<std::size_t>(n));
            // Bounds what a child can make the server hold: the answer stops at 1 MiB plus at most
            // one 4096-byte buffer.
            if (out.answer.size() > (1u << 20)) break;
        }
    } else {
        close(in[1]);
    }
    close(answer[0]);
    std::unique_lock lock(mutex_);
    if (sent)
        changed_.wait_for(lock, std::chrono::seconds(timeoutSeconds + 10),
                          [&] { return reports_[id].first; });
    const auto [arrived, report] = reports_[id];
    reports_.erase(id);
    // A default report already has kind kEnded, so the kind alone proves nothing; `arrived`
    // separates a real report from the placeholder left by a failed send or a timed-out wait.
    out.started = arrived && report.kind == CheckerReport::kEnded;
    out.report = report;
    return out;
}

}  // namespace hop::server
