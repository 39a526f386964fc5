/*
 * Turns the --watch text into a replay address, downloads the run behind it and hands that run to
 * the game scene. FetchRunToWatch comes first and yields the run or nullopt; StartWatching then
 * takes ownership of it. The address helper reports failure as an empty string and leaves the
 * reason in a string its caller prints.
 */
#include "app/watch.h"

#include <cstdio>
#include <string>

#include "game/common_functions.h"
#include "game/watching.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/data/number_text.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/services/board_url.h"
#include "hop/platform/services/http_run_board.h"
#include "hop/platform/services/run_board_queue.h"

namespace hop {
namespace {

// The replay's address: as given, or that of run N of the game's board on its board server.
std::string WatchUrl(const RunConfig& cfg, std::string& why) {
    int64_t number = 0;
    // Text that does not parse as a decimal number is used as the address itself: "12" goes on to
    // look up run 12.
    if (!ParseDecimal(cfg.watch, number)) return cfg.watch;
    if (number < 1) {
        why = "--watch takes a run's number (1 or more) or the address of its replay";
        return "";
    }
    const std::string url = cfg.leaderboard.empty() ? CommonFunctions::BoardUrl : cfg.leaderboard;
    // A --leaderboard of "none" replaces BoardUrl above, so it ends here even when the settings
    // name a server.
    if (url.empty() || url == "none") {
        why = "--watch " + cfg.watch +
              " needs a board server: give --leaderboard URL or the replay's whole address";
        return "";
    }
    RunBoardConfig board;
    board.url = url;
    board.board = CommonFunctions::HighScoresId;
    return url + board::WatchPath(board, number);
}

}  // namespace

std::optional<WatchRun> FetchRunToWatch(const RunConfig& cfg) {
    std::string why;
    const std::string url = WatchUrl(cfg, why);
    if (url.empty()) {
        std::fprintf(stderr, "hopball: %s\n", why.c_str());
        return std::nullopt;
    }
    auto run = DownloadWatchRun(url, &why);
    if (!run) std::fprintf(stderr, "hopball: cannot watch %s: %s\n", url.c_str(), why.c_str());
    return run;
}

bool StartWatching(Engine& engine, WatchRun run) {
    // Logged first, because the move below gives the run away.
    Debug::Log("Watching a run of the board that scored " + std::to_string(run.score) +
               " (Escape stops it)");
    // Set up before the scene loads; End takes it back if loading fails.
    Watching::Begin(std::move(run), [] { Application::Quit(); });
    if (engine.LoadSceneNow("gamePlay")) return true;
    Watching::End();
    std::fprintf(stderr, "hopball: cannot watch: the game scene could not be loaded\n");
    return false;
}

}  // namespace hop
