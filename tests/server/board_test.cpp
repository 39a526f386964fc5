// The online board end to end: the real game plays genuine runs (bot at a skill that loses), the
// real board server checks them by replaying them, and the answers, the stored board and the
// refusals are compared with what was sent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hop/platform/input/input_replay.h"
#include "hop/platform/services/run_board_queue.h"
#include "hop/platform/services/watch_run.h"
#include "server/admission.h"
#include "server/store.h"
#include "server/tokens.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Each test runs against SQLite and against a PostgreSQL of its own (skipped where PostgreSQL is
// not installed).
class BoardTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() != "postgresql") return;
        postgres = std::make_unique<PostgresProcess>(dir.path());
        if (!postgres->ok()) GTEST_SKIP() << postgres->why() << ": skipped";
        database = postgres->url();
    }
    void StartServer(std::vector<std::string> flags = {}) {
        if (!database.empty()) flags.insert(flags.end(), {"--database", database});
        server = std::make_unique<BoardServerProcess>(dir / "server", std::move(flags));
        ASSERT_GT(server->port(), 0) << server->output();
        http = std::make_unique<httplib::Client>(server->url());
        http->set_read_timeout(60, 0);
    }
    httplib::Result Post(const std::string& body) {
        return http->Post(kRunsPath.c_str(), body, "application/json");
    }
    json Get(const std::string& path) {
        auto res = http->Get(path.c_str());
        EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    // The runs stored (or, `accepted`, the runs accepted), once the store has checked itself.
    int64_t StoredRuns(bool accepted = false) {
        std::string error;
        auto store = server::OpenStore(database, dir / "server", &error);
        EXPECT_TRUE(store) << error;
        if (!store) return -1;
        EXPECT_EQ(store->Check(), "");
        return accepted ? store->AcceptedCount() : store->RunCount();
    }

    // Members are destroyed in reverse order, so the board server ends before its PostgreSQL, and
    // both before the directory they write to is removed. Keep dir first.
    TempDir dir;
    std::unique_ptr<PostgresProcess> postgres;
    std::string database;  // "" for SQLite in the server's data directory
    std::unique_ptr<BoardServerProcess> server;
    std::unique_ptr<httplib::Client> http;
};

TEST_P(BoardTest, GenuineRunsAreRankedAsASortOfThemSays) {
    const auto& runs = GenuineRuns();
    ASSERT_GE(runs.size(), 8u) << "the bot at skill 0.8 should lose several runs in 16000 frames";
    StartServer();
    // Six players; some send two runs. The model: each player's best (an equal score keeps the
    // earlier run), ranked by score, then by the earlier run.
    struct Best {
        int64_t score, order;
    };
    std::map<std::string, Best> best;
    auto rankOf = [&](const std::string& p) {
        int64_t rank = 1;
        for (const auto& [q, b] : best)
            if (q != p &&
                (b.score > best[p].score || (b.score == best[p].score && b.order < best[p].order)))
                ++rank;
        return rank;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        json run = runs[i];
        const std::string player = "player_" + std::to_string(i % 6);
        run["player"] = player;
        auto res = Post(run.dump());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201) << res->body;
        const int64_t score = run["score"];
        auto it = best.find(player);
        if (it == best.end() || score > it->second.score)
            best[player] = {score, static_cast<int64_t>(i)};
        const json answer = json::parse(res->body);
        EXPECT_EQ(answer["score"], score);
        EXPECT_EQ(answer["best"], best[player].score);
        EXPECT_EQ(answer["rank"], rankOf(player)) << "run " << i;
    }

    std::vector<std::string> order;
    for (const auto& [p, b] : best) order.push_back(p);
    std::sort(order.begin(), order.end(), [&](auto& a, auto& b) { return rankOf(a) < rankOf(b); });
    const json top = Get(std::string("/v1/boards/") + kBoard + "?limit=4");
    ASSERT_EQ(top["entries"].size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(top["entries"][r]["player"], order[r]);
        EXPECT_EQ(top["entries"][r]["score"], best[order[r]].score);
        EXPECT_EQ(top["entries"][r]["rank"], static_cast<int64_t>(r + 1));
    }
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, order.size() - 1}) {
        const json around =
            Get(std::string("/v1/boards/") + kBoard + "/around/" + order[at] + "?radius=1");
        std::vector<std::string> want(
            order.begin() + static_cast<long>(at ? at - 1 : 0),
            order.begin() + static_cast<long>(std::min(at + 2, order.size())));
        std::vector<std::string> got;
        for (const auto& e : around["entries"]) got.push_back(e["player"]);
        EXPECT_EQ(got, want) << "around rank " << at + 1;
    }
    EXPECT_EQ(StoredRuns(), static_cast<int64_t>(runs.size()));
}

