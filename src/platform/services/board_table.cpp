/*
 * Measures the widest rank and score among the rows to be shown, then writes each row padded to
 * those widths.
 */
#include "hop/platform/services/board_table.h"

#include <algorithm>

namespace hop {
namespace {

// Counts `digits`, not `out`, because a figure space takes several bytes: "7" at width 3 gets two
// of them.
std::string Padded(const std::string& digits, std::size_t width) {
    std::string out;
    for (std::size_t i = digits.size(); i < width; ++i) out += "\u2007";
    return out + digits;
}

// The name cut after kBoardNameChars code points (an invalid byte counts as one).
std::string Cut(const std::string& name) {
    std::size_t at = 0, count = 0;
    while (at < name.size() && count < kBoardNameChars) {
        // One lead byte, then its continuation bytes (10xxxxxx), so the cut never splits a
        // character: "é" (C3 A9) moves `at` by two and `count` by one.
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
        ++count;
    }
    return at < name.size() ? name.substr(0, at) + "\u2026" : name;
}

}  // namespace

std::string BoardTable(const std::vector<BoardRow>& rows, std::size_t maxRows) {
    const std::size_t n = std::min(rows.size(), maxRows);
    std::size_t scoreDigits = 1, rankDigits = 1;
    // Rows past `n` are not measured, so a long score that isn't shown widens nothing.
    for (std::size_t i = 0; i < n; ++i) {
        scoreDigits = std::max(scoreDigits, std::to_string(rows[i].score).size());
        rankDigits = std::max(rankDigits, std::to_string(rows[i].rank).size());
    }
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) text += "\n";
        text += Padded(std::to_string(rows[i].rank), rankDigits) + ".   " +
                Padded(std::to_string(rows[i].score), scoreDigits) + "   " + Cut(rows[i].player);
    }
    return text;
}

}  // namespace hop
