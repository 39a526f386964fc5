#pragma once
// Replays a submitted run with the game's own headless engine and reports what it scored.
//
// A run is a whole session of the game: the engine starts as `hopball` does (the start scene,
// the seed, the player's stored world and progress), the recorded inputs are fed frame by frame,
// and at the end of the replay the game must be over; its score is the run's score. The engine
// keeps process-wide state, so a process checks one run at a time (the server runs each check
// in a child process of its own: see verifier.h).
#include <cstdint>
#include <string>

namespace hop::server {

struct RunStart {
    uint32_t seed = 0;
    int world = 0;
    int worldScore = 0;
    int best = 0;
};

struct RunCheck {
    bool ok = false;     // the replay could be run
    std::string error;   // why not
    bool over = false;   // the game was over at its end
    int64_t score = 0;   // the score shown then
    int64_t frames = 0;  // frames replayed
};

// The shortest frame time a replay may set, and the shortest mean over the run.
inline constexpr float kShortestFrame = 1.0f / 1000.0f;
inline constexpr double kShortestMeanFrame = 1.0 / 250.0;

// `maxFrames` bounds the replay's length: a longer one is refused before it runs.
RunCheck CheckRun(const RunStart& start, const std::string& replayText, int64_t maxFrames);

}  // namespace hop::server
