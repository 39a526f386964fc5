// The board clients' shared queue: what an answer of the server does to a queued run, and what
// is read from the board's answers (whatever a server sends).
#include "hop/platform/services/run_board_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/atomic_file.h"

namespace hop {
namespace {

namespace fs = std::filesystem;

class RunBoardQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hop-board-queue-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RunBoardQueue, RunsAreQueuedInOrderAndSettledByTheAnswer) {
    const std::string rule = R"({"error":"why"})";
    const struct {
        int status;
        std::string answer;
        board::Sent outcome;
    } cases[] = {
        {201, "{}", board::Sent::Stored},   // stored now
        {200, "{}", board::Sent::Stored},   // the server knew the run already: not refused
        {422, rule, board::Sent::Refused},  // the replay does not score the claim
        {409, rule, board::Sent::Refused},  // another version, a token used
        {403, rule, board::Sent::Refused},  // no token of this board
        {0, "", board::Sent::Later},        // no answer
        {429, rule, board::Sent::Later},    // too many runs from this address
        {503, rule, board::Sent::Later},    // busy
        {500, rule, board::Sent::Later},
        {404, "<html>not found</html>", board::Sent::Later},  // not the board's answer
        {408, rule, board::Sent::Later},                      // a timeout on the way
    };
    RunBoardConfig config;
    config.player = "ana";
    Replay replay;
    replay.endFrame = 3;
    for (int64_t i = 0; i < 3; ++i)
        ASSERT_TRUE(board::QueueRun(dir.string(), board::RunBody(config, {}, i, replay), i));
    const auto queued = board::QueuedRuns(dir.string());
    ASSERT_EQ(queued.size(), 3u);
    for (int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(nlohmann::json::parse(*ReadFileText(queued[i])).at("score"), i) << "in order";

    for (const auto& c : cases) {
        const std::string file = (dir / "run-1.json").string();
        ASSERT_TRUE(WriteFileAtomic(file, "{}"));
        fs::remove(file + ".refused");
        fs::remove(file + ".refused.reason");
        std::string reason;
        EXPECT_EQ(board::SettleRun(file, c.status, c.answer, &reason), c.outcome) << c.status;
        EXPECT_EQ(fs::exists(file), c.outcome == board::Sent::Later) << c.status;
        EXPECT_EQ(fs::exists(file + ".refused"), c.outcome == board::Sent::Refused) << c.status;
        if (c.outcome == board::Sent::Refused) {
            const std::string note = *ReadFileText(file + ".refused.reason");
            EXPECT_EQ(reason, c.answer == rule ? "why" : "update the game: version 9");
            EXPECT_EQ(note.rfind(std::to_string(c.status) + " " + reason + "\n", 0), 0u) << note;
            // Only a refusal for another version asks the player to update.
            EXPECT_EQ(note.find("update the game to") != std::string::npos, c.answer != rule)
                << note;
        }
    }
}

// The token stock: tokens read from the board's answer last their stated life on this device's
// clock; a run takes the oldest that may still start it; the stock survives a restart.
TEST_F(RunBoardQueue, TheTokenStockGivesTheOldestLiveTokenOnce) {
    const auto fresh = board::ParseTokens(
        R"({"tokens":[{"token":"t1","seed":7},{"token":"t2","seed":4294967295},
                      {"token":"t3","seed":-1},{"token":5,"seed":1}],"life":100})",
        1000);
    ASSERT_EQ(fresh.size(), 2u) << "rows that are not tokens are dropped";
    EXPECT_EQ(fresh[1].token.seed, 4294967295u);
    EXPECT_EQ(fresh[0].startBy, 1100);
    EXPECT_TRUE(board::ParseTokens(R"({"tokens":[{"token":"t1","seed":7}]})", 0).empty())
        << "no stated life";

    std::vector<board::StockToken> stock = {{{"old", 1}, 50}, fresh[0], fresh[1]};
    fs::create_directories(dir);
    const std::string file = (dir / "board-tokens.json").string();
    ASSERT_TRUE(board::WriteStock(file, stock));
    stock = board::ReadStock(file);
    ASSERT_EQ(stock.size(), 3u);
    const auto first = board::TakeStockToken(stock, 60);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->token, "t1") << "the expired one is dropped, not given";
    EXPECT_EQ(board::TakeStockToken(stock, 60)->token, "t2");
    EXPECT_FALSE(board::TakeStockToken(stock, 60));

    const std::string key = board::InstallKey(dir.string());
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(board::InstallKey(dir.string()), key) << "made once";
    EXPECT_EQ(fs::status(dir / "board-install.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// The queue keeps the newest runs within its bounds, dropping the oldest with a log line; the
// newest always stays, even alone over the byte bound.
TEST_F(RunBoardQueue, TheQueueIsBoundedInRunsAndBytes) {
    struct Case {
        std::size_t maxRuns;
        std::uintmax_t maxBytes;
        std::size_t bodyBytes;
        std::vector<int> kept;  // the scores left, oldest first
    };
    const Case cases[] = {
        {.maxRuns = 3, .maxBytes = 1u << 20, .bodyBytes = 10, .kept = {2, 3, 4}},
        {.maxRuns = 10, .maxBytes = 250, .bodyBytes = 100, .kept = {3, 4}},
        {.maxRuns = 10, .maxBytes = 50, .bodyBytes = 100, .kept = {4}},
        {.maxRuns = 10, .maxBytes = 1u << 20, .bodyBytes = 100, .kept = {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRuns);
        fs::remove_all(dir);
        LogCapture log;
        for (int i = 0; i < 5; ++i) {
            std::string body(c.bodyBytes, ' ');
            body[0] = static_cast<char>('0' + i);
            ASSERT_TRUE(board::QueueRun(dir.string(), body, i, c.maxRuns, c.maxBytes));
        }
        std::vector<int> kept;
        for (const auto& f : board::QueuedRuns(dir.string()))
            kept.push_back((*ReadFileText(f))[0] - '0');
        EXPECT_EQ(kept, c.kept);
        const auto warnings = log.texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 5 - c.kept.size());
        for (const auto& w : warnings)
            EXPECT_NE(w.find("dropped its oldest run run-"), std::string::npos) << w;
    }
}

// Temporary files a killed run left in the queue go when this process owns the data directory,
// and stay while another instance holds it (its write may be under way).
TEST_F(RunBoardQueue, StaleTemporaryFilesAreRemovedByTheDirectoryOwner) {
    const fs::path queue = dir / "board-queue";
    fs::create_directories(queue);
    const fs::path stale = queue / ".run-1-0001.json.tmp-abcdef";
    for (bool otherInstance : {true, false}) {
        SCOPED_TRACE(otherInstance);
        ASSERT_TRUE(WriteFileAtomic(stale.string(), "{"));
        int held = -1;
        if (otherInstance) {
            held = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        board::PrepareQueue(queue.string());
        EXPECT_EQ(fs::exists(stale), otherInstance);
        if (held >= 0) ::close(held);
    }
}

// A run is on disk the moment it ends, whatever the sender is doing (here: failing to reach a
// server); nothing waits in memory for an exit to drop.
TEST_F(RunBoardQueue, AnEndedRunIsQueuedOnDiskAtOnce) {
    if (!HttpRunBoardAvailable()) GTEST_SKIP() << "no HTTP client in this build";
    RunBoardConfig config;
    config.url = "http://127.0.0.1:1";
    config.board = "b";
    config.player = "ana";
    config.queueDir = (dir / "board-queue").string();
    config.replay = [] {
        Replay r;
        r.endFrame = 1;
        return r;
    };
    auto board = MakeHttpRunBoard(config);
    for (int i = 1; i <= 20; ++i) {
        RunStartInfo start;
        start.token = "token";  // a ranked run: it goes to the queue
        board->RunStarted(start);
        board->RunEnded(i);
        EXPECT_EQ(board::QueuedRuns(config.queueDir).size(), static_cast<std::size_t>(i));
    }
    board.reset();
    EXPECT_EQ(board::QueuedRuns(config.queueDir).size(), 20u);
}

// A hostile board's answers: no more rows than the card's ten, no name the board itself would
// refuse (control characters, a terminal's escapes), and a reason cut to 1 KiB of plain text.
TEST_F(RunBoardQueue, AHostileAnswerIsCutToWhatTheCardAndTheNoteShow) {
    nlohmann::json rows = nlohmann::json::array();
    const std::string plain = "p", hostile = "\x1b[2Jp\n";
    for (int i = 0; i < 10000; ++i) {
        const std::string name = (i % 2 ? plain : hostile) + std::to_string(i);
        rows.push_back({{"rank", i + 1}, {"player", name}, {"score", 10000 - i}});
    }
    const auto top = board::ParseTop(nlohmann::json{{"entries", rows}}.dump());
    ASSERT_TRUE(top);
    ASSERT_EQ(top->top.size(), 10u);
    for (const auto& row : top->top)
        EXPECT_EQ(row.player.find_first_of("\x1b\n"), std::string::npos);

    std::string said;
    const std::string piece = "no\x1b[31m\r\n\xc2\x85\u00e9";
    for (int i = 0; i < 100000; ++i) said.append(piece);
    fs::create_directories(dir);
    const std::string file = (dir / "run-1.json").string();
    ASSERT_TRUE(WriteFileAtomic(file, "{}"));
    std::string reason;
    ASSERT_EQ(board::SettleRun(file, 422, nlohmann::json{{"error", said}}.dump(), &reason),
              board::Sent::Refused);
    EXPECT_LE(reason.size(), 1024u);
    EXPECT_EQ(reason.rfind("no [31m  ", 0), 0u) << reason.substr(0, 40);
    for (const unsigned char c : reason) EXPECT_FALSE(c < 0x20 || c == 0x7F);
    EXPECT_EQ(reason.find("\xc2\x85"), std::string::npos);
    EXPECT_LE(fs::file_size(file + ".refused.reason"), 1100u);
}

TEST(RunBoardAnswers, StandingsTakeOnlyWellFormedRows) {
    const auto top = board::ParseTop(R"({"entries":[
        {"rank":1,"player":"ana","score":40},
        {"rank":"2","player":"bo","score":30},
        {"rank":3,"player":7,"score":20},
        {"rank":4,"player":"cy","score":-1},
        {"rank":5,"player":"di","score":1.5},
        {"rank":6,"player":"ed","score":10}]})");
    ASSERT_TRUE(top);
    ASSERT_EQ(top->top.size(), 2u);
    EXPECT_EQ(top->top[0].player, "ana");
    EXPECT_EQ(top->top[1].rank, 6);
    for (const char* answer : {"", "[]", R"({"entries":{}})", "not json", R"({"entries":"x"})"})
        EXPECT_FALSE(board::ParseTop(answer)) << answer;

    BoardStanding own;
    board::ParseOwn(R"({"entries":[{"rank":9,"player":"bo","score":5},
                                   {"rank":12,"player":"ana","score":3}]})",
                    "ana", own);
    EXPECT_EQ(own.ownRank, 12);
    EXPECT_EQ(own.ownBest, 3);
    board::ParseOwn(R"({"entries":[{"rank":true,"player":"ana","score":3}]})", "ana", own);
    EXPECT_EQ(own.ownRank, 12) << "a bad row changes nothing";
}

}  // namespace
}  // namespace hop
