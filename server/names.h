#pragma once
// What the server accepts as a player's name and a board's id.
#include <string>
#include <string_view>

#include "hop/platform/services/player_name.h"

namespace hop::server {

// The names players go by, shared with the game (it checks them before it sends or draws one).
using hop::IsUtf8;
using hop::kMaxNameCodePoints;
using hop::NameProblem;
// Board ids: 1 to 64 of A-Z a-z 0-9 . _ -
bool IsBoardId(std::string_view id);
// A client's id for a run: 8 to 64 of A-Z a-z 0-9 - _
bool IsRunKey(std::string_view key);

}  // namespace hop::server
