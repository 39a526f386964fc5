#include "hop/platform/input/replay_playback.h"

#include "hop/platform/base/screen.h"

namespace hop {

struct ReplayPlayback::State {
    State(Replay replay, std::function<void(bool)> onFocus)
        : feeder(std::move(replay), std::move(onFocus)) {}
    ReplayFeeder feeder;
    int64_t next = 0;           // the replay's frame fed next
    bool fed = false;           // a frame of the replay was fed for the frame running
    int width = 0, height = 0;  // Screen's size at the start
};

std::unique_ptr<ReplayPlayback::State> ReplayPlayback::state_;

void ReplayPlayback::Start(Replay replay, std::function<void(bool)> onFocus) {
    Stop();
    state_ = std::make_unique<State>(std::move(replay), std::move(onFocus));
    state_->width = Screen::width();
    state_->height = Screen::height();
}

void ReplayPlayback::Stop() {
    if (!state_) return;
    const int w = state_->width, h = state_->height;
    state_.reset();
    if (w > 0 && h > 0 && (Screen::width() != w || Screen::height() != h)) Screen::SetSize(w, h);
}

bool ReplayPlayback::finished() { return !state_ || state_->next >= state_->feeder.endFrame(); }

std::optional<uint32_t> ReplayPlayback::TakeSeed() {
    return state_ ? state_->feeder.TakeSeed() : std::nullopt;
}

void ReplayPlayback::BeginFrame(InputDevice& device) {
    if (!state_) return;
    state_->fed = !finished();
    if (!state_->fed) return;
    // The run starts from an input with nothing held or queued, as it did when it was played:
    // what the player did before it (the tap that asked for it) is no part of it.
    if (state_->next == 0) {
        InputObserver* observer = device.observer();
        device.Clear();
        device.SetObserver(observer);
    }
    state_->feeder.Feed(state_->next++, device);
}

float ReplayPlayback::FrameTime(float fallback) {
    if (!state_ || !state_->fed || state_->feeder.frameTime() <= 0) return fallback;
    return state_->feeder.frameTime();
}

}  // namespace hop
