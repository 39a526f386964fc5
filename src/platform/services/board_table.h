#pragma once
/// \file
/// A board's rows as one block of text: rank, score and name on each line, the numbers lined up in
/// a proportional font (padded on the left with figure spaces, as wide as a digit) and names longer
/// than kBoardNameChars code points cut with an ellipsis. The game's scores card and the local
/// facilities' leaderboard view both show boards this way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hop {

/// One row of a board table.
struct BoardRow {
    /// The row's rank (1 for the best) and score.
    ///@{
    int64_t rank = 0, score = 0;
    ///@}
    /// The player's name.
    std::string player;
};

/// The rows shown by default.
inline constexpr std::size_t kBoardRows = 10;
/// The longest name shown, in code points; longer ones are cut.
inline constexpr std::size_t kBoardNameChars = 14;

/// At most `maxRows` rows, one a line, without a newline after the last.
std::string BoardTable(const std::vector<BoardRow>& rows, std::size_t maxRows = kBoardRows);

}  // namespace hop
