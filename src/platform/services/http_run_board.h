#pragma once
/// \file
/// The online board over HTTP: a run that ends is written to the queue directory (one JSON file
/// a run, written atomically) on its game-over frame, so that quitting never loses it; a
/// background thread sends the queued runs in order and fetches the standings. A run the server
/// accepts or refuses for good leaves the queue (a refused one is kept beside it as
/// "\<file\>.refused"); while the server cannot be reached, or is busy, the runs stay queued and
/// are sent on a later try, also by a later start of the game. On the desktop a thread sends them
/// through the HTTP client module (http_client.h), where the HTTP library is built in and the
/// module loads (HttpRunBoardAvailable()); in the browser the page's own requests do, between
/// frames (fetch_run_board.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hop/platform/input/input_replay.h"
#include "hop/platform/services/run_board.h"

namespace hop {

/// What MakeHttpRunBoard needs.
struct RunBoardConfig {
    std::string url;    ///< the server, e.g. "http://127.0.0.1:8080"
    std::string board;  ///< the board's id (the leaderboard id of the settings)
    /// the player's name, as sent with each run; "" until the player chooses one (runs wait,
    /// see IRunBoard::NeedsPlayerName)
    std::string player;
    /// where a name chosen while the game runs is kept ("": not kept)
    std::string nameFile;
    std::string version;     ///< the game's version
    std::string queueDir;    ///< where runs wait to be sent
    std::string installKey;  ///< the install's secret key ("": runs are not ranked)
    std::string tokenStock;  ///< the file of the token stock ("": none is kept)
    /// The inputs of the run started last, up to the frame running now (called on the main
    /// thread when a run ends).
    std::function<Replay()> replay;
    /// Seconds between tries while the server cannot be reached.
    int retrySeconds = 15;
    /// False for runs no player played (a bot, a replay, a headless or fixed-clock run): the
    /// board is read (the card) but no run, queued or new, is sent and no token fetched.
    bool sendRuns = true;
};

/// True when runs can be sent over HTTP here (the client module loads, or in the browser).
bool HttpRunBoardAvailable();
/// Null when the HTTP library is not built in.
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig config);

}  // namespace hop
