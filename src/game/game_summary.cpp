// The game's keys of the run summary: the running score, the stored progress and the totals of
// the program run.
#include "game/ball_script.h"
#include "game/common_functions.h"
#include "game/game_stats.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/summary.h"

namespace hop {
namespace {
void WriteGameSummary(SummaryWriter& w) {
    const ballScript* ball = FindObjectOfType<ballScript>(true);
    w.Int("score", ball ? ball->currentScore() : 0);
    w.Int("best", PlayerPrefs::GetInt(keys::kScore));
    w.Int("world", PlayerPrefs::GetInt(keys::kWorld));
    w.Int("worldscore", PlayerPrefs::GetInt(keys::kWorldScore));
    w.Int("gameovers", GameStats::gameOvers);
    w.Int("points", GameStats::points);
}
[[maybe_unused]] const bool registered = RegisterSummaryProvider(&WriteGameSummary);
}  // namespace
}  // namespace hop
