#pragma once
/// \file
/// What every board client does the same way, whatever carries its requests: the body of a run,
/// the queue of runs waiting in the data directory (one JSON file a run, written atomically, sent
/// in the order of their names), what the server's answer means for a queued run, and the
/// standings read from the board's answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hop/platform/input/input_replay.h"
#include "hop/platform/services/http_run_board.h"

namespace hop::board {

/// The request paths of the board `config.board`, and of the tokens.
std::string RunsPath(const RunBoardConfig& config);
/// The path of the install's signed delete of its runs (board_signature.h).
std::string DeletePath(const RunBoardConfig& config);
/// 128 random bits as hex (a run's id, a request's nonce).
std::string RandomId();
/// The request path for tokens.
inline constexpr const char* kTokensPath = "/v1/tokens";
std::string TopPath(const RunBoardConfig& config);  ///< the top 10
/// the place of `player` on the board
std::string OwnPath(const RunBoardConfig& config, const std::string& player);
/// The replay of run `run` of the board, to watch (watch_run.h).
std::string WatchPath(const RunBoardConfig& config, int64_t run);

/// The body of a run that started as `start` and ended with `score`, with a fresh run id (so that
/// the server knows a run sent twice) and the install's key, which its token is bound to.
std::string RunBody(const RunBoardConfig& config, const RunStartInfo& start, int64_t score,
                    const Replay& replay);

/// The install's key: a random secret made on the first start with a board and kept in the data
/// directory ("board-install.key", readable by its owner alone); "" when it can be neither read
/// nor made (the runs are then not ranked).
std::string InstallKey(const std::string& dataDir);

/// The file of the name the player's runs go under: in the data directory ("board-name"),
/// beside the preferences (which hold numbers only).
std::string PlayerNameFile(const std::string& dataDir);
/// The name kept in `file`; "" when none was chosen or the kept one is not valid.
std::string KeptPlayerName(const std::string& file);
/// Keeps `name` in `file` (written atomically); false, with a message, when it cannot.
bool KeepPlayerName(const std::string& file, const std::string& name);
/// A neutral name, "player-" and four random hex digits: what runs go under when the player
/// chose none (a bot's session, or the player skipped the question).
std::string NeutralPlayerName();
/// The queued run `body` with `player` as its name when it was queued without one (before the
/// player chose a name); any other body unchanged.
std::string NamedRun(const std::string& body, const std::string& player);

/// The stock of run tokens kept in the data directory ("board-tokens.json"), oldest first; a
/// token must start its run before `startBy` (seconds since the epoch, by this device's clock).
struct StockToken {
    /// the token and its seed
    RunToken token;
    /// the last moment it may start a run, seconds since the epoch
    int64_t startBy = 0;
};
inline constexpr std::size_t kTokenStockLow = 4;  ///< fetch more below this many
/// The stock in the file; empty when it is missing or unreadable (bad entries are skipped).
std::vector<StockToken> ReadStock(const std::string& path);
/// Takes the oldest token that may still start a run at `now` (dropping those that may not).
std::optional<RunToken> TakeStockToken(std::vector<StockToken>& stock, int64_t now);
/// Writes the stock atomically; false when it cannot.
bool WriteStock(const std::string& path, const std::vector<StockToken>& stock);
/// The body asking for tokens, and the tokens of the server's answer (given at `now`).
std::string TokensBody(const std::string& installKey);
/// The tokens of the server's answer, each to start by `now` plus the time the server gave.
std::vector<StockToken> ParseTokens(const std::string& answer, int64_t now);
/// This device's clock, seconds since the epoch.
int64_t NowSeconds();

/// The queue keeps at most this many runs and bytes: past either, the oldest runs are dropped
/// (with a log line) to make room for the newest.
/// The two bounds.
///@{
inline constexpr std::size_t kMaxQueuedRuns = 200;
inline constexpr std::uintmax_t kMaxQueuedBytes = 16u << 20;
///@}

/// Makes the queue directory and, when this process owns the data directory it lies in
/// (DataDirectory), removes the temporary files of writes a killed run left there.
void PrepareQueue(const std::string& queueDir);

/// Writes the run to the queue directory under a name that sorts after the runs queued before it
/// (`sequence` counts this client's runs), then drops the oldest runs past the queue's bounds;
/// false, with a message in the log, when it cannot. Called on the game's thread, as the run ends.
bool QueueRun(const std::string& queueDir, const std::string& body, int64_t sequence,
              std::size_t maxRuns = kMaxQueuedRuns, std::uintmax_t maxBytes = kMaxQueuedBytes);

/// The queued runs, oldest first.
std::vector<std::string> QueuedRuns(const std::string& queueDir);

/// What became of a queued run the server answered.
enum class Sent {
    Stored,   ///< the server has the run: it leaves the queue
    Refused,  ///< refused by a rule: kept aside as "\<file\>.refused" with the reason beside it
    Later,    ///< not reachable, busy, failing, or an answer that names no rule: stays queued
};
/// Settles a queued run by the server's answer (`status` 0: no answer) and says what became of it.
/// Only a 4xx with the board's {"error": ...} is a rule refusing the run; `reason` gets its text.
Sent SettleRun(const std::string& file, int status, const std::string& answer,
               std::string* reason = nullptr);

/// What the leaderboard card says (in lines that fit it) of a run that is not ranked, or that the
/// board refused; the whole reason is in the queue beside the run ("\<file\>.reason").
inline constexpr const char* kNoTokenNote = "last run not ranked: it began without a token";
/// The card's line for a refused run with this reason.
std::string RefusedNote(const std::string& reason);
/// Keeps the note beside the queue ("note.txt") so that a later start still says it; "" removes it.
void KeepNote(const std::string& queueDir, const std::string& note);
/// The note kept; "" when none is.
std::string ReadNote(const std::string& queueDir);

/// Keeps a run that cannot be ranked (no token) beside the queue as "\<name\>.unranked", with why.
void SetAsideUnranked(const std::string& queueDir, const std::string& body, int64_t sequence,
                      const std::string& why);

/// The standings from the answer to TopPath; nullopt when it is not a board's answer.
std::optional<BoardStanding> ParseTop(const std::string& answer);
/// Adds the player's rank and best from the answer to OwnPath, when it has them.
void ParseOwn(const std::string& answer, const std::string& player, BoardStanding& standing);

}  // namespace hop::board
