// The moderation commands end to end: genuine runs on the real board server, `hopball-server
// admin ...` run as an operator would on its database (SQLite and PostgreSQL), and the board's
// answers compared with a model of what each command should change, and with nothing else.
#include "server/moderation.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "server/store.h"
#include "tests/server/board_model.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;

class ModerationTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            postgres = std::make_unique<PostgresProcess>(dir.path());
            if (!postgres->ok()) GTEST_SKIP() << postgres->why() << ": skipped";
            database = postgres->url();
        }
        std::vector<std::string> flags;
        if (!database.empty()) flags = {"--database", database};
        server = std::make_unique<BoardServerProcess>(dir / "server", flags);
        ASSERT_GT(server->port(), 0) << server->output();
        http = std::make_unique<httplib::Client>(server->url());
        http->set_read_timeout(60, 0);
    }
    httplib::Result Post(json run, const std::string& player) {
        run["player"] = player;
        return http->Post(kRunsPath.c_str(), run.dump(), "application/json");
    }
    std::vector<Entry> Board() { return ShownBoard(*http); }
    // `hopball-server admin ARGS` on the server's database: its exit code and output.
    std::pair<int, std::string> Admin(std::vector<std::string> args) {
        std::vector<std::string> argv = {HOP_TEST_SERVER, "admin", "--data-dir", dir / "server"};
        if (!database.empty()) argv.insert(argv.end(), {"--database", database});
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = dir / "admin.out";
        const int code = RunProgram(argv, out);
        return {code, ReadAll(out)};
    }
    // The id of the player's run with this score, from `admin runs`.
    std::string RunId(const std::string& player, int64_t score) {
        std::istringstream lines(Admin({"runs", "--player", player}).second);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream f(line);
            std::string id, board, name;
            int64_t s = -1;
            f >> id >> board >> name >> s;
            if (name == player && s == score) return id;
        }
        ADD_FAILURE() << "no run of " << player << " with " << score;
        return "0";
    }

    TempDir dir;
    std::unique_ptr<PostgresProcess> postgres;
    std::string database;
    std::unique_ptr<BoardServerProcess> server;
    std::unique_ptr<httplib::Client> http;
};