TEST_P(BoardTest, ForgedAndBadRunsAreRefusedWithTheirReasonAndNothingIsStored) {
    // The longest genuine run: long enough for a slow stretch to hide in its mean.
    const json genuine = *std::max_element(
        GenuineRuns().begin(), GenuineRuns().end(), [](const json& a, const json& b) {
            return a["replay"].get<std::string>().size() < b["replay"].get<std::string>().size();
        });
    StartServer({"--max-body", "262144"});
    auto with = [&](std::function<void(json&)> change) {
        json run = genuine;
        change(run);
        return run.dump();
    };
    auto cutShort = [&](json& run) {
        std::string error;
        Replay replay = *ParseReplay(run["replay"].get<std::string>(), &error);
        replay.endFrame -= 30;
        std::erase_if(replay.events,
                      [&](const InputEvent& e) { return e.frame >= replay.endFrame; });
        run["replay"] = FormatReplay(replay);
    };
    // The replay's text with `lines` added before its end line, which moves to `end`.
    auto extended = [&](const std::string& lines, int64_t end) {
        return with([&](json& r) {
            std::string t = r["replay"];
            t = t.substr(0, t.rfind('\n', t.size() - 2) + 1) + lines + std::to_string(end) +
                " end\n";
            r["replay"] = t;
        });
    };
    std::string error;
    const int64_t over = ParseReplay(genuine["replay"].get<std::string>(), &error)->endFrame;
    ASSERT_GT(over, 900) << "the run is long enough for a slow stretch to hide in its mean";
    auto slowStart = [&](json& run) {
        Replay replay = *ParseReplay(run["replay"].get<std::string>(), &error);
        for (auto& e : replay.events)
            if (e.kind == InputEvent::Kind::FrameTime && e.frame == 0) e.value = 0.001f;
        const auto at300 =
            std::lower_bound(replay.events.begin(), replay.events.end(), 300,
                             [](const InputEvent& e, int64_t f) { return e.frame < f; });
        replay.events.insert(at300, {300, InputEvent::Kind::FrameTime, 0, {}, 1.0f / 60});
        run["replay"] = FormatReplay(replay);
    };
    const std::string at = std::to_string(over);
    std::string badUtf8 = with([](json& r) { r["player"] = "NAME"; });
    badUtf8.replace(badUtf8.find("NAME"), 4, "ab\xC3\x28");
    const std::string body = genuine.dump();
    const struct {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    } cases[] = {
        {"score raised by one", with([](json& r) { r["score"] = r["score"].get<int>() + 1; }), 422,
         "does not make the score it claims"},
        {"replay cut short", with(cutShort), 422, "does not end in a game over"},
        {"another seed", with([](json& r) { r["seed"] = r["seed"].get<uint32_t>() ^ 1; }), 403,
         "does not play its token's seed"},
        {"no token", with([](json& r) { r.erase("token"); }), 403, "not started under a token"},
        {"a forged token", with([](json& r) {
             std::string t = r["token"];
             t.back() = t.back() == '0' ? '1' : '0';
             r["token"] = t;
         }),
         403, "not one of this board's"},
        {"another install", with([](json& r) { r["install"] = std::string(32, 'a'); }), 403,
         "another install"},
        {"no run id", with([](json& r) { r.erase("run_id"); }), 400, "\"run_id\""},
        {"slow motion", with([](json& r) {
             std::string t = r["replay"];
             t.replace(t.find("0 dt 0.016666668"), 16, "0 dt 0.002");
             r["replay"] = t;
         }),
         422, "on average"},
        // Slow motion hidden by a long padding of slow frames after the game over (which rule
        // refuses it depends on how the run plays in slow motion).
        {"slow motion, then padding", with([&](json& r) {
             std::string t = extended(at + " dt 0.1\n", over + 1651);
             t = json::parse(t)["replay"];
             t.replace(t.find("0 dt 0.016666668"), 16, "0 dt 0.001");
             r["replay"] = t;
         }),
         422, "not accepted"},
        // Its first 300 frames in slow motion, the rest at 60 a second: the mean of the whole
        // run is that of a 250 Hz display or slower, but not that of those 300 frames.
        {"a slow stretch", with(slowStart), 422, "frames 0 to 299 last"},
        {"padding after the game over", extended(at + " dt 0.1\n", over + 1651), 422,
         "after its game over"},
        {"a tap after the game over", extended(at + " down 1 270 480\n", over + 2), 422,
         "input after its game over"},
        {"a second run in the replay", extended(at + " seed 5\n", over + 2), 422, "another run"},
        {"another version", with([](json& r) { r["version"] = "0.0.1"; }), 409, "update the game"},
        {"name of 10 KB", with([](json& r) { r["player"] = std::string(10240, 'a'); }), 400,
         "name"},
        {"name with a control character", with([](json& r) { r["player"] = "a\x07z"; }), 400,
         "cannot be shown"},
        {"bad UTF-8", badUtf8, 400, "not valid UTF-8"},
        {"bad JSON", body.substr(0, body.size() - 1), 400, "not valid JSON"},
        {"no score", with([](json& r) { r.erase("score"); }), 400, "\"score\" is missing"},
        {"over-long body", with([](json& r) {
             r["replay"] = r["replay"].get<std::string>() + "#" + std::string(300000, 'x');
         }),
         413, "larger than 262144 bytes"},
    };
    for (const auto& c : cases) {
        auto res = Post(c.body);
        ASSERT_TRUE(res) << c.what << ": no answer";
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        const json answer = json::parse(res->body, nullptr, false);
        EXPECT_NE(answer.value("error", std::string()).find(c.reason), std::string::npos)
            << c.what << ": " << res->body;
    }
    // A refusal does not tell the score the replay makes: claims that are wrong by any amount
    // are answered alike.
    std::set<std::string> answers;
    for (int delta : {1, 2, 7})
        answers.insert(
            Post(with([&](json& r) { r["score"] = r["score"].get<int>() + delta; }))->body);
    EXPECT_EQ(answers.size(), 1u) << *answers.begin();
    EXPECT_TRUE(Get(std::string("/v1/boards/") + kBoard)["entries"].empty());
    EXPECT_EQ(StoredRuns(), 0);
}

