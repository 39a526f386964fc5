#pragma once
/// \file
/// The random source's seed for each run of a session. A run (a game scene loaded to play) starts
/// the random source afresh, so that it can be replayed on its own, without the session before it.
/// Its seed is, first found: the one a replay fed into the session names for it, the one the game
/// gives (an online board's), or one derived from the session's seed and the run's number (the
/// first run takes the session's seed itself).
#include <cstdint>
#include <functional>
#include <optional>

namespace hop {

/// The seeds of a session's runs (see the file's description).
class RunSeeds {
  public:
    /// A new session (the engine starts one): no run has started yet, no replay or listener set.
    static void StartSession(uint32_t sessionSeed);
    /// The session is over (the engine goes): the replay source and the listener are dropped.
    static void EndSession();
    /// The seed of run `run` (1 for the first) of the session seeded with `sessionSeed`.
    static uint32_t Derive(uint32_t sessionSeed, int64_t run);
    /// Where a replay's seeds come from; called as each run starts.
    static void SetReplaySource(std::function<std::optional<uint32_t>()> source);
    /// Told the seed of every run that starts (a recording writes it down).
    static void SetListener(std::function<void(uint32_t)> listener);
    /// A run starts: picks its seed (see above; `given` is the game's), seeds the random source
    /// with it and tells the listener. Returns the seed.
    static uint32_t BeginRun(std::optional<uint32_t> given);
    /// Runs started in this session.
    static int64_t runsStarted();
};

}  // namespace hop
