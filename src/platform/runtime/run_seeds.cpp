/*
 * Chooses the seed for each run and restarts Random with it. The session's seed, run count and
 * callbacks sit in one static State that StartSession resets, so callbacks must be set after it.
 */
#include "hop/platform/runtime/run_seeds.h"

#include "hop/platform/runtime/random.h"

namespace hop {
namespace {

struct State {
    uint32_t sessionSeed = 0;
    int64_t runs = 0;
    std::function<std::optional<uint32_t>()> replay;
    std::function<void(uint32_t)> listener;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void RunSeeds::StartSession(uint32_t sessionSeed) {
    State& s = state();
    s.sessionSeed = sessionSeed;
    s.runs = 0;
    s.replay = nullptr;
    s.listener = nullptr;
}

void RunSeeds::EndSession() { StartSession(0); }

uint32_t RunSeeds::Derive(uint32_t sessionSeed, int64_t run) {
    // Run 1 keeps the session seed unchanged, so a session's seed alone reproduces its first run.
    if (run <= 1) return sessionSeed;
    // splitmix64 of the pair: neighbouring sessions and runs get unrelated seeds.
    uint64_t z = (uint64_t{sessionSeed} << 32 | static_cast<uint32_t>(run)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

void RunSeeds::SetReplaySource(std::function<std::optional<uint32_t>()> source) {
    state().replay = std::move(source);
}

void RunSeeds::SetListener(std::function<void(uint32_t)> listener) {
    state().listener = std::move(listener);
}

uint32_t RunSeeds::BeginRun(std::optional<uint32_t> given) {
    State& s = state();
    // Counted before deriving, and also for replayed or given seeds: a third run derives from
    // number 3 whatever the first two used.
    ++s.runs;
    // An empty answer from the replay falls through to the next choice.
    std::optional<uint32_t> seed = s.replay ? s.replay() : std::nullopt;
    if (!seed) seed = given;
    if (!seed) seed = Derive(s.sessionSeed, s.runs);
    Random::InitState(*seed);
    if (s.listener) s.listener(*seed);
    return *seed;
}

int64_t RunSeeds::runsStarted() { return state().runs; }

}  // namespace hop
