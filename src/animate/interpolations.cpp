/*
 * Maps time or a fraction to eased values, and builds an ease-out curve; nothing is stored.
 */
#include "hop/animate/interpolations.h"

#include <cmath>

#include "hop/platform/math/mathf.h"

namespace hop {

float AnimateInterpolations::Sinerp(float start, float end, float value) {
    return Mathf::Lerp(start, end, std::sin(value * (Mathf::PI / 2)));
}

float AnimateInterpolations::Coserp(float start, float end, float value) {
    return Mathf::Lerp(start, end, 1.0f - std::cos(value * (Mathf::PI / 2)));
}

float Interpolations::EaseOutQuart(float start, float distance, float elapsedTime, float duration) {
    // Halfway, q = -0.5 and the result is start + 0.9375 * distance.
    const float q = elapsedTime > duration ? 0.0f : elapsedTime / duration - 1.0f;
    return start - (q * q * q * q - 1.0f) * distance;
}

AnimationCurve Interpolations::EaseOutCurve(float timeStart, float valueStart, float timeEnd,
                                            float valueEnd) {
    // From (0, 0) to (2, 10) the slope is 10 / 1 = 10, twice the mean of 5; the two times must
    // differ.
    const float out = (valueEnd - valueStart) / ((timeEnd - timeStart) * 0.5f);
    return AnimationCurve({{timeStart, valueStart, 0.0f, out}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

}  // namespace hop
