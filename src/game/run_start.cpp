#include "game/run_start.h"

#include "game/common_functions.h"
#include "game/gamescene.h"
#include "game/watching.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/run_seeds.h"
#include "hop/platform/services/services.h"

namespace hop {

void StartRun() {
    // A run being watched is not the player's: the board hears nothing of it.
    if (Watching::active()) {
        RunSeeds::BeginRun(std::nullopt);
        return;
    }
    IRunBoard& board = Services::board();
    const std::optional<RunToken> token = board.TakeToken();
    RunStartInfo start;
    start.world = PlayerPrefs::GetInt(keys::kWorld);
    start.worldScore = PlayerPrefs::GetInt(keys::kWorldScore);
    start.best = PlayerPrefs::GetInt(keys::kScore);
    start.again = gamescene::isGameStart;
    start.seed = RunSeeds::BeginRun(token ? std::optional<uint32_t>(token->seed) : std::nullopt);
    // A replay fed into the session may name another seed: the token is then not this run's.
    if (token && token->seed == start.seed) start.token = token->token;
    board.RunStarted(start);
}

}  // namespace hop
