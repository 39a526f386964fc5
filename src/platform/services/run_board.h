#pragma once
/// \file
/// The online board the game's runs go to. The game tells it when a run ends; the board sends the
/// run in the background (no frame waits on it) and keeps the latest standings it fetched, which
/// the leaderboard card shows. Without a board server (the default) it does nothing, and the card
/// shows the local board as before.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hop {

/// The standings a board server sent.
struct BoardStanding {
    /// One row of the top.
    struct Row {
        /// the rank (1 for the best)
        int64_t rank = 0;
        /// the player's name
        std::string player;
        /// the score
        int64_t score = 0;
        /// the board's id of the run it shows, whose replay can be watched (0: not known)
        int64_t run = 0;
    };
    std::vector<Row> top;  ///< the global top 10
    int64_t ownRank = 0;   ///< the player's rank (0: not on the board yet)
    /// the player's best score on the board
    int64_t ownBest = 0;
};

/// How a run started: what the board's replay of it starts from.
struct RunStartInfo {
    /// the seed of the run's world
    uint32_t seed = 0;
    /// The world the run starts in, the score it starts that world at, and the player's best so
    /// far.
    ///@{
    int world = 0, worldScore = 0, best = 0;
    ///@}
    bool again = false;  ///< started from "play again": it runs without waiting for a first press
    std::string token;   ///< the board's token the run was started under ("" if none)
};

/// A board's permission for one ranked run, with the seed that run plays.
struct RunToken {
    /// the token to send with the run
    std::string token;
    /// the seed the run must play
    uint32_t seed = 0;
};

/// The online board (see the file's description); called on the main thread.
class IRunBoard {
  public:
    virtual ~IRunBoard() = default;
    /// True when a board server is configured.
    virtual bool online() const = 0;
    /// A token for the run about to start, from the stock kept; nullopt when there is none (the
    /// run is then not ranked). Never waits on the network.
    virtual std::optional<RunToken> TakeToken() { return std::nullopt; }
    /// A run started (told before its first frame).
    virtual void RunStarted(const RunStartInfo&) {}
    /// The run started last ended with this score: queue it and send it when the server can be
    /// reached.
    virtual void RunEnded(int64_t score) = 0;
    /// The standings last fetched; nullopt while the server cannot be reached.
    virtual std::optional<BoardStanding> Standing() const = 0;
    /// What the player should know of their runs ("" when all is well): a run not ranked, or one
    /// the board refused (with the board's reason, such as "update the game").
    virtual std::string Note() const { return ""; }
    /// True while the player has not chosen the name their runs go under: ended runs wait in the
    /// queue, unsent, and the game asks for a name (SetPlayerName).
    virtual bool NeedsPlayerName() const { return false; }
    /// The name runs go under from now on, those waiting for one included; kept for later
    /// starts. The caller checks it first (NameProblem).
    virtual void SetPlayerName(const std::string&) {}
    /// The address of the replay of run `run` (a row's BoardStanding::Row::run), to watch it
    /// (watch_run.h); "" where runs of this board cannot be watched.
    virtual std::string RunReplayUrl(int64_t /*run*/) const { return ""; }
};

/// No board server: runs stay on the device.
class LocalRunBoard : public IRunBoard {
  public:
    bool online() const override { return false; }
    void RunEnded(int64_t) override {}
    std::optional<BoardStanding> Standing() const override { return std::nullopt; }
};

}  // namespace hop
