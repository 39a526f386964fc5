#pragma once
// The frame clock. The engine sets these once per frame; game code reads them.
//   time          seconds of scaled game time since the engine started
//   deltaTime     scaled duration of the last frame (0 while timeScale is 0)
//   unscaledDeltaTime, unscaledTime   the same without the time scale
//   fixedDeltaTime                    the physics step (1/60 s)
#include <cstdint>

namespace hop {

class Time {
  public:
    static float time() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    static int64_t frameCount() { return frameCount_; }
    // Longest frame the windowed clock reports; a longer stall (debugger, suspended window) is
    // clamped to this so that physics and animations do not jump.
    static constexpr float kMaxFrameTime = 0.1f;

    // --- set by the engine -------------------------------------------------------------------
    static void BeginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        unscaledTime_ += unscaledDt;
        time_ += deltaTime_;
        ++frameCount_;
    }
    static void ResetClock() {
        time_ = unscaledTime_ = deltaTime_ = unscaledDeltaTime_ = 0;
        timeScale_ = 1;
        frameCount_ = 0;
        fixedDeltaTime_ = 1.0f / 60.0f;
    }

  private:
    static inline float time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1, fixedDeltaTime_ = 1.0f / 60.0f;
    static inline int64_t frameCount_ = 0;
};

}  // namespace hop
