#pragma once
// What every board client does the same way, whatever carries its requests: the body of a run,
// the queue of runs waiting in the data directory (one JSON file a run, written atomically, sent
// in the order of their names), what the server's answer means for a queued run, and the
// standings read from the board's answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hop/platform/input/input_replay.h"
#include "hop/platform/services/http_run_board.h"

namespace hop::board {

// The request paths of the board `config.board`.
std::string RunsPath(const RunBoardConfig& config);
std::string TopPath(const RunBoardConfig& config);  // the top 10
std::string OwnPath(const RunBoardConfig& config);  // the player's own place

// The body of a run that started as `start` and ended with `score`, with a fresh run id (so that
// the server knows a run sent twice).
std::string RunBody(const RunBoardConfig& config, const RunStartInfo& start, int64_t score,
                    const Replay& replay);

// Writes the run to the queue directory under a name that sorts after the runs queued before it
// (`sequence` counts this client's runs); false, with a message on stderr, when it cannot.
bool QueueRun(const std::string& queueDir, const std::string& body, int64_t sequence);

// The queued runs, oldest first.
std::vector<std::string> QueuedRuns(const std::string& queueDir);

enum class Sent {
    Stored,   // the server has the run: it leaves the queue
    Refused,  // refused for good: kept aside as "<file>.refused" with the reason beside it
    Later,    // not reachable, busy or failing: it stays queued for a later try
};
// Settles a queued run by the server's answer (`status` 0: no answer) and says what became of it.
Sent SettleRun(const std::string& file, int status, const std::string& answer);

// The standings from the answer to TopPath; nullopt when it is not a board's answer.
std::optional<BoardStanding> ParseTop(const std::string& answer);
// Adds the player's rank and best from the answer to OwnPath, when it has them.
void ParseOwn(const std::string& answer, const std::string& player, BoardStanding& standing);

}  // namespace hop::board
