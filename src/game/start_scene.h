#pragma once
// The scene a run starts in when none is named: the menu, else the game, else the demo ("" when
// no scene file is found). The game's executable and the board server's replays both start here.
#include <string>

namespace hop {

std::string StartScene();

}  // namespace hop