TEST_P(ModerationTest, EachCommandChangesWhatTheBoardShowsAndNothingElse) {
    const auto& runs = GenuineRuns();
    ASSERT_GE(runs.size(), 8u);
    // Four players, two runs each; the last genuine runs are kept for after the bans.
    std::vector<Sent> sent;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string player = "p" + std::to_string(i % 4);
        auto res = Post(runs[i], player);
        ASSERT_TRUE(res && res->status == 201) << (res ? res->body : "no answer");
        sent.push_back({player, runs[i]["score"]});
    }
    std::vector<std::string> banned;
    ASSERT_EQ(Board(), Model(sent, banned));

    // Hiding the top entry's run: its player falls back to their other run, the rest keep
    // their order; restoring it gives back the board as it was.
    const std::vector<Entry> before = Board();
    const std::string top = before[0].player;
    const auto topRun = std::find_if(sent.begin(), sent.end(), [&](const Sent& s) {
        return s.player == top && s.score == before[0].score;
    });
    const std::string id = RunId(top, before[0].score);
    auto [code, out] = Admin({"hide", id});
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("hid run " + id), std::string::npos) << out;
    topRun->hidden = true;
    EXPECT_EQ(Board(), Model(sent, banned));
    std::tie(code, out) = Admin({"restore", id});
    EXPECT_EQ(code, 0) << out;
    topRun->hidden = false;
    EXPECT_EQ(Board(), before);

    // A rename keeps every rank.
    std::tie(code, out) = Admin({"rename", "p1", "renamed"});
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("2 runs"), std::string::npos) << out;
    for (auto& s : sent)
        if (s.player == "p1") s.player = "renamed";
    EXPECT_EQ(Board(), Model(sent, banned));

    // A ban takes the player off the board and refuses their runs, under the name and from the
    // install that sent its runs (all genuine runs come from one install here).
    std::tie(code, out) = Admin({"ban", "p2"});
    EXPECT_EQ(code, 0) << out;
    banned.push_back("p2");
    EXPECT_EQ(Board(), Model(sent, banned));
    auto res = Post(runs[8], "p2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_NE(res->body.find("banned"), std::string::npos) << res->body;
    std::tie(code, out) = Admin({"unban", "p2"});
    EXPECT_EQ(code, 0) << out;
    banned.clear();
    EXPECT_EQ(Board(), Model(sent, banned));

    // A blocked prefix refuses runs and tokens from it; unblocked, the same run is ranked.
    std::tie(code, out) = Admin({"block", "127.0.0.9"});
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("127.0.0.0/24"), std::string::npos) << out;
    res = Post(runs[8], "p3");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_NE(res->body.find("blocked"), std::string::npos) << res->body;
    res = http->Post("/v1/tokens", json{{"install", std::string(32, 'a')}}.dump(),
                     "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_EQ(Board(), Model(sent, banned));
    std::tie(code, out) = Admin({"unblock", "127.0.0.0/24"});
    EXPECT_EQ(code, 0) << out;
    res = Post(runs[8], "p3");
    ASSERT_TRUE(res && res->status == 201) << (res ? res->body : "no answer");
    sent.push_back({"p3", runs[8]["score"]});
    EXPECT_EQ(Board(), Model(sent, banned));

    // Wrong input changes nothing and says why, with a failing exit.
    const std::vector<Entry> now = Board();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } wrong[] = {
        {{"hide", "999999"}, "no run 999999"},
        {{"restore", id}, "shown already"},
        {{"rename", "nobody-here", "x"}, "no runs are stored"},
        {{"rename", "p0", "p3"}, "in use"},
        {{"unban", "p0"}, "not banned"},
        {{"block", "not-an-address"}, "not an IP address"},
        {{"block", "10.0.0.0/4"}, "prefix length"},
        {{"unblock", "192.0.2.0/24"}, "not blocked"},
    };
    for (const auto& w : wrong) {
        std::tie(code, out) = Admin(w.args);
        EXPECT_EQ(code, 1) << w.args[0] << ": " << out;
        EXPECT_NE(out.find(w.says), std::string::npos) << w.args[0] << ": " << out;
    }
    EXPECT_EQ(Board(), now);

    std::string error;
    auto store = server::OpenStore(database, dir / "server", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Check(), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, ModerationTest, ::testing::Values("sqlite", "postgresql"));

// The outlier rule on a board of made-up runs: one far above a board of ordinary ones is flagged
// with its reason; a short run, a hidden one and a board too small to judge are not.
TEST(Outliers, OnlyARunFarAboveItsBoardIsFlagged) {
    TempDir dir;
    std::string error;
    auto store = server::OpenStore("", dir.path(), &error);
    ASSERT_TRUE(store) << error;
    int n = 0;
    const auto add = [&](const std::string& board, const std::string& player, int64_t score,
                         int64_t frames) {
        server::AcceptedRun run;
        run.board = board;
        run.player = player;
        run.version = "v";
        run.replay = "r";
        run.key = "run-key-" + std::to_string(++n);
        run.fingerprint = std::to_string(n);
        run.score = score;
        run.frames = frames;
        EXPECT_EQ(store->Add(run).outcome, server::StoreResult::Outcome::Stored);
    };
    // Ten ordinary runs of 40 to 58 points a minute, a minute to three long.
    const std::vector<std::string> players = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    for (int i = 0; i < 10; ++i)
        add("b", players[static_cast<std::size_t>(i)], (40 + 2 * i) * (1 + i % 3),
            3600 * (1 + i % 3));
    add("b", "cheat", 900, 3600);     // 900 a minute
    add("b", "quick", 100, 60);       // 6000 a minute, but one second long
    add("small", "s1", 10000, 3600);  // a board of two runs
    add("small", "s2", 10, 3600);
    const auto flagged = server::FindOutliers(*store);
    ASSERT_EQ(flagged.size(), 1u);
    EXPECT_EQ(flagged[0].run.player, "cheat");
    EXPECT_NEAR(flagged[0].perMinute, 900, 1e-9);
    EXPECT_NE(flagged[0].reason.find("median"), std::string::npos) << flagged[0].reason;
    // Hidden, it is no longer listed; a board with a run hidden stays judged by the rest.
    ASSERT_TRUE(server::Moderation(*store).Hide(flagged[0].run.id).ok);
    EXPECT_TRUE(server::FindOutliers(*store).empty());
}

}  // namespace
}  // namespace hop::test
