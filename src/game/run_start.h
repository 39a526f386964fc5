#pragma once
// A run starts when the game scene loads: its random source is seeded afresh (with the online
// board's token seed when the board has one in stock) and the board is told how the run starts,
// which is what replaying the run alone needs.
namespace hop {

void StartRun();

}  // namespace hop
