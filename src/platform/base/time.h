#pragma once
/// \file
/// The frame clock. The engine sets these once per frame; game code reads them.
///   time          seconds of scaled game time since the engine started
///   deltaTime     scaled duration of the last frame (0 while timeScale is 0)
///   unscaledDeltaTime, unscaledTime   the same without the time scale
///   fixedDeltaTime                    the physics step (1/60 s)
///
/// The running times are kept as integer ticks of 2^-32 s, so the sum of frame times is exact
/// (every frame time of 2^-9 s or more is a whole number of ticks) for 68 years of frames.
/// time() and unscaledTime() round that sum to a float, whose step grows with the value (about
/// 0.03 s after six days, 2 s after a year); code that compares instants long after the start
/// reads the double forms.
#include <cmath>
#include <cstdint>

namespace hop {

class Time {
  public:
    static float time() { return static_cast<float>(preciseTime()); }
    static double preciseTime() { return Seconds(timeTicks_); }
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return static_cast<float>(preciseUnscaledTime()); }
    static double preciseUnscaledTime() { return Seconds(unscaledTimeTicks_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    static int64_t frameCount() { return frameCount_; }
    /// Longest frame the windowed clock reports; a longer stall (debugger, suspended window) is
    /// clamped to this so that physics and animations do not jump.
    static constexpr float kMaxFrameTime = 0.1f;
    /// Shortest frame the windowed clock reports: a clock that stands still or steps back gives
    /// this, so that every frame advances time and its recording replays (and the board accepts
    /// it).
    static constexpr float kMinFrameTime = 1.0f / 1000.0f;

    // --- set by the engine -------------------------------------------------------------------
    static void BeginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        unscaledTimeTicks_ += Ticks(unscaledDt);
        timeTicks_ += Ticks(deltaTime_);
        ++frameCount_;
    }
    static void ResetClock() {
        timeTicks_ = unscaledTimeTicks_ = 0;
        deltaTime_ = unscaledDeltaTime_ = 0;
        timeScale_ = 1;
        frameCount_ = 0;
        fixedDeltaTime_ = 1.0f / 60.0f;
    }

  private:
    static constexpr double kTicksPerSecond = 4294967296.0;  ///< 2^32
    static int64_t Ticks(float seconds) {
        return std::isfinite(seconds) ? std::llround(double(seconds) * kTicksPerSecond) : 0;
    }
    static double Seconds(int64_t ticks) { return double(ticks) / kTicksPerSecond; }

    static inline int64_t timeTicks_ = 0, unscaledTimeTicks_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1, fixedDeltaTime_ = 1.0f / 60.0f;
    static inline int64_t frameCount_ = 0;
};

}  // namespace hop
