// The game's side of the board against the real server and against a hostile one: only real
// play (or --board-test) sends runs, and no answer of a board server can swell the game's memory
// or lose its queued run.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hop/platform/services/watch_run.h"
#include "server/store.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A bot session of the game; its exit code, with the most memory it held in `peakKiB`.
int BotSession(const std::string& dataDir, const std::string& url, bool boardTest,
               long* peakKiB = nullptr, const std::vector<std::string>& more = {}) {
    StockTokens(dataDir, 50);
    std::vector<std::string> argv = {
        HOP_TEST_GAME, "--headless", "--quiet",    "--bot", "--bot-skill",   "0.8", "--seed", "1",
        "--frames",    "4000",       "--data-dir", dataDir, "--leaderboard", url};
    if (boardTest) argv.push_back("--board-test");
    argv.insert(argv.end(), more.begin(), more.end());
    Child game(argv, dataDir + ".out");
    rusage usage{};
    const int code = game.Wait(&usage);
    if (peakKiB) *peakKiB = usage.ru_maxrss;
    return code;
}

std::size_t Files(const std::string& dir, const std::string& suffix) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        n += e.path().string().size() >= suffix.size() &&
             e.path().string().compare(e.path().string().size() - suffix.size(), suffix.size(),
                                       suffix) == 0;
    return n;
}

// A bot's runs only read the board; with --board-test they are sent (and ranked).
TEST(BoardClient, OnlyRealPlayOrABoardTestSendsRuns) {
    for (const bool boardTest : {false, true}) {
        SCOPED_TRACE(boardTest ? "--board-test" : "a bot alone");
        TempDir dir;
        BoardServerProcess server(dir / "server", {});
        ASSERT_GT(server.port(), 0) << server.output();
        ASSERT_EQ(BotSession(dir / "game", server.url(), boardTest), 0)
            << ReadAll(dir / "game.out");
        std::string error;
        auto store = server::OpenStore("", dir / "server", &error);
        ASSERT_TRUE(store) << error;
        if (boardTest) {
            EXPECT_GE(store->RunCount(), 1);
        } else {
            EXPECT_EQ(store->RunCount(), 0);
            EXPECT_EQ(Files(dir / "game/board-queue", ".json"), 0u);
        }
    }
}

// The name a player's runs carry: never the login name; the one given with --board-name, kept
// for the sessions after it.
TEST(BoardClient, RunsCarryTheChosenNameNeverTheLogin) {
    TempDir dir;
    BoardServerProcess server(dir / "server", {});
    ASSERT_GT(server.port(), 0) << server.output();
    httplib::Client http(server.url());
    const auto players = [&] {
        std::set<std::string> out;
        auto res = http.Get((std::string("/v1/boards/") + kBoard + "?limit=100").c_str());
        if (!res || res->status != 200) return out;
        const json board = json::parse(res->body);
        for (const auto& e : board["entries"]) out.insert(e["player"].get<std::string>());
        return out;
    };
    setenv("USER", "login-of-the-os", 1);
    ASSERT_EQ(BotSession(dir / "first", server.url(), true), 0) << ReadAll(dir / "first.out");
    const std::set<std::string> first = players();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.begin()->rfind("player-", 0), 0u) << *first.begin();
    ASSERT_EQ(BotSession(dir / "ana", server.url(), true, nullptr, {"--board-name", "ana"}), 0);
    ASSERT_EQ(BotSession(dir / "ana", server.url(), true), 0);
    unsetenv("USER");
    std::set<std::string> want = first;
    want.insert("ana");
    EXPECT_EQ(players(), want);
}

