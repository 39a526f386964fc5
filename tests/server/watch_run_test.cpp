// The board's answer for a run to watch: what the server writes the game reads back, and what is
// not a run to watch is refused with the reason.
#include "hop/platform/services/watch_run.h"

#include <gtest/gtest.h>

#include <string>

namespace hop::test {
namespace {

// Sends a watched run through FormatWatchRun and ParseWatchRun, then feeds the parser a table of
// malformed texts. The start and score travel on the #run line, the seed and end in the replay
// lines below it. A refusal must both yield no run and put its reason in the error string.
TEST(WatchRun, TheServersAnswerReadsBackAndOthersAreRefused) {
    RunStartInfo start;
    start.world = 2;
    start.worldScore = 17;
    start.best = 99;
    start.again = true;
    const std::string text =
        FormatWatchRun("run 5 of board b, by ana", start, 41, "0 seed 77\n0 down 0 1 2\n90 end\n");
    std::string error;
    const auto run = ParseWatchRun(text, &error);
    ASSERT_TRUE(run) << error;
    // start.seed is not assigned above; 77 comes from the replay text's seed event.
    EXPECT_EQ(run->start.seed, 77u);
    EXPECT_EQ(run->start.world, 2);
    EXPECT_EQ(run->start.worldScore, 17);
    EXPECT_EQ(run->start.best, 99);
    EXPECT_TRUE(run->start.again);
    EXPECT_EQ(run->score, 41);
    EXPECT_EQ(run->replay.endFrame, 90);

    const std::string good = "#run world=0 worldscore=0 best=0 again=0 score=3\n";
    const struct {
        std::string text, why;
    } bad[] = {
        {"0 seed 1\n5 end\n", "no #run line"},
        {"<html>busy</html>", "no #run line"},
        {"#run world=0 worldscore=0 best=0 again=0\n0 seed 1\n", "no score="},
        {"#run world=9 worldscore=0 best=0 again=0 score=1\n0 seed 1\n", "world must be"},
        {"#run world=0 worldscore=-1 best=0 again=0 score=1\n", "not a whole number"},
        {"#run world=0 worldscore=x best=0 again=0 score=1\n", "not a whole number"},
        {good + "5 end\n", "names no seed"},
        {good + "0 seed 1\n40 seed 2\n50 end\n", "more than the one run"},
        {good + "0 seed 1\n3 hop\n", "line 3: unknown event"},
    };
    for (const auto& c : bad) {
        // Emptied so that a reason left by an earlier row cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(ParseWatchRun(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace hop::test
