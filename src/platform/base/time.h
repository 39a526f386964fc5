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

/// The frame clock (see the file's description).
class Time {
  public:
    /// Seconds of scaled game time since the engine started.
    static float time() { return static_cast<float>(preciseTime()); }
    /// time(), unrounded.
    static double preciseTime() { return Seconds(timeTicks_); }
    /// Scaled duration of the last frame (0 while timeScale is 0).
    static float deltaTime() { return deltaTime_; }
    /// Seconds since the engine started, without the time scale.
    static float unscaledTime() { return static_cast<float>(preciseUnscaledTime()); }
    /// unscaledTime(), unrounded.
    static double preciseUnscaledTime() { return Seconds(unscaledTimeTicks_); }
    /// Duration of the last frame, without the time scale.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// How fast game time runs (1 normal, 0 paused); reset to 1 by every scene load.
    static float timeScale() { return timeScale_; }
    /// Sets the time scale (below 0 reads as 0).
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// The physics step in seconds (1/60 unless set).
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    /// Sets the physics step (ignored unless above 0).
    static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    /// Frames begun since the engine started.
    static int64_t frameCount() { return frameCount_; }
    /// Longest frame the windowed clock reports; a longer stall (debugger, suspended window) is
    /// clamped to this so that physics and animations do not jump.
    static constexpr float kMaxFrameTime = 0.1f;
    /// Shortest frame the windowed clock reports: a clock that stands still or steps back gives
    /// this, so that every frame advances time and its recording replays (and the board accepts
    /// it).
    static constexpr float kMinFrameTime = 1.0f / 1000.0f;

    // --- set by the engine -------------------------------------------------------------------
    /// Starts a frame of `unscaledDt` seconds.
    static void BeginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        unscaledTimeTicks_ += Ticks(unscaledDt);
        timeTicks_ += Ticks(deltaTime_);
        ++frameCount_;
    }
    /// Back to zero, time scale 1, step 1/60 s (a new engine).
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
