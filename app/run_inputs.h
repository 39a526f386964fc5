#pragma once
// The inputs of a run besides the devices: a replay fed into it (--replay), the replay the game
// plays into it (ReplayPlayback: a run being watched) and a recording of what was pushed into the
// input (--record). Both loops call it at the same points of a frame.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/run.h"
#include "hop/platform/input/input_replay.h"

namespace hop {

class Engine;

class RunInputs {
  public:
    // Reads the replay and starts the recording the config asks for; false (and a message on
    // stderr naming the file and line) when the replay cannot be used.
    bool Open(const RunConfig& cfg, Engine& engine);
    // Before the devices push this frame's events: stamps the recording, feeds the replay.
    void BeginFrame(int64_t frame);
    // The frame's time: the replay's when it sets one, else `fallback`. Records it and the
    // screen size.
    float FrameTime(float fallback);
    // Records a focus change the window reported in this frame.
    void Focus(bool focused);
    // The number of frames to run: the configured count (0: none), else the replay's length
    // (which may be 0), else -1: no limit.
    int64_t FrameLimit(int configured) const;
    // Writes the recording, if one was asked for; false (and a message) when it cannot.
    bool Save(int64_t frames) const;
    // Records the session even without --record (for the online board). The function returns
    // the inputs of the run started last up to the frame running now; it stays valid when the
    // inputs move.
    std::function<Replay()> RecordRuns(Engine& engine);

  private:
    void Record(Engine& engine);

    std::shared_ptr<ReplayFeeder> feeder_;
    std::shared_ptr<InputRecorder> recorder_;
    std::string recordPath_;
};

}  // namespace hop
