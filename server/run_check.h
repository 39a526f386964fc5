#pragma once
// Replays a submitted run with the game's own headless engine and reports what it scored.
//
// A run is one game, checked alone: the engine starts as `hopball` does (the start scene, with
// the player's stored world and progress as the run began), loads the game scene as the game did
// for the run (with its seed, and without waiting for a first press when it came from "play
// again"), and feeds the recorded inputs frame by frame until the game is over; its score then is
// the run's score. The replay must end there: inputs after the game over, or more than a few
// seconds of frames, are refused. The engine keeps process-wide state, so a process checks one
// run at a time (the server runs each check in a child process of its own: see verifier.h).
#include <cstdint>
#include <string>

#include "hop/platform/base/time.h"
#include "hop/platform/input/input_replay.h"

namespace hop::server {

struct RunStart {
    uint32_t seed = 0;
    int world = 0;
    int worldScore = 0;
    int best = 0;
    bool again = false;  // started from "play again"
};

struct RunCheck {
    bool ok = false;     // the replay could be run
    std::string error;   // why not
    bool over = false;   // the game was over at its end
    int64_t score = 0;   // the score shown then
    int64_t frames = 0;  // frames replayed
    // The check itself could not be made (no child, a crash, out of time): the server's fault,
    // not the run's, so the run is to be sent again later rather than refused.
    bool serverFault = false;
};

// The frame times a replay may set, and the shortest mean over any kFrameWindow frames in a row
// (over the whole replay when it is shorter).
inline constexpr float kShortestFrame = Time::kMinFrameTime;
inline constexpr double kShortestMeanFrame = 1.0 / 250.0;
inline constexpr int64_t kFrameWindow = 300;
// Frames a replay may go on after its game over (three seconds at 60 a second).
inline constexpr int64_t kFramesAfterGameOver = 180;

// What is wrong with the replay's frame times, or "".
std::string FrameTimeProblem(const Replay& replay);

// `maxFrames` bounds the replay's length: a longer one is refused before it runs.
RunCheck CheckRun(const RunStart& start, const std::string& replayText, int64_t maxFrames);

}  // namespace hop::server
