#pragma once
// Whether a card of the outside facilities (a house advert, the leaderboard view) is over the
// screen. While one is up, a tap or key press belongs to the card: the menu's buttons and back
// key leave it alone.
namespace hop {

bool FacilityCardShown();

}  // namespace hop
