// The board under load (`make load-test`; not part of ctest's run): clients on the loopback
// submit genuine runs for a bounded time while the server is killed (SIGKILL) half way and
// started again on the same database. Every run a client was told is stored must be stored, once,
// and the tables must agree. Prints submissions accepted a second and replay verifications per
// core-second. HOP_LOAD_SECONDS (60) and HOP_LOAD_CLIENTS (16) change the bounds.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/store.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback, int lo, int hi) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : fallback;
    return n < lo ? lo : (n > hi ? hi : n);
}

double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

class BoardLoad : public ::testing::TestWithParam<std::string> {};

TEST_P(BoardLoad, ClientsSubmittingThroughAKillLoseNothing) {
    const int seconds = EnvInt("HOP_LOAD_SECONDS", 60, 4, 600);
    const int clients = EnvInt("HOP_LOAD_CLIENTS", 16, 1, 64);
    const auto& runs = GenuineRuns();
    ASSERT_FALSE(runs.empty());
    TempDir dir;
    std::unique_ptr<PostgresProcess> postgres;
    std::vector<std::string> flags = {"--per-minute", "1000000"};
    std::string database;
    if (GetParam() == "postgresql") {
        postgres = std::make_unique<PostgresProcess>(dir.path());
        if (!postgres->ok()) GTEST_SKIP() << postgres->why() << ": skipped";
        database = postgres->url();
        flags.insert(flags.end(), {"--database", database});
    }

    std::mutex mutex;  // guards `server` and `url` across the restart
    auto server = std::make_unique<BoardServerProcess>(dir / "server", flags);
    ASSERT_GT(server->port(), 0) << server->output();
    std::string url = server->url();

    std::atomic<int64_t> created{0}, known{0}, busy{0}, unanswered{0}, other{0};
    std::vector<std::set<std::string>> acknowledged(static_cast<std::size_t>(clients));
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            for (int n = 0; Clock::now() < end; ++n) {
                json run = runs[static_cast<std::size_t>(c + n) % runs.size()];
                run["player"] = "load" + std::to_string(c);
                run["run_id"] = "load-" + std::to_string(c) + "-" + std::to_string(n);
                const std::string body = run.dump();
                // The same body until the server gives an answer that ends it: a resend after
                // a lost answer is known by its run id.
                while (Clock::now() < end + std::chrono::seconds(30)) {
                    std::string at;
                    {
                        std::lock_guard lock(mutex);
                        at = url;
                    }
                    httplib::Client http(at);
                    http.set_read_timeout(60, 0);
                    auto res = http.Post(kRunsPath.c_str(), body, "application/json");
                    if (res && (res->status == 201 || res->status == 200)) {
                        (res->status == 201 ? created : known)++;
                        acknowledged[static_cast<std::size_t>(c)].insert(run["run_id"]);
                        break;
                    }
                    if (res && res->status != 503) {
                        ++other;
                        ADD_FAILURE() << res->status << " " << res->body;
                        break;
                    }
                    (res ? busy : unanswered)++;
                    std::this_thread::sleep_for(std::chrono::milliseconds(res ? 20 : 100));
                }
            }
        });

    // Half way: the server dies at once and comes back on the same database.
    std::this_thread::sleep_for(std::chrono::seconds(seconds) / 2);
    rusage first{}, second{};
    {
        std::lock_guard lock(mutex);
        server->Kill(&first);
        server = std::make_unique<BoardServerProcess>(dir / "server", flags);
        url = server->url();
    }
    ASSERT_GT(server->port(), 0) << server->output();
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(server->Stop(&second), 0);

    std::string error;
    auto store = server::OpenStore(database, dir / "server", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Check(), "");
    int64_t acked = 0;
    for (const auto& keys : acknowledged)
        for (const auto& key : keys) {
            ++acked;
            EXPECT_TRUE(store->KeyUse(kBoard, key)) << "run " << key << " was acknowledged";
        }
    const int64_t stored = store->AcceptedCount();
    EXPECT_EQ(stored, acked) << "every stored run was acknowledged once, and only those";
    EXPECT_EQ(other, 0);

    const double cpu = CpuSeconds(first) + CpuSeconds(second);
    std::printf(
        "board load (%s): %d clients, %.1f s, killed once half way\n"
        "  accepted %lld (%.1f/s), known resends %lld, busy answers %lld, unanswered %lld\n"
        "  stored %lld, server CPU with its checks %.1f s: %.2f verifications per core-second\n",
        GetParam().c_str(), clients, wall, static_cast<long long>(created.load()),
        static_cast<double>(created.load()) / wall, static_cast<long long>(known.load()),
        static_cast<long long>(busy.load()), static_cast<long long>(unanswered.load()),
        static_cast<long long>(stored), cpu, cpu > 0 ? static_cast<double>(stored) / cpu : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardLoad, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hop::test
