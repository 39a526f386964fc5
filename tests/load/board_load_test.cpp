// The board under load (`make load-test`; not part of ctest's run).
//
// ClientsSubmittingThroughAKillLoseNothing: clients on the loopback submit genuine runs (each
// once: a run's token is good for one run) while the server is killed (SIGKILL) when half of
// them are acknowledged, and started again on the same database. Every run a client was told is
// stored must be accepted, once, and the tables must agree.
//
// ChecksPerCoreSecondByRunLength: runs of 30 s, 2 and 10 minutes (the bot plays that long, then
// stops and the ball falls), each group checked by a fresh server; prints checks per
// core-second of the server and its checkers.
//
// HOP_LOAD_RUNS (2000) and HOP_LOAD_CLIENTS (16) change the first; HOP_LOAD_SCALE (1) scales the
// number of runs of each length in the second.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hop/platform/data/atomic_file.h"
#include "server/store.h"
#include "tests/load/load_runs.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// A run of about `seconds` as the game sends it: the bot (which never loses at skill 1) plays
// from the menu for that long; then the session is replayed with its taps cut there, so that
// the ball falls to a game over, and the game queues the run under a token for its seed.
std::optional<json> RunOfLength(const std::string& dir, int seconds, uint32_t seed) {
    const std::string s = std::to_string(seed);
    const std::string played = dir + "/played-" + s, replayed = dir + "/replayed-" + s;
    const int frames = 60 + seconds * 60;
    if (RunProgram({HOP_TEST_GAME, "--headless", "--quiet", "--bot", "--seed", s, "--frames",
                    std::to_string(frames), "--data-dir", played, "--leaderboard", "none",
                    "--record", played + ".txt"},
                   played + ".out") != 0)
        return std::nullopt;
    std::string error;
    auto session = ParseReplay(ReadAll(played + ".txt"), &error);
    if (!session) return std::nullopt;
    std::erase_if(session->events, [&](const InputEvent& e) {
        return e.frame >= frames && e.kind != InputEvent::Kind::FrameTime;
    });
    session->endFrame = frames + 900;  // 15 s to fall
    if (!WriteFileAtomic(replayed + ".txt", FormatReplay(*session))) return std::nullopt;
    // The token the board would have given, for the seed the session's first run plays.
    std::filesystem::create_directories(replayed);
    const std::string install = server::InstallHash(board::InstallKey(replayed));
    const server::TokenSigner signer(server::LoadOrCreateSigningKey(SigningKeyFile(), &error));
    const int64_t now = board::NowSeconds();
    board::WriteStock(replayed + "/board-tokens.json",
                      {{{signer.Issue(install, seed, now), seed}, now + 3600}});
    if (RunProgram(
            {HOP_TEST_GAME, "--headless", "--quiet", "--seed", s, "--replay", replayed + ".txt",
             "--data-dir", replayed, "--leaderboard", "http://127.0.0.1:1", "--board-test"},
            replayed + ".out") != 0)
        return std::nullopt;
    const auto runs = QueuedRuns(replayed + "/board-queue");
    if (runs.size() != 1) return std::nullopt;
    return runs.front();
}

// Posts every run once from `clients` threads; the statuses, in order of the runs.
std::vector<int> PostAll(const std::string& url, const std::vector<json>& runs, int clients) {
    std::vector<int> status(runs.size(), 0);
    Parallel(static_cast<int>(runs.size()), clients, [&](int i) {
        httplib::Client http(url);
        http.set_read_timeout(120, 0);
        auto res = http.Post(kRunsPath.c_str(), runs[static_cast<std::size_t>(i)].dump(),
                             "application/json");
        status[static_cast<std::size_t>(i)] = res ? res->status : 0;
    });
    return status;
}

class BoardLoad : public ::testing::TestWithParam<std::string> {};

