// The board clients' shared queue: what an answer of the server does to a queued run, and what
// is read from the board's answers (whatever a server sends).
#include "hop/platform/services/run_board_queue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "hop/platform/data/atomic_file.h"

namespace hop {
namespace {

namespace fs = std::filesystem;

// The process id in the directory name keeps test processes that run at the same time apart.
class RunBoardQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hop-board-queue-" + std::to_string(::getpid()));
        // Files left by an earlier process with the same id would upset the count of queued runs.
        // The directory is not made here, so the first QueueRun has to manage without it.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RunBoardQueue, RunsAreQueuedInOrderAndSettledByTheAnswer) {
    const struct {
        int status;
        board::Sent outcome;
    } cases[] = {
        {201, board::Sent::Stored},   // stored now
        {200, board::Sent::Stored},   // the server knew the run already: not refused
        {422, board::Sent::Refused},  // the replay does not score the claim
        {409, board::Sent::Refused},  // another version
        {0, board::Sent::Later},      // no answer
        {429, board::Sent::Later},    // too many runs from this address
        {503, board::Sent::Later},    // busy
        {500, board::Sent::Later},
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
        EXPECT_EQ(board::SettleRun(file, c.status, R"({"error":"why"})"), c.outcome) << c.status;
        EXPECT_EQ(fs::exists(file), c.outcome == board::Sent::Later) << c.status;
        EXPECT_EQ(fs::exists(file + ".refused"), c.outcome == board::Sent::Refused) << c.status;
        if (c.outcome == board::Sent::Refused) {
            const std::string note = *ReadFileText(file + ".refused.reason");
            EXPECT_EQ(note.rfind(std::to_string(c.status) + R"( {"error":"why"})" + "\n", 0), 0u)
                << note;
            // Only a refusal for another version asks the player to update.
            EXPECT_EQ(note.find("update the game") != std::string::npos, c.status == 409) << note;
        }
    }
}

TEST(RunBoardAnswers, StandingsTakeOnlyWellFormedRows) {
    // Rows 2 to 5 each have one bad field: a text rank, a numeric player, a negative score, a
    // fractional score. Row 6 keeps its rank of 6 although it becomes the second entry.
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
    // A bad row is dropped alone, but an answer without an entries array gives no standings at
    // all.
    for (const char* answer : {"", "[]", R"({"entries":{}})", "not json", R"({"entries":"x"})"})
        EXPECT_FALSE(board::ParseTop(answer)) << answer;

    BoardStanding own;
    board::ParseOwn(R"({"entries":[{"rank":9,"player":"bo","score":5},
                                   {"rank":12,"player":"ana","score":3}]})",
                    "ana", own);
    EXPECT_EQ(own.ownRank, 12);
    EXPECT_EQ(own.ownBest, 3);
    // The same object is passed again, still holding 12, so a reset or a partial write would show.
    board::ParseOwn(R"({"entries":[{"rank":true,"player":"ana","score":3}]})", "ana", own);
    EXPECT_EQ(own.ownRank, 12) << "a bad row changes nothing";
}

}  // namespace
}  // namespace hop
