// Fuzz target: leaderboard.json in a data directory, loaded and written back by one score.
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "hop/platform/services/local_leaderboard.h"

HOP_FUZZ_TARGET(leaderboard) {
    hopfuzz::ClearScratch();
    hopfuzz::WriteInput("leaderboard.json", input);
    hop::LocalLeaderboard board(hopfuzz::ScratchDir().string());
    std::string error;
    board.Submit("high", "fuzz", 7, error);
}