// A run of a long session costs what it costs alone: the check replays only that run.
TEST_P(BoardTest, ARunAfterALongSessionIsCheckedAlone) {
    StartServer();
    PlaySession(dir / "game", "http://127.0.0.1:1", 200000);
    const auto runs = QueuedRuns(dir / "game/board-queue");
    ASSERT_GE(runs.size(), 2u);
    std::string error;
    int64_t frames = 0;
    for (const json* run : {&runs.front(), &runs.back()}) {
        const auto replay = ParseReplay((*run)["replay"].get<std::string>(), &error);
        ASSERT_TRUE(replay) << error;
        const auto start = std::chrono::steady_clock::now();
        auto res = Post(run->dump());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201) << res->body;
        EXPECT_EQ(json::parse(res->body)["frames"], replay->endFrame)
            << "the check replays the run's own frames";
        frames += replay->endFrame;
        std::printf("run of %lld frames checked in %.1f ms\n",
                    static_cast<long long>(replay->endFrame), ms);
    }
    EXPECT_LT(frames, 200000 / 4) << "two runs of a session are a small part of it";
}

// The same run sent again by its install (an answer lost on the way) is known; sent by anyone
// else, or under another name or run id, it is refused and stored nowhere.
TEST_P(BoardTest, ARunSentAgainIsKnownAndAStolenOneIsRefused) {
    StartServer();
    const json genuine = GenuineRuns().front();
    auto first = Post(genuine.dump());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 201) << first->body;
    auto again = Post(genuine.dump());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(json::parse(again->body)["known"], true);
    EXPECT_EQ(json::parse(again->body)["rank"], json::parse(first->body)["rank"]);

    // Another install with the same seed's token of its own: the replay itself is on the board.
    TempDir thief;
    const std::string thiefKey = board::InstallKey(thief.path());
    std::string error;
    const server::TokenSigner signer(server::LoadOrCreateSigningKey(SigningKeyFile(), &error));
    const std::string thiefToken =
        signer.Issue(server::InstallHash(thiefKey), genuine["seed"], board::NowSeconds());
    const struct {
        const char* what;
        std::function<void(json&)> change;
        int status;
        const char* reason;
    } thefts[] = {
        {"another name", [](json& r) { r["player"] = "thief"; }, 409, "token was used"},
        {"another run id", [](json& r) { r["run_id"] = "stolen-run-01"; }, 409, "token was used"},
        {"another name and run id",
         [](json& r) {
             r["player"] = "thief";
             r["run_id"] = "stolen-run-02";
         },
         409, "token was used"},
        {"the thief's install", [&](json& r) { r["install"] = thiefKey; }, 403, "another install"},
        {"the thief's own token",
         [&](json& r) {
             r["install"] = thiefKey;
             r["token"] = thiefToken;
             r["player"] = "thief";
             r["run_id"] = "stolen-run-03";
         },
         409, "on the board already"},
        {"the thief's own token, the replay respelled",
         [&](json& r) {
             r["install"] = thiefKey;
             r["token"] = thiefToken;
             r["player"] = "thief";
             r["run_id"] = "stolen-run-04";
             std::string t = r["replay"];
             r["replay"] = "# mine\n0 focus 1\n" + t.substr(t.find('\n') + 1);
         },
         409, "on the board already"},
    };
    for (const auto& t : thefts) {
        json run = genuine;
        t.change(run);
        auto res = Post(run.dump());
        ASSERT_TRUE(res) << t.what;
        EXPECT_EQ(res->status, t.status) << t.what << ": " << res->body;
        EXPECT_NE(res->body.find(t.reason), std::string::npos) << t.what << ": " << res->body;
    }
    EXPECT_EQ(StoredRuns(), 1);
    const json top = Get(std::string("/v1/boards/") + kBoard);
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["player"], genuine["player"]);
}

