#pragma once
// Watching a run of the online board in the game: the run plays as it was played, its recorded
// inputs fed in place of the player's (ReplayPlayback), from the world, points and best it
// started with. It is not the player's run: the player's stored values are held as they were
// (PlayerPrefs::Hold) and put back when it ends, the board is neither asked for a token nor sent
// the run, and its game over counts towards no advert turn and no leaderboard report.
//
// It ends kHoldSeconds after its replay does (its score shows on the game-over popup meanwhile),
// or when the player stops it (Escape); then the `then` given to Begin runs (the menu goes back
// to itself, `hopball --watch` ends the program). Its engine system (watching.cpp) checks that
// at the end of every frame.
#include <functional>

#include "hop/platform/services/watch_run.h"

namespace hop {

class Watching {
  public:
    // Seconds the game over stays on screen after the replay ends.
    static constexpr float kHoldSeconds = 2.5f;

    // Sets the game up to play `run` from the next load of the game scene, which the caller asks
    // for (a run watched already ends first, without its `then`).
    static void Begin(WatchRun run, std::function<void()> then);
    static bool active() { return active_; }
    // The score the board ranked the run watched last with (-1: none was).
    static int64_t boardScore() { return boardScore_; }
    // Ends it now and runs its `then` (nothing when none is watched).
    static void End();
    // Once a frame: ends it when its replay was stopped, or ended kHoldSeconds ago.
    static void Tick(float unscaledDt);

  private:
    static inline bool active_ = false;
    static inline float heldFor_ = 0;
    static inline int64_t boardScore_ = -1;
    static inline std::function<void()> then_;
};

}  // namespace hop
