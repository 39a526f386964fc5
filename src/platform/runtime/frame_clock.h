#pragma once
/// \file
/// The windowed clock: real elapsed time between frames, clamped to Time::kMaxFrameTime so that a
/// stall (a debugger pause, a suspended window) is seen as one long frame of that length, and to
/// Time::kMinFrameTime when the clock stood still or stepped back.
#include <chrono>

#include "hop/platform/base/time.h"

namespace hop {

/// The windowed clock (see the file's description).
class RealtimeClock {
  public:
    RealtimeClock() : last_(std::chrono::steady_clock::now()) {}
    /// Seconds since the previous call (or construction), clamped.
    float Tick() {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return Clamp(dt);
    }
    /// `dt` held between Time::kMinFrameTime and Time::kMaxFrameTime.
    static float Clamp(float dt) {
        if (!(dt >= Time::kMinFrameTime)) return Time::kMinFrameTime;  // NaN too
        return dt > Time::kMaxFrameTime ? Time::kMaxFrameTime : dt;
    }

  private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace hop
