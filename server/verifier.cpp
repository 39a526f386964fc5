/*
 * Runs replay checks on a pool of threads and hands results back through futures. Submit queues a
 * job, a Work thread takes it, RunChild sends it as JSON over link_ and turns the reply into a
 * RunCheck, and Work fulfils the promise. CheckRunMain is the other end: it reads that JSON, calls
 * CheckRun and writes the reply, so the key names on both sides must match. mutex_ guards the
 * queue and counters and is not held while a check runs.
 */
#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

extern char** environ;

namespace hop::server {
namespace {

using json = nlohmann::json;

// The cores this process may run on: a server pinned to some (taskset, a unit's CPUAffinity, a
// container's cpuset) checks as many runs at once as it has cores, not as the machine has.
int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when it cannot tell, and the pool needs a thread.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// link_ is built from o_, so o_ must stay declared before it in the class; link_ is started before
// the threads that use it.
Verifier::Verifier(VerifierOptions o)
    : o_(std::move(o)), link_({o_.executable, o_.checkerUser, o_.addressSpaceMiB}) {
    link_.Start();
    if (o_.workers <= 0) o_.workers = UsableCores();
    if (o_.queueCap == 0) o_.queueCap = static_cast<std::size_t>(o_.workers) * 4;
    for (int i = 0; i < o_.workers; ++i) threads_.emplace_back([this] { Work(); });
}

Verifier::~Verifier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    // The threads are joined and Submit refuses by now, so no lock is needed; waiting callers get
    // an answer in place of a broken promise.
    for (auto& j : queue_) j.done.set_value({false, "the server is stopping", false, 0, 0, true});
}

std::future<RunCheck> Verifier::Submit(const RunStart& start, std::string replay) {
    std::lock_guard lock(mutex_);
    // queue_ holds waiting jobs only: 2 workers and the default cap of 8 allow ten in hand.
    // Callers must test valid() before get().
    if (stopping_ || queue_.size() >= o_.queueCap) return {};
    queue_.push_back({start, std::move(replay), {}});
    auto f = queue_.back().done.get_future();
    wake_.notify_one();
    return f;
}

int64_t Verifier::checksDone() const {
    std::lock_guard lock(mutex_);
    return checksDone_;
}

double Verifier::childCpuSeconds() const {
    std::lock_guard lock(mutex_);
    return childCpu_;
}

bool Verifier::Healthy() const {
    std::lock_guard lock(mutex_);
    return !stopping_ && !threads_.empty() && queue_.size() < o_.queueCap && link_.alive();
}

VerifierStats Verifier::Stats() const {
    std::lock_guard lock(mutex_);
    return {workers(), busy_, queue_.size(), checksDone_, checksFailed_, wall_, childCpu_};
}

void Verifier::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched, so jobs still waiting at a stop are left for the
            // destructor to answer.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
        }
        const auto start = std::chrono::steady_clock::now();
        RunCheck r = RunChild(job);
        {
            std::lock_guard lock(mutex_);
            --busy_;
            ++checksDone_;
            checksFailed_ += r.serverFault;
            wall_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // Set after the counters, so whoever waits on the future finds this check already counted.
        job.done.set_value(std::move(r));
    }
}

RunCheck Verifier::RunChild(const Job& job) {
    const json request = {
        {"seed", job.start.seed}, {"world", job.start.world}, {"worldscore", job.start.worldScore},
        {"best", job.start.best}, {"again", job.start.again}, {"maxFrames", o_.maxFrames},
        {"replay", job.replay}};
    const CheckerLink::Outcome run = link_.Run(request.dump(), o_.timeoutSeconds);
    {
        std::lock_guard lock(mutex_);
        // Added before the outcome is judged, so failed checks count too; 2500000 microseconds add
        // 2.5.
        childCpu_ += static_cast<double>(run.report.cpuMicros) * 1e-6;
    }
    if (!run.started) return {false, "the server cannot start a check", false, 0, 0, true};
    if (run.report.timedOut) return {false, "the replay took too long to check", false, 0, 0, true};
    const json a = json::parse(run.answer, nullptr, false);
    // A child ended by a signal is refused whatever it wrote; the exit code itself is not looked
    // at.
    if (!WIFEXITED(run.report.status) || a.is_discarded() || !a.is_object())
        return {false, "the replay could not be checked (the check failed)", false, 0, 0, true};
    RunCheck out;
    out.ok = a.value("ok", false);
    // The child's words reach the client: at most a line of them.
    out.error = a.value("error", std::string()).substr(0, 300);
    out.over = a.value("over", false);
    out.score = a.value("score", int64_t{0});
    out.frames = a.value("frames", int64_t{0});
    return out;
}

int CheckRunMain() {
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // Only the answer goes to stdout: whatever the engine prints is sent to stderr.
    const int answerFd = dup(1);
    // dup must come first: dup2 closes the old descriptor 1, and answerFd then keeps the real
    // stdout.
    dup2(2, 1);
    const json req = json::parse(input, nullptr, false);
    json answer;
    // is_object comes before value, which throws on other kinds. A seed of -5 or 1.5 is refused,
    // as is a missing replay, which defaults to null.
    if (req.is_discarded() || !req.is_object() || !req.contains("seed") ||
        !req["seed"].is_number_unsigned() || !req.value("replay", json()).is_string()) {
        answer = {{"ok", false}, {"error", "the check's input is not a run"}};
    } else {
        RunStart start;
        start.seed = req.value("seed", 0u);
        start.world = req.value("world", 0);
        start.worldScore = req.value("worldscore", 0);
        start.best = req.value("best", 0);
        start.again = req.value("again", false);
        const RunCheck r =
            CheckRun(start, req.value("replay", std::string()), req.value("maxFrames", int64_t{0}));
        answer = {{"ok", r.ok},
                  {"error", r.error},
                  {"over", r.over},
                  {"score", r.score},
                  {"frames", r.frames}};
    }
    // Text still buffered leaves while descriptor 1 points at stderr, apart from the answer.
    std::fflush(stdout);
    return WriteAll(answerFd, answer.dump()) ? 0 : 1;
}

}  // namespace hop::server
