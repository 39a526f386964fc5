/*
 * Joins replayed and recorded input to the frame loop. Open sets up the feeder and the recorder,
 * each frame then calls BeginFrame before FrameTime, and Save follows the last frame. Both objects
 * are shared pointers because the callbacks given to RunSeeds hold them too.
 */
#include "app/run_inputs.h"

#include <cstdio>

#include "hop/platform/base/screen.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/input/replay_playback.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/run_seeds.h"
#include "hop/platform/window/window.h"

namespace hop {

bool RunInputs::Open(const RunConfig& cfg, Engine& engine) {
    if (!cfg.replay.empty()) {
        std::string error;
        auto replay = ReadReplayFile(cfg.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "hopball: bad replay %s: %s\n", cfg.replay.c_str(), error.c_str());
            return false;
        }
        feeder_ = std::make_shared<ReplayFeeder>(std::move(*replay), [&engine](bool focused) {
            NotifyApplicationFocus(engine, focused);
        });
        // The replay's seed lines start its runs as they started when it was recorded.
        RunSeeds::SetReplaySource([f = feeder_] { return f->TakeSeed(); });
    }
    if (!cfg.record.empty()) {
        recordPath_ = cfg.record;
        Record(engine);
    }
    return true;
}

// Both --record and the board lead here; the early return keeps one recorder and one seed listener
// for the session.
void RunInputs::Record(Engine& engine) {
    if (recorder_) return;
    recorder_ = std::make_shared<InputRecorder>(engine.input());
    RunSeeds::SetListener([r = recorder_](uint32_t seed) { r->RunStarts(seed); });
}

std::function<Replay()> RunInputs::RecordRuns(Engine& engine) {
    Record(engine);
    // The argument is a frame count, so in frame 7 it is 8 and the running frame is included.
    return [r = recorder_] { return r->CurrentRun(r->frame() + 1); };
}

void RunInputs::BeginFrame(int64_t frame) {
    // Stamped before feeding, so that events the feeder pushes are recorded under this frame.
    if (recorder_) recorder_->BeginFrame(frame);
    if (feeder_) feeder_->Feed(frame, Input::device());
    ReplayPlayback::BeginFrame(Input::device());
}

float RunInputs::FrameTime(float fallback) {
    const float dt = ReplayPlayback::FrameTime(
        feeder_ && feeder_->frameTime() > 0 ? feeder_->frameTime() : fallback);
    if (recorder_) {
        recorder_->FrameTime(dt);
        recorder_->ScreenSize(Screen::width(), Screen::height());
    }
    return dt;
}

void RunInputs::Focus(bool focused) {
    if (recorder_) recorder_->Focus(focused);
}

// With 300 configured and a replay ending at 500 the limit is 300; with 0 configured it is 500.
int64_t RunInputs::FrameLimit(int configured) const {
    if (configured > 0) return configured;
    return feeder_ ? feeder_->endFrame() : -1;
}

bool RunInputs::Save(int64_t frames) const {
    // A recorder without a path serves only the board, so having no file to write counts as
    // success.
    if (!recorder_ || recordPath_.empty()) return true;
    std::string error;
    if (!WriteFileAtomic(recordPath_, FormatReplay(recorder_->Finish(frames)), &error)) {
        std::fprintf(stderr, "hopball: cannot write the recording %s: %s\n", recordPath_.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace hop
