#pragma once
// The local leaderboard: the best scores of each board, kept in "leaderboard.json" in the
// player's data directory as { "<board id>": [ { "player": "name", "score": 12 }, ... ] }, best
// first, at most kMaxEntries per board. Every change is written atomically. A file that cannot be
// read as such is moved aside with a warning and the boards start empty. Without a data
// directory the boards live in memory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hop {

class LocalLeaderboard {
  public:
    static constexpr std::size_t kMaxEntries = 10;
    struct Entry {
        std::string player;
        int64_t score = 0;
    };

    explicit LocalLeaderboard(std::string directory);

    // Adds a score; false (with the reason in `error`) when the file cannot be written, in which
    // case the boards stay as they were.
    bool Submit(const std::string& board, const std::string& player, int64_t score,
                std::string& error);
    const std::vector<Entry>& Entries(const std::string& board) const;
    std::string FilePath() const;

  private:
    void Load();
    std::string dir_;
    std::map<std::string, std::vector<Entry>> boards_;
};

}  // namespace hop
