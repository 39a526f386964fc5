#pragma once
// The server's side of the checker parent (checker_process.h): starts it (again, when it has
// died), hands it one check at a time per calling thread, and matches its reports to the checks.
// Thread-safe: every worker thread of the verifier calls Run at once.
//
// The parent starts with an environment of its own (only the asset and font locations of the
// server's, never its secrets) and no descriptor but its control socket.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "server/checker_process.h"

namespace hop::server {

/// Writes all of `data` to `fd`, going on after interrupted writes; false when the other end
/// closed (or the write failed).
bool WriteAll(int fd, const std::string& data);

struct CheckerLinkOptions {
    std::string executable;       // the server's own program, run as `--checker`
    std::string user = "nobody";  // who the checks run as when the server starts as root
    long addressSpaceMiB = 1024;
};

class CheckerLink {
  public:
    explicit CheckerLink(CheckerLinkOptions o);
    ~CheckerLink();
    CheckerLink(const CheckerLink&) = delete;
    CheckerLink& operator=(const CheckerLink&) = delete;

    struct Outcome {
        bool started = false;  // a child ran; `report` tells how it ended
        std::string answer;    // what it wrote on its stdout
        CheckerReport report;
    };
    // One check in a fresh child: `input` on its stdin; killed after `timeoutSeconds`.
    Outcome Run(const std::string& input, int timeoutSeconds);
    // Starts the parent unless it runs; true when it runs.
    bool Start();
    bool alive() const;
    // The parent's first report (what isolation it has); kind kHello once it has started.
    CheckerReport hello() const;
    int parentPid() const;

  private:
    void Read(int fd, pid_t pid);

    CheckerLinkOptions o_;
    std::mutex startMutex_;  // one start at a time
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int fd_ = -1;
    pid_t pid_ = -1;
    bool alive_ = false;
    CheckerReport hello_;
    std::thread reader_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::pair<bool, CheckerReport>> reports_;  // id: (arrived, report)
};

}  // namespace hop::server