// One checker and one place in its queue: runs sent at once beyond that are told to come back.
TEST_P(BoardTest, AFullQueueAnswersBusy) {
    StartServer({"--workers", "1", "--queue", "1"});
    const auto& runs = GenuineRuns();
    std::vector<int> status(6);
    std::vector<std::string> retry(6);
    std::vector<std::thread> clients;
    for (int i = 0; i < 6; ++i)
        clients.emplace_back([&, i] {
            json mine = runs[static_cast<std::size_t>(i)];
            mine["player"] = "p" + std::to_string(i);
            httplib::Client c(server->url());
            c.set_read_timeout(60, 0);
            auto res = c.Post(kRunsPath.c_str(), mine.dump(), "application/json");
            status[i] = res ? res->status : -1;
            retry[i] = res ? res->get_header_value("Retry-After") : "";
        });
    for (auto& t : clients) t.join();
    int accepted = 0, busy = 0;
    for (int i = 0; i < 6; ++i) {
        if (status[i] == 201) ++accepted;
        if (status[i] == 503) {
            ++busy;
            EXPECT_FALSE(retry[i].empty());
        }
    }
    EXPECT_GE(accepted, 1);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(accepted + busy, 6);
    EXPECT_EQ(StoredRuns(), accepted);
}

// The estimated check of a genuine run (it replays all its frames).
double CostOf(const json& run) {
    std::string error;
    return server::CheckCost(ParseReplay(run["replay"].get<std::string>(), &error)->endFrame);
}

// One network's checking is bounded by its budget: runs are taken while the budget pays for
// them, then refused with the time to wait, however many servers of the board it calls. A
// refused claim costs its check too.
TEST_P(BoardTest, ANetworkCannotSpendMoreThanItsBudgetAcrossServers) {
    const auto& runs = GenuineRuns();
    double budget = CostOf(runs[0]) * 1.5;  // a bad claim of run 0, then as many as fit
    for (std::size_t i = 1; i < 4; ++i) budget += CostOf(runs[i]);
    const std::vector<std::string> flags = {"--prefix-budget", std::to_string(budget),
                                            "--prefix-refill", "0.000001"};
    StartServer(flags);
    // A second server on the same database (SQLite: the same file) draws on the same budget.
    std::vector<std::string> second = flags;
    if (!database.empty()) second.insert(second.end(), {"--database", database});
    BoardServerProcess other(dir / "server", second);
    ASSERT_GT(other.port(), 0) << other.output();
    httplib::Client otherHttp(other.url());
    otherHttp.set_read_timeout(60, 0);

    json bad = runs[0];
    bad["score"] = bad["score"].get<int>() + 1;
    EXPECT_EQ(Post(bad.dump())->status, 422);
    double spent = CostOf(runs[0]);
    int refusedAt = -1;
    for (std::size_t i = 0; i < runs.size() && refusedAt < 0; ++i) {
        auto res =
            (i % 2 ? otherHttp : *http).Post(kRunsPath.c_str(), runs[i].dump(), "application/json");
        ASSERT_TRUE(res);
        if (res->status == 429) {
            refusedAt = static_cast<int>(i);
            EXPECT_GT(spent + CostOf(runs[i]), budget - 1e-3) << "refused while it could pay";
            EXPECT_GE(std::stoi(res->get_header_value("Retry-After")), 1);
            continue;
        }
        ASSERT_EQ(res->status, 201) << i << ": " << res->body;
        spent += CostOf(runs[i]);
    }
    EXPECT_EQ(refusedAt, 3) << "the bad claim, runs 0 to 2, then no more";
    EXPECT_LE(spent, budget + 1e-3);
    EXPECT_EQ(StoredRuns(true), 3);
}

