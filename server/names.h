#pragma once
// What the server accepts as a player's name and a board's id.
#include <string>
#include <string_view>

namespace hop::server {

inline constexpr std::size_t kMaxNameCodePoints = 24;

// "" when `name` is a valid player name: well-formed UTF-8, 1 to kMaxNameCodePoints printable
// characters (no control, format or separator characters), no space at either end; otherwise
// the reason it is not.
std::string NameProblem(std::string_view name);
// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);
// Board ids: 1 to 64 of A-Z a-z 0-9 . _ -
bool IsBoardId(std::string_view id);
// A client's id for a run: 8 to 64 of A-Z a-z 0-9 - _
bool IsRunKey(std::string_view key);

}  // namespace hop::server
