#pragma once
// What the load tests share: their settings from the environment, CPU time, a small thread pool
// and the genuine runs they send.
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/genuine_runs.h"

namespace hop::test {

inline int EnvInt(const char* name, int fallback, int lo, int hi) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : fallback;
    return n < lo ? lo : (n > hi ? hi : n);
}

inline double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs `work(i)` for i in [0, n) on `threads` threads.
inline void Parallel(int n, int threads, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i; (i = next++) < n;) work(i);
        });
    for (auto& t : pool) t.join();
}

// Genuine runs of bot sessions at skill 0.8 (the bot loses a run every 1000 frames or so), each
// session queueing at most 150 (the queue keeps 200), `threads` sessions at once.
inline std::vector<nlohmann::json> BotRuns(const std::string& dir, int runs, int threads = 5) {
    const int sessions = (runs + 149) / 150;
    std::vector<std::vector<nlohmann::json>> found(static_cast<std::size_t>(sessions));
    Parallel(sessions, threads, [&](int s) {
        const std::string data = dir + "/bot" + std::to_string(s);
        PlaySession(data, "http://127.0.0.1:1", 150 * 1100, 250);
        found[static_cast<std::size_t>(s)] = QueuedRuns(data + "/board-queue");
    });
    std::vector<nlohmann::json> out;
    for (auto& f : found) out.insert(out.end(), f.begin(), f.end());
    return out;
}

}  // namespace hop::test
