#pragma once
/// \file
/// A player's name on an online board: the rules the board server takes names by, and the game
/// checks names by before it sends one or draws one a server sent.
#include <string>
#include <string_view>

namespace hop {

/// The longest name, in code points.
inline constexpr std::size_t kMaxNameCodePoints = 24;

/// "" when `name` is a valid player name: well-formed UTF-8, 1 to kMaxNameCodePoints printable
/// characters (no control, format or separator characters), no space at either end; otherwise
/// the reason it is not.
std::string NameProblem(std::string_view name);
/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace hop
