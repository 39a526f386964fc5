#pragma once
// Checks submitted runs on a pool of worker threads, each replaying one run at a time in a
// child process of its own, forked and sandboxed by the checker parent (checker_process.h,
// started once as `<executable> --checker`): the game engine keeps process-wide state, and a
// child that crashes or runs too long takes only its run with it. Submissions wait in a queue
// with a cap; when it is full, Submit says so at once.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/checker_link.h"
#include "server/run_check.h"

namespace hop::server {

struct VerifierOptions {
    std::string executable;              // the server's program, which runs the checker parent
    std::string checkerUser = "nobody";  // who the checks run as when the server starts as root
    long addressSpaceMiB = 1024;         // of each check
    int workers = 0;                     // 0: one per core the server may run on
    std::size_t queueCap = 0;            // 0: four per worker
    int64_t maxFrames = 108000;
    int timeoutSeconds = 120;
};

// What the pool has done and holds now (for health and metrics).
struct VerifierStats {
    int workers = 0;
    int busy = 0;            // checks running now
    std::size_t queued = 0;  // checks waiting
    int64_t checks = 0;      // checks ended since the start
    int64_t failed = 0;      // of which the check itself failed (RunCheck::serverFault)
    double wallSeconds = 0;  // time the checks took, summed
    double cpuSeconds = 0;   // CPU the children spent, summed
};

class Verifier {
  public:
    explicit Verifier(VerifierOptions o);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Queues a check; an invalid future when the queue is full.
    std::future<RunCheck> Submit(const RunStart& start, std::string replay);
    int workers() const { return static_cast<int>(threads_.size()); }
    int64_t checksDone() const;
    // Seconds of CPU the children spent checking, summed.
    double childCpuSeconds() const;
    VerifierStats Stats() const;
    // True when a submitted run would be taken (workers running, room in the queue).
    bool Healthy() const;
    // The checker parent's pid (-1 when it is not running) and what isolation it has.
    int checkerPid() const { return link_.parentPid(); }
    CheckerReport checkerHello() const { return link_.hello(); }

  private:
    struct Job {
        RunStart start;
        std::string replay;
        std::promise<RunCheck> done;
    };
    void Work();
    RunCheck RunChild(const Job& job);

    VerifierOptions o_;
    CheckerLink link_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    int64_t checksDone_ = 0, checksFailed_ = 0;
    int busy_ = 0;
    double childCpu_ = 0, wall_ = 0;
    std::vector<std::thread> threads_;
};

// The child's side (in the checker's fork, or run as `--check-run`): reads one run (JSON) on
// stdin, writes its check (JSON) on stdout.
int CheckRunMain();

}  // namespace hop::server
