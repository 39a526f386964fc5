#pragma once
/// \file
/// Small interpolation helpers. AnimateInterpolations is reached as Animate::Interpolations.
#include "hop/platform/math/animation_curve.h"

namespace hop {

/// Sine- and cosine-shaped interpolation between two values.
class AnimateInterpolations {
  public:
    AnimateInterpolations() = default;
    /// start..end by the fraction sin(value * pi/2), clamped to 0..1.
    static float Sinerp(float start, float end, float value);
    /// start..end by the fraction 1 - cos(value * pi/2), clamped to 0..1 (slow start).
    static float Coserp(float start, float end, float value);
};

/// Easing helpers that take a start, a distance and a time, and a curve builder.
class Interpolations {
  public:
    Interpolations() = default;
    /// Quartic ease-out from `start` by `distance`; rests at start + distance once elapsedTime
    /// passes duration.
    static float EaseOutQuart(float start, float distance, float elapsedTime, float duration);
    /// A two-key curve from (timeStart, valueStart), leaving with twice the mean slope, to
    /// (timeEnd, valueEnd) with a flat tangent.
    static AnimationCurve EaseOutCurve(float timeStart, float valueStart, float timeEnd,
                                       float valueEnd);
};

}  // namespace hop
