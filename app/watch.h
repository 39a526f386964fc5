#pragma once
// `hopball --watch`: a ranked run of the online board, played in the game as it was played.
// The run is named by the address of its replay on a board server
// (https://host/v1/boards/ID/runs/N/replay, http:// on this machine only), or by its number N on
// the board server the game is set to (--leaderboard, else the settings' BoardUrl) and the
// game's own board. It is downloaded once, through the HTTP client module (at most a replay's
// largest answer, taken as sent), and watched as game/watching.h says: nothing is sent and the
// player's progress is left as it was. The program ends a moment after the run's game over;
// the summary's score is the run's.
#include <optional>

#include "app/run.h"
#include "hop/platform/services/watch_run.h"

namespace hop {

class Engine;

// The run --watch names; nullopt (with the reason on stderr) when it cannot be had.
std::optional<WatchRun> FetchRunToWatch(const RunConfig& cfg);
// With the start scene loaded: sets up the run and loads the game scene to play it; false (with
// the reason on stderr) when the game scene cannot load.
bool StartWatching(Engine& engine, WatchRun run);

}  // namespace hop
