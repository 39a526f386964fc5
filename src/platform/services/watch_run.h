#pragma once
/// \file
/// A ranked run of an online board, to watch: what the board server answers for
/// `GET /v1/boards/{id}/runs/{run}/replay`. The text is the game's replay format (input_replay.h)
/// for the one run, from the frame its game scene loaded, with a seed line at frame 0, after a
/// header of comment lines the replay reader skips. One of them, `#run`, says how the run started
/// and what it scored:
///
/// \verbatim
///   # run 17 of board leaderboard_high_scores, by player-3f2a
///   #run world=0 worldscore=0 best=12 again=0 score=42
///   0 seed 2785513219
///   0 dt 0.0166667
///   ...
/// \endverbatim
///
/// `world` is the world the run started in (0 for world 1), `worldscore` the points it started
/// that world with, `best` the player's best then, `again` 1 when it came from "play again" (no
/// first press starts it) and `score` the score the board ranked it with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hop/platform/input/input_replay.h"
#include "hop/platform/services/run_board.h"

namespace hop {

/// A run to watch, read from the board's answer.
struct WatchRun {
    RunStartInfo start;  ///< how it started (the seed is the replay's, the token empty)
    int64_t score = 0;   ///< the score the board ranked it with
    Replay replay;       ///< its inputs
};

/// The longest answer taken for a run to watch: a board keeps replays of up to 2 MiB (its largest
/// request body), and the header is short.
inline constexpr std::size_t kMaxWatchReply = (2u << 20) + (4u << 10);

/// The board's answer: `title` (one line of text, no line break) as the first comment, then the
/// `#run` line, then the canonical replay `replayText`.
std::string FormatWatchRun(const std::string& title, const RunStartInfo& start, int64_t score,
                           const std::string& replayText);
/// Reads an answer; nullopt with `error` set ("line N: ..." for a bad replay, or what is wrong
/// with the `#run` line, or "no #run line") when it is not a run to watch.
std::optional<WatchRun> ParseWatchRun(std::string_view text, std::string* error);
/// Downloads and reads the run to watch at `url` (the replay's address on a board server:
/// https://, or http:// on this machine) through the HTTP client module: at most kMaxWatchReply
/// bytes, taken as sent. Waits for the answer. Nullopt with `error` set to what the player should
/// be told (the board's own reason for a refusal, such as an unknown run) when there is no run.
std::optional<WatchRun> DownloadWatchRun(const std::string& url, std::string* error);

}  // namespace hop
