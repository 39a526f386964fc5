#pragma once
// The online board the game's runs go to. The game tells it when a run ends; the board sends the
// run in the background (no frame waits on it) and keeps the latest standings it fetched, which
// the leaderboard card shows. Without a board server (the default) it does nothing, and the card
// shows the local board as before.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hop {

struct BoardStanding {
    struct Row {
        int64_t rank = 0;
        std::string player;
        int64_t score = 0;
    };
    std::vector<Row> top;  // the global top 10
    int64_t ownRank = 0;   // the player's rank (0: not on the board yet)
    int64_t ownBest = 0;
};

class IRunBoard {
  public:
    virtual ~IRunBoard() = default;
    // True when a board server is configured.
    virtual bool online() const = 0;
    // A run ended with this score: queue it and send it when the server can be reached.
    virtual void RunEnded(int64_t score) = 0;
    // The standings last fetched; nullopt while the server cannot be reached.
    virtual std::optional<BoardStanding> Standing() const = 0;
};

// No board server: runs stay on the device.
class LocalRunBoard : public IRunBoard {
  public:
    bool online() const override { return false; }
    void RunEnded(int64_t) override {}
    std::optional<BoardStanding> Standing() const override { return std::nullopt; }
};

}  // namespace hop
