#pragma once
/// \file
/// The motion core's track stepper: one value going from `from` to `to` over `duration` seconds
/// along an easing curve (Equations), after a `delay`, once or looping. Every way the engine and
/// the toolkit move things over time steps with it: the platform's Tween, the eased keyframes,
/// StageTween and the sprite clock of AnimationContainer. Each of them keeps its own update
/// moment, time source and re-entrancy rule (hop/platform/math/motion_rules.h).
///
/// Two time sources:
/// - **Frame time**: `elapsed` grows by each frame's Time::deltaTime (Advance, EndPass). Tween runs
///   on it; so does the sprite clock, which keeps its elapsed time and frame time in its own
///   fields and steps them with the free functions below (InsidePass, PassDue, ConsumePass).
/// - **The clock**: the track was started at the clock time `start` (Time::time); its eased part
///   runs from Begin() = start + delay to End() = duration + start + delay, and the value at clock
///   `now` is ValueAt(TimeAt(now)). The eased keyframes and StageTween run on it; the sums are
///   formed in that order, so every front-end reaches the same float.
///
/// Durations and rates: `duration` is seconds a pass takes. The eased keyframes
/// (MoveToKeyFrameParam and its kin) take it as their argument named `speed`; the progress
/// keyframes (MoveToKeyFrame and its kin) keep a `Speed` that is a rate instead (progress a second:
/// the way takes 1 / Speed seconds); the sprite clock's duration is its frame time
/// (Animation2D::currentFps, seconds a frame). The stored fields keep those meanings.
///
/// A track is a plain value: nothing here allocates, and the functions are inline.
#include <cmath>

#include "hop/platform/math/ease.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// What a track does at the end of a pass.
enum class LoopType {
    None,      ///< one pass, then the track ends
    Loop,      ///< restart from the start value after each pass, forever
    PingPong,  ///< go to the target and back, forever
};

/// Frame-time stepping of a pass, on an elapsed time and a duration held anywhere.
///@{
/// True while `elapsed` is inside a pass of `duration` seconds (elapsed < duration).
constexpr bool InsidePass(float elapsed, float duration) { return elapsed < duration; }
/// True once a pass of `duration` seconds is due to end (elapsed >= duration; false for a NaN).
constexpr bool PassDue(float elapsed, float duration) { return elapsed >= duration; }
/// Takes one pass off `elapsed`, keeping the time beyond it (the sprite clock: one frame a step).
constexpr void ConsumePass(float& elapsed, float duration) { elapsed -= duration; }
/// Takes every whole pass off `elapsed` past the end of one (Tween: its loops skip whole passes).
inline void WrapPasses(float& elapsed, float duration) {
    elapsed = std::fmod(elapsed - duration, duration);
}
///@}

/// An easing curve over values of type `V`: (elapsed, start, change, duration) -> value.
template <class V>
using EaseCurve = V (*)(float t, V b, V c, float d);

/// The easing curve of `ease` over floats or vectors (Equations::Function and VectorFunction), or
/// null outside the kinds.
///@{
EaseCurve<float> CurveOf(Ease ease, const float*);
EaseCurve<Vector3> CurveOf(Ease ease, const Vector3*);
///@}

/// One track: a value of type `V` (float or Vector3) eased from `from` to `to` (see the file's
/// description). The curve of the ease is looked up once, by SetEase.
template <class V>
class Track {
  public:
    /// The curve of one pass: (elapsed, start, change, duration) -> value.
    using Curve = EaseCurve<V>;

    V from{};                        ///< The value at the start of a pass.
    V to{};                          ///< The value at its end.
    float duration = 0;              ///< Seconds one pass takes.
    float delay = 0;                 ///< Seconds from `start` before the first pass (clock).
    LoopType loop = LoopType::None;  ///< What happens after a pass (frame time).
    float start = 0;                 ///< Clock time (seconds) the track was started at.
    float elapsed = 0;               ///< Seconds into the current pass (frame time).
    bool forward = true;             ///< Direction of the pass (PingPong goes back).

    /// The easing kind; setting it looks its curve up.
    ///@{
    Ease ease() const { return ease_; }
    void SetEase(Ease e) {
        ease_ = e;
        curve_ = CurveOf(e, static_cast<const V*>(nullptr));
    }
    ///@}

    /// The eased value `t` seconds into the pass: curve(t, from, to - from, duration). Nothing
    /// clamps t (past the end the curve extrapolates); an ease outside the kinds gives V{}.
    V ValueAt(float t) const { return curve_ ? curve_(t, from, to - from, duration) : V{}; }

    /// Frame time
    ///@{
    /// Adds `dt` seconds; true while the pass goes on, false once it is due to end.
    bool Advance(float dt) {
        elapsed += dt;
        return InsidePass(elapsed, duration);
    }
    /// Progress through the pass in the direction of travel: elapsed / duration, or 1 minus it
    /// on the way back.
    float Progress() const {
        const float p = elapsed / duration;
        return forward ? p : 1.0f - p;
    }
    /// Progress at the end of the pass in the direction of travel (1, or 0 on the way back).
    float EndProgress() const { return forward ? 1.0f : 0.0f; }
    /// Ends a pass by the loop type: false for None (the track is over); Loop drops the whole
    /// passes from elapsed; PingPong does too and turns round. True when another pass follows.
    bool EndPass() {
        switch (loop) {
            case LoopType::None:
                return false;
            case LoopType::Loop:
                WrapPasses(elapsed, duration);
                return true;
            case LoopType::PingPong:
                WrapPasses(elapsed, duration);
                forward = !forward;
                return true;
        }
        return false;
    }
    ///@}

    /// The clock
    ///@{
    /// Clock time at which the eased part begins (start + delay).
    float Begin() const { return start + delay; }
    /// Clock time at which it ends (duration + start + delay).
    float End() const { return duration + start + delay; }
    /// True once the clock `now` is past the delay (now > Begin()).
    bool DelayPassed(float now) const { return now > Begin(); }
    /// True while the clock `now` is inside a pass of non-zero duration (now <= End()).
    bool InsideAt(float now) const { return duration != 0 && now <= End(); }
    /// True once the clock `now` is past the end (End() < now).
    bool OverAt(float now) const { return End() < now; }
    /// Seconds into the pass at the clock `now` (now - Begin()).
    float TimeAt(float now) const { return now - Begin(); }
    ///@}

  private:
    Ease ease_ = Ease::Linear;
    Curve curve_ = CurveOf(Ease::Linear, static_cast<const V*>(nullptr));
};

}  // namespace hop