// A player's first runs wait in the queue until they have a name on the board: a played session
// (here a recorded one) that ends before the player chose sends nothing, and the next session
// with a name sends the waiting run under it.
TEST(BoardClient, RunsWaitForThePlayersNameAndThenGoUnderIt) {
    TempDir dir;
    std::vector<json> posted;
    std::mutex mutex;
    httplib::Server board;
    board.Get(R"(/v1/boards/.*)",
              [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    board.Post(R"(/v1/boards/.*/runs)", [&](const httplib::Request& q, httplib::Response& r) {
        std::lock_guard lock(mutex);
        posted.push_back(json::parse(q.body, nullptr, false));
        r.status = 201;
        r.set_content(R"({"rank":1})", "application/json");
    });
    const int port = board.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { board.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const std::string game = dir / "game";
    std::filesystem::create_directories(game);
    // A token for the seed the recording was made with, so that its run plays as recorded.
    std::vector<board::StockToken> stock(2);
    for (std::size_t i = 0; i < stock.size(); ++i) {
        stock[i].token.token = "token-" + std::to_string(i + 1);
        stock[i].token.seed = 3;
        stock[i].startBy = board::NowSeconds() + 3600;
    }
    board::WriteStock(game + "/board-tokens.json", stock);
    const auto play = [&](std::vector<std::string> more) {
        std::vector<std::string> argv = {HOP_TEST_GAME, "--headless",    "--quiet", "--data-dir",
                                         game,          "--leaderboard", url,       "--board-test"};
        argv.insert(argv.end(), more.begin(), more.end());
        return RunProgram(argv, game + ".out");
    };
    ASSERT_EQ(play({"--seed", "3", "--replay", HOP_SOURCE_DIR "/docs/replays/game-over.txt"}), 0)
        << ReadAll(game + ".out");
    EXPECT_EQ(Files(game + "/board-queue", ".json"), 1u) << "the run waits for a name";
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(posted.empty()) << "nothing is sent without a name";
    }
    ASSERT_EQ(play({"--frames", "5", "--board-name", "Zoë"}), 0) << ReadAll(game + ".out");
    board.stop();
    serving.join();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].value("player", ""), "Zoë");
    EXPECT_EQ(posted[0].value("token", ""), "token-1");
    EXPECT_EQ(Files(game + "/board-queue", ".json"), 0u);
}

// The sanitizers' shadow memory and quarantine triple what the game holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kGameMemoryBoundKiB = 288l << 10;
#else
constexpr long kGameMemoryBoundKiB = 96l << 10;
#endif

// A board server that answers as no board would. Each case leaves the game under 96 MiB (a bot
// session holds about 30; the figure is the most of the game and of this test before it started
// the game) with its runs still queued to send later.
// A run to watch is taken only as a board's answer within the largest a replay can be, as sent:
// anything else ends the game with the reason, before it starts.
TEST(BoardClient, AHostileAnswerToWatchIsRefusedWithItsReason) {
    TempDir dir;
    const std::size_t oversized = kMaxWatchReply + 1;
    const struct {
        const char* what;
        std::function<void(httplib::Response&)> answer;
        const char* said;
    } cases[] = {
        {"an answer past the cap",
         [&](httplib::Response& r) {
             r.set_content_provider(
                 oversized, "text/plain", [&](std::size_t offset, std::size_t length, auto& sink) {
                     const std::string chunk(std::min<std::size_t>(length, 1 << 16), '#');
                     (void)offset;
                     return sink.write(chunk.data(), chunk.size());
                 });
         },
         "larger than"},
        {"a compressed answer",
         [](httplib::Response& r) {
             r.set_content(std::string("\x1f\x8b\x08\0\0\0\0\0", 8), "text/plain");
             r.set_header("Content-Encoding", "gzip");
         },
         "no #run line"},
        {"a redirect",
         [](httplib::Response& r) {
             r.status = 302;
             r.set_header("Location", "http://127.0.0.1:1/");
         },
         "answered 302"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        httplib::Server hostile;
        hostile.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& r) { c.answer(r); });
        const int port = hostile.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread serving([&] { hostile.listen_after_bind(); });
        const std::string out = dir / "game.out";
        EXPECT_EQ(
            RunProgram(
                {HOP_TEST_GAME, "--headless", "--quiet", "--data-dir", dir / "game", "--watch",
                 "http://127.0.0.1:" + std::to_string(port) + "/v1/boards/b/runs/1/replay"},
                out),
            1);
        EXPECT_NE(ReadAll(out).find(c.said), std::string::npos) << ReadAll(out);
        EXPECT_EQ(ReadAll(out).find("summary:"), std::string::npos) << ReadAll(out);
        hostile.stop();
        serving.join();
    }
}