TEST_P(BoardLoad, ClientsSubmittingThroughAKillLoseNothing) {
    const int clients = EnvInt("HOP_LOAD_CLIENTS", 16, 1, 64);
    TempDir dir;
    const auto runs = BotRuns(dir.path(), EnvInt("HOP_LOAD_RUNS", 2000, 50, 20000));
    ASSERT_GT(runs.size(), 40u);
    std::unique_ptr<PostgresProcess> postgres;
    std::vector<std::string> flags = {"--prefix-budget", "1000000000"};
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
    std::atomic<std::size_t> next{0};
    std::mutex ackMutex;
    std::set<std::string> acknowledged;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < runs.size();) {
                const std::string body = runs[i].dump();
                const auto giveUp = Clock::now() + std::chrono::seconds(120);
                // The same body until the server gives an answer that ends it: a resend after
                // a lost answer is known by its token and run id.
                while (Clock::now() < giveUp) {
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
                        std::lock_guard lock(ackMutex);
                        acknowledged.insert(runs[i]["run_id"]);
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

    // Half way through the runs: the server dies at once and comes back on the same database.
    while (created + known < static_cast<int64_t>(runs.size() / 2) && next < runs.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
    for (const auto& key : acknowledged)
        EXPECT_TRUE(store->KeyUse(kBoard, key)) << "run " << key << " was acknowledged";
    const int64_t accepted = store->AcceptedCount();
    EXPECT_EQ(accepted, static_cast<int64_t>(acknowledged.size()))
        << "every accepted run was acknowledged once, and only those";
    EXPECT_EQ(accepted, static_cast<int64_t>(runs.size()));
    EXPECT_EQ(other, 0);

    const double cpu = CpuSeconds(first) + CpuSeconds(second);
    std::printf(
        "board load (%s): %d clients, %zu runs, %.1f s, killed once half way\n"
        "  accepted %lld (%.1f/s), known resends %lld, busy answers %lld, unanswered %lld\n"
        "  accepted %lld, kept %lld, server CPU with its checks %.1f s: %.2f checks per "
        "core-second\n",
        GetParam().c_str(), clients, runs.size(), wall, static_cast<long long>(created.load()),
        static_cast<double>(created.load()) / wall, static_cast<long long>(known.load()),
        static_cast<long long>(busy.load()), static_cast<long long>(unanswered.load()),
        static_cast<long long>(accepted), static_cast<long long>(store->RunCount()), cpu,
        cpu > 0 ? static_cast<double>(accepted) / cpu : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardLoad, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(BoardCheckRate, ChecksPerCoreSecondByRunLength) {
    const int scale = EnvInt("HOP_LOAD_SCALE", 1, 1, 100);
    TempDir dir;
    // The server's own cost, started and stopped with nothing to do.
    double idle = 0;
    {
        BoardServerProcess server(dir / "idle", {});
        ASSERT_GT(server.port(), 0) << server.output();
        rusage u{};
        server.Stop(&u);
        idle = CpuSeconds(u);
    }
    std::printf("checks per core-second (server and checkers, less %.2f s of start and stop):\n",
                idle);
    const struct {
        const char* what;
        int seconds, count;
    } groups[] = {{"30 s", 30, 300}, {"2 min", 120, 80}, {"10 min", 600, 20}};
    uint32_t seed = 1000;
    for (const auto& g : groups) {
        const int count = g.count * scale;
        const std::string where = dir / ("runs-" + std::to_string(g.seconds));
        std::filesystem::create_directories(where);
        std::vector<std::optional<json>> made(static_cast<std::size_t>(count));
        Parallel(count, 5, [&](int i) {
            made[static_cast<std::size_t>(i)] =
                RunOfLength(where, g.seconds, seed + static_cast<uint32_t>(i));
        });
        seed += static_cast<uint32_t>(count);
        std::vector<json> runs;
        double frames = 0;
        for (auto& m : made)
            if (m) {
                std::string error;
                frames += static_cast<double>(
                    ParseReplay((*m)["replay"].get<std::string>(), &error)->endFrame);
                runs.push_back(std::move(*m));
            }
        ASSERT_GE(runs.size(), static_cast<std::size_t>(count * 9 / 10)) << g.what;
        BoardServerProcess server(dir / ("server-" + std::to_string(g.seconds)),
                                  {"--prefix-budget", "1000000000"});
        ASSERT_GT(server.port(), 0) << server.output();
        const auto start = Clock::now();
        const auto status = PostAll(server.url(), runs, 16);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        rusage u{};
        EXPECT_EQ(server.Stop(&u), 0);
        for (std::size_t i = 0; i < status.size(); ++i)
            EXPECT_EQ(status[i], 201) << g.what << " run " << i;
        const double cpu = CpuSeconds(u) - idle;
        std::printf(
            "  %-6s runs: %zu runs of %.0f frames on average in %.1f s: %.1f s of CPU, "
            "%.1f checks per core-second\n",
            g.what, runs.size(), frames / static_cast<double>(runs.size()), wall, cpu,
            static_cast<double>(runs.size()) / cpu);
    }
}

}  // namespace
}  // namespace hop::test