TEST_P(BoardTest, OnlyAllowedOriginsGetCorsHeaders) {
    StartServer({"--allow-origin", "https://play.example"});
    const std::string board = std::string("/v1/boards/") + kBoard;
    auto pre = http->Options(kRunsPath.c_str(), {{"Origin", "https://play.example"},
                                                 {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
    // A preflight from an origin not on the list is refused outright.
    EXPECT_EQ(http->Options(kRunsPath.c_str(), {{"Origin", "https://other.example"}})->status, 403);
    auto get = http->Get(board.c_str(), {{"Origin", "https://play.example"}});
    EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    auto other = http->Get(board.c_str(), {{"Origin", "https://other.example"}});
    // A plain read is still answered for another origin. Without the header it is the browser that
    // keeps the answer from the page.
    EXPECT_EQ(other->status, 200);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

// The game with its board server stopped: runs wait in the data directory; the next session
// with the server up sends them, and the leaderboard's best is the session's. The board keeps
// the player's best few runs of them.
TEST_P(BoardTest, RunsQueuedWhileTheServerIsDownAreSentWhenItIsBack) {
    StartServer();
    const std::string url = server->url();
    EXPECT_EQ(server->Stop(), 0);
    const std::string summary = PlaySession(dir / "game", url, 8000);
    const auto queued = QueuedRuns(dir / "game/board-queue");
    const auto gameovers = json::parse(summary.substr(summary.find('{')))["gameovers"];
    ASSERT_GE(queued.size(), 2u) << summary;
    EXPECT_EQ(json(queued.size()), gameovers);

    StartServer();
    // Back at the same address? The port is the system's choice, so point the game at it.
    PlaySession(dir / "game", server->url(), 10);
    EXPECT_TRUE(QueuedRuns(dir / "game/board-queue").empty());
    ASSERT_GT(queued.size(), static_cast<std::size_t>(server::kKeptPerPlayer));
    EXPECT_EQ(StoredRuns(true), static_cast<int64_t>(queued.size()));
    EXPECT_EQ(StoredRuns(), server::kKeptPerPlayer);
    int64_t best = 0;
    for (const auto& r : queued) best = std::max(best, r["score"].get<int64_t>());
    const json top = Get(std::string("/v1/boards/") + kBoard);
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["score"], best);
}

// A ranked run can be watched: the top's rows name their runs, and each run's replay is the run
// as it was played, with how it started and what it scored; what is not a run is a 404.
TEST_P(BoardTest, ARankedRunIsWatchedToItsScore) {
    StartServer();
    PlaySession(dir / "game", server->url(), 6000);
    const json top = Get(std::string("/v1/boards/") + kBoard);
    ASSERT_FALSE(top["entries"].empty());
    const json& first = top["entries"][0];
    ASSERT_TRUE(first["run"].is_number_integer() && first["run"] > 0) << first;
    const std::string path =
        std::string("/v1/boards/") + kBoard + "/runs/" + first["run"].dump() + "/replay";
    auto res = http->Get(path.c_str());
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_NE(res->get_header_value("Cache-Control").find("max-age"), std::string::npos);
    std::string error;
    const auto run = ParseWatchRun(res->body, &error);
    ASSERT_TRUE(run) << error << "\n" << res->body.substr(0, 300);
    EXPECT_EQ(run->score, first["score"]);
    // Unchanged since it was fetched: not sent again.
    const httplib::Headers since = {{"If-None-Match", res->get_header_value("ETag")}};
    auto again = http->Get(path.c_str(), since);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    // The game plays it to its score, as a run of the player's own would end, and sends
    // nothing: no token, no run, no best of the player's raised.
    const std::string game = dir / "watcher";
    const int64_t accepted = StoredRuns(true);
    for (const std::string& named : {server->url() + path, first["run"].dump()}) {
        const int code =
            RunProgram({HOP_TEST_GAME, "--headless", "--quiet", "--data-dir", game, "--leaderboard",
                        server->url(), "--board-test", "--watch", named},
                       game + ".out");
        const std::string out = ReadAll(game + ".out");
        ASSERT_EQ(code, 0) << out;
        const json summary = json::parse(out.substr(out.rfind("summary: ") + 9), nullptr, false);
        EXPECT_EQ(summary["score"], first["score"]) << out;
        EXPECT_EQ(summary["gameovers"], 1) << out;
        EXPECT_EQ(summary["best"], 0) << out;
    }
    EXPECT_FALSE(fs::exists(fs::path(game) / "board-queue"));
    EXPECT_FALSE(fs::exists(fs::path(game) / "board-tokens.json"));

    // From the scores card: WATCH (key W, pressed until the board's rows have come) plays the
    // top run and comes back to the menu, as often as it is pressed (the last run has the time to
    // end); nothing is sent.
    std::string keys = "10 key down l\n11 key up l\n";
    for (int f = 100; f < 10000; f += 20)
        keys += std::to_string(f) + " key down w\n" + std::to_string(f + 1) + " key up w\n";
    std::ofstream(dir / "card.txt") << keys << "30000 end\n";
    const std::string card = dir / "card";
    ASSERT_EQ(
        RunProgram({HOP_TEST_GAME, "--headless", "--quiet", "--data-dir", card, "--leaderboard",
                    server->url(), "--board-test", "--replay", dir / "card.txt"},
                   card + ".out"),
        0)
        << ReadAll(card + ".out");
    const std::string out = ReadAll(card + ".out");
    const json summary = json::parse(out.substr(out.rfind("summary: ") + 9), nullptr, false);
    ASSERT_GE(summary["gameovers"].get<int64_t>(), 1) << out;
    EXPECT_EQ(summary["points"],
              summary["gameovers"].get<int64_t>() * first["score"].get<int64_t>())
        << out;
    EXPECT_EQ(summary["best"], 0) << out;
    EXPECT_EQ(summary["scene"], "menu") << out;
    EXPECT_TRUE(QueuedRuns(card + "/board-queue").empty());
    EXPECT_EQ(StoredRuns(true), accepted);

    // A run hidden by moderation can no longer be watched; restored, it can again.
    const auto admin = [&](const std::string& what) {
        std::vector<std::string> argv = {HOP_TEST_SERVER, "admin", "--data-dir", dir / "server"};
        if (!database.empty()) argv.insert(argv.end(), {"--database", database});
        argv.insert(argv.end(), {what, first["run"].dump()});
        return RunProgram(argv, dir / "admin.out");
    };
    ASSERT_EQ(admin("hide"), 0) << ReadAll(dir / "admin.out");
    auto hidden = http->Get(path.c_str());
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->status, 404) << hidden->body;
    EXPECT_EQ(RunProgram({HOP_TEST_GAME, "--headless", "--quiet", "--data-dir", game, "--watch",
                          server->url() + path},
                         game + ".out"),
              1);
    EXPECT_NE(ReadAll(game + ".out").find("answered 404"), std::string::npos)
        << ReadAll(game + ".out");
    ASSERT_EQ(admin("restore"), 0) << ReadAll(dir / "admin.out");
    auto restored = http->Get(path.c_str());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->status, 200);

    for (const std::string& bad :
         {std::string("/v1/boards/") + kBoard + "/runs/999999/replay",
          std::string("/v1/boards/") + kBoard + "/runs/99999999999999999999/replay",
          std::string("/v1/boards/") + kBoard + "/runs/x1/replay",
          std::string("/v1/boards/nosuchboard/runs/") + first["run"].dump() + "/replay"}) {
        auto r = http->Get(bad.c_str());
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 404) << bad << ": " << r->body;
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("error")) << bad;
    }
}

// An address that is not a web address keeps the board local, and says so: in the browser it
// would be a path on the page's own server, which refuses every run.
TEST(BoardAddress, AnAddressThatIsNotHttpKeepsTheBoardLocal) {
    // A host and port without a scheme, another scheme, and a bare word. PlaySession also expects
    // exit code 0, so the game must still run with such an address.
    for (const char* url : {"127.0.0.1:8081", "ftp://127.0.0.1:8081", "board"}) {
        TempDir dir;
        const std::string out = PlaySession(dir / "game", url, 5);
        EXPECT_NE(out.find("must start with http:// or https://"), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "game/board-queue")) << url;
    }
}

// The value is both the parameter SetUp compares with "postgresql" and the suffix of the test's
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, BoardTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hop::test