TEST(BoardClient, AHostileBoardCannotSwellTheGameOrDropItsRun) {
    TempDir dir;
    ASSERT_EQ(RunProgram(
                  {"/bin/sh", "-c", "head -c 268435456 /dev/zero | gzip -c > " + (dir / "bomb.gz")},
                  dir / "gzip.out"),
              0);
    const std::string bomb = ReadAll(dir / "bomb.gz");
    json rows = json::array();
    for (int i = 0; i < 10000; ++i)
        rows.push_back(
            {{"rank", i + 1}, {"player", "p\x1b[2J\n" + std::to_string(i)}, {"score", i}});
    const std::string manyRows = json{{"entries", rows}}.dump();
    // 64 MiB of reason, made as it is sent (the test's own peak counts in the game's figure: a
    // spawned child starts from its parent's high-water mark).
    const std::string open = "{\"error\":\"", close = "\"}";
    const std::size_t reasonSize = open.size() + (64u << 20) + close.size();
    const auto hugeReason = [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::string chunk;
        for (std::size_t at = offset; at < offset + std::min<std::size_t>(length, 1 << 16); ++at)
            chunk += at < open.size()                  ? open[at]
                     : at >= reasonSize - close.size() ? close[at - (reasonSize - close.size())]
                                                       : 'r';
        return sink.write(chunk.data(), chunk.size());
    };
    const struct {
        const char* what;
        std::function<void(httplib::Response&)> read, post;
    } cases[] = {
        {"a gzip bomb for the board",
         [&](httplib::Response& r) {
             r.set_content(bomb, "application/json");
             r.set_header("Content-Encoding", "gzip");
         },
         [](httplib::Response& r) { r.status = 503; }},
        {"a 64 MiB reason", [](httplib::Response& r) { r.status = 404; },
         [&](httplib::Response& r) {
             r.status = 422;
             r.set_content_provider(reasonSize, "application/json", hugeReason);
         }},
        {"a redirect", [](httplib::Response& r) { r.status = 404; },
         [](httplib::Response& r) {
             r.status = 302;
             r.set_header("Location", "http://127.0.0.1:1/");
         }},
        {"10,000 rows with control characters",
         [&](httplib::Response& r) { r.set_content(manyRows, "application/json"); },
         [](httplib::Response& r) { r.status = 500; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        httplib::Server hostile;
        hostile.Get(R"(/v1/boards/.*)",
                    [&](const httplib::Request&, httplib::Response& r) { c.read(r); });
        hostile.Post(R"(/v1/boards/.*)",
                     [&](const httplib::Request&, httplib::Response& r) { c.post(r); });
        const int port = hostile.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread serving([&] { hostile.listen_after_bind(); });
        const std::string game = dir / (std::string("game-") + std::to_string(&c - cases));
        long peak = 0;
        EXPECT_EQ(BotSession(game, "http://127.0.0.1:" + std::to_string(port), true, &peak), 0)
            << ReadAll(game + ".out");
        hostile.stop();
        serving.join();
        EXPECT_LT(peak, kGameMemoryBoundKiB);
        EXPECT_GE(Files(game + "/board-queue", ".json"), 1u);
        EXPECT_EQ(Files(game + "/board-queue", ".refused"), 0u);
        std::printf("%s: the game's peak %ld KiB\n", c.what, peak);
    }
}

}  // namespace
}  // namespace hop::test
