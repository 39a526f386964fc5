#pragma once
/// \file
/// The local leaderboard: the best scores of each board, kept in "leaderboard.json" in the
/// player's data directory as { "\<board id\>": [ { "player": "name", "score": 12 }, ... ] }, best
/// first, at most kMaxEntries per board. Every change is written atomically and durably.
/// Nothing of a file is thrown away: one that is not a JSON object is moved aside with a warning
/// and the boards start empty; a board that is not a list is kept as it is; a malformed entry is
/// dropped with a warning after the original file is copied once to "leaderboard.json.bad-values";
/// boards out of order are sorted and negative scores clamped to 0, with a warning. A file that
/// cannot be read, or a data directory another instance holds (DataDirectory), leaves the file
/// untouched: this run keeps its scores in memory and says so (SaveStatus). Without a data
/// directory the boards live in memory.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hop {

/// The local leaderboard (see the file's description).
class LocalLeaderboard {
  public:
    /// The most entries a board keeps.
    static constexpr std::size_t kMaxEntries = 10;
    /// One score on a board.
    struct Entry {
        /// the player's name
        std::string player;
        /// the score, never negative
        int64_t score = 0;
    };

    /// The boards of "leaderboard.json" in `directory` (read now); "" keeps them in memory only.
    explicit LocalLeaderboard(std::string directory);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    /// Adds a score; false (with the reason in `error`) when the file cannot be written, in which
    /// case the boards stay as they were (also when the boards cannot be saved at all: the file
    /// could not be read, or the directory is another instance's).
    bool Submit(const std::string& board, const std::string& player, int64_t score,
                std::string& error);
    /// The board's entries, best first; empty for an unknown board.
    const std::vector<Entry>& Entries(const std::string& board) const;
    /// The file's path; "" without a data directory.
    std::string FilePath() const;

  private:
    void Load();
    /// Claims the data directory when first needed (see DataDirectory); false when the boards
    /// cannot be saved.
    bool Claim();
    std::string dir_;
    bool writable_ = false, claimed_ = false;
    bool elsewhere_ = false;  ///< the directory is another instance's
    std::string notSaving_;   ///< why the boards cannot be saved, when they cannot
    std::map<std::string, std::vector<Entry>> boards_;
    /// Boards that are not lists, written back as they were read.
    nlohmann::json kept_ = nlohmann::json::object();
};

}  // namespace hop
