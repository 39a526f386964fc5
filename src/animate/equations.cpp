/*
 * Computes eased values: from elapsed time t, start b, total change c and duration d, a curve
 * returns the value at that moment, moving from about b at t = 0 to about b + c at t = d. The
 * curves keep no state and do not clamp t, and d must not be zero because time is scaled by it.
 * The OutIn curves are put together from their family's Out and In curves by one template.
 * ChangeFloat and ChangeVector pick a curve from a table by its Ease value and apply it.
 */
#include "animate/equations.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace hop {

namespace {

constexpr float kHalfPi = Mathf::PI / 2;
constexpr float kTwoPi = Mathf::PI * 2;

// Back overshoot s and s + 1; the InOut curve uses s * 1.525.
constexpr float kBack = 1.70158f;
// Must stay kBack + 1: at t = 1 the bracket kBack1 * t - kBack is then 1, so EaseInBack lands on b
// + c.
constexpr float kBack1 = 2.70158f;
// An InOut half covers only c / 2; the larger s keeps its dip near 0.1c, the same as in the plain
// In and Out curves.
constexpr float kBackInOut = 2.5949095f;
constexpr float kBackInOut1 = 3.5949095f;

// Bounce segment boundaries and centres, as floats of k / 2.75.
constexpr float kBounce1 = 0.36363637f;  // 1 / 2.75
constexpr float kBounce2 = 0.72727275f;  // 2 / 2.75
constexpr float kBounce3 = 0.90909094f;  // 2.5 / 2.75
// Each centre lies midway between its segment's boundaries: 1.5 between 1 and 2, 2.25 between 2
// and 2.5, 2.625 between 2.5 and 2.75.
constexpr float kBounceC2 = 1.5f / 2.75f;
constexpr float kBounceC3 = 2.25f / 2.75f;
constexpr float kBounceC4 = 2.625f / 2.75f;

float Pow2(float x) { return std::exp2(x); }

// First half: the Out curve over half the change; second half: the In curve.
template <EaseFloat Out, EaseFloat In>
float OutIn(float t, float b, float c, float d) {
    // Doubling t runs the whole Out curve in half the time. With b = 0, c = 10, d = 2 and t = 0.5
    // this calls Out(1, 0, 5, 2).
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    // Time restarts at 0 from the middle value: with the same numbers and t = 1.5 this calls In(1,
    // 5, 5, 2).
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

float Equations::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

// --- Quad -------------------------------------------------------------------------------------
float Equations::EaseInQuad(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float Equations::EaseOutQuad(float t, float b, float c, float d) {
    t /= d;
    // The parabola t * (2 - t) peaks at t = 1, so the motion arrives with no speed left; halfway
    // gives 0.75c.
    return -c * t * (t - 2) + b;
}
float Equations::EaseInOutQuad(float t, float b, float c, float d) {
    // Time now runs from 0 to 2, with the two halves meeting at 1.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    // Continues from the middle: t = 0 gives -c / 2 * -1 = c / 2, and t = 1 gives -c / 2 * -2 = c.
    return -c / 2 * (t * (t - 2) - 1) + b;
}
float Equations::EaseOutInQuad(float t, float b, float c, float d) {
    return OutIn<EaseOutQuad, EaseInQuad>(t, b, c, d);
}

// --- Cubic ------------------------------------------------------------------------------------
float Equations::EaseInCubic(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float Equations::EaseOutCubic(float t, float b, float c, float d) {
    // With t moved to -1..0 the cube climbs from -1 to 0, and adding 1 makes that 0..1. Halfway
    // gives -0.125 + 1 = 0.875 of c.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float Equations::EaseInOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // Moves 1..2 to -1..0, so the cube plus 2 goes from 1 to 2 and joins the first half at c / 2.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}
float Equations::EaseOutInCubic(float t, float b, float c, float d) {
    return OutIn<EaseOutCubic, EaseInCubic>(t, b, c, d);
}

// --- Quart ------------------------------------------------------------------------------------
float Equations::EaseInQuart(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float Equations::EaseOutQuart(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power drops the sign of t, so the factor is negated here where the cubic adds 1:
    // halfway gives -(0.0625 - 1) = 0.9375 of c.
    return -c * (t * t * t * t - 1) + b;
}
float Equations::EaseInOutQuart(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}
float Equations::EaseOutInQuart(float t, float b, float c, float d) {
    return OutIn<EaseOutQuart, EaseInQuart>(t, b, c, d);
}

// --- Quint ------------------------------------------------------------------------------------
float Equations::EaseInQuint(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float Equations::EaseOutQuint(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float Equations::EaseInOutQuint(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}
float Equations::EaseOutInQuint(float t, float b, float c, float d) {
    return OutIn<EaseOutQuint, EaseInQuint>(t, b, c, d);
}

// --- Sine -------------------------------------------------------------------------------------
float Equations::EaseInSine(float t, float b, float c, float d) {
    // The cosine falls from 1 to 0 over a quarter wave; adding c turns that into a rise starting
    // at b.
    return -c * std::cos(t / d * kHalfPi) + c + b;
}
float Equations::EaseOutSine(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}
float Equations::EaseInOutSine(float t, float b, float c, float d) {
    // Half a wave takes the cosine from 1 to -1, so the bracket goes from 0 to -2 and the result
    // from b to b + c.
    return -c / 2 * (std::cos(Mathf::PI * t / d) - 1) + b;
}
float Equations::EaseOutInSine(float t, float b, float c, float d) {
    return OutIn<EaseOutSine, EaseInSine>(t, b, c, d);
}

// --- Expo -------------------------------------------------------------------------------------
float Equations::EaseInExpo(float t, float b, float c, float d) {
    // The power below never reaches zero, so the start needs its own case. EaseOutInExpo also
    // lands here at its midpoint, where OutIn passes t = 0.
    if (t == 0) return b;
    // Near t = 0 the power is about 2^-10 = 0.00098; taking off 0.001c brings the curve down
    // almost to b.
    return c * Pow2(10 * (t / d - 1)) + b - c * 0.001f;
}
float Equations::EaseOutExpo(float t, float b, float c, float d) {
    if (t == d) return b + c;
    // Near t = d the bracket is only about 0.99902; the factor 1.001 lifts it to about 1.00002,
    // leaving a tiny step to the exact end returned above.
    return c * 1.001f * (-Pow2(-10 * t / d) + 1) + b;
}
float Equations::EaseInOutExpo(float t, float b, float c, float d) {
    if (t == 0) return b;
    // Compared before t is rescaled, since d is the end only in the original time unit.
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * Pow2(10 * (t - 1)) + b - c * 0.0005f;
    t -= 1;
    return c / 2 * 1.0005f * (-Pow2(-10 * t) + 2) + b;
}
float Equations::EaseOutInExpo(float t, float b, float c, float d) {
    return OutIn<EaseOutExpo, EaseInExpo>(t, b, c, d);
}

// --- Circ -------------------------------------------------------------------------------------
float Equations::EaseInCirc(float t, float b, float c, float d) {
    t /= d;
    // Needs t within the duration: past d the root's argument turns negative and the result is
    // NaN. At t = 0.6d the root is 0.8, giving 0.2c.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float Equations::EaseOutCirc(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float Equations::EaseInOutCirc(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
float Equations::EaseOutInCirc(float t, float b, float c, float d) {
    return OutIn<EaseOutCirc, EaseInCirc>(t, b, c, d);
}

// --- Elastic (amplitude c, period 0.3d, or 0.45d for InOut; phase a quarter period) -----------
float Equations::EaseInElastic(float t, float b, float c, float d) {
    // The decaying sine is not zero at its quiet end, where the power is still 2^-10, so both ends
    // are returned exactly.
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    t -= 1;
    // The quarter-period shift s makes the sine -1 as t reaches 0, so the negated swing grows to
    // exactly +c at the end.
    return -(c * Pow2(10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
}
float Equations::EaseOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    // Starts at sin(-pi / 2) = -1, where -c + c cancels and leaves b; the swing then dies away
    // around b + c.
    return c * Pow2(-10 * t) * std::sin((t * d - s) * kTwoPi / p) + c + b;
}
float Equations::EaseInOutElastic(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    const float p = d * 0.45f;
    const float s = p / 4;
    // Time is now -1..1 around the middle. Both branches tend to b + c / 2 at 0, so the swing
    // passes through without a jump.
    t -= 1;
    if (t < 0) return -0.5f * (c * Pow2(10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
    return c * Pow2(-10 * t) * std::sin((t * d - s) * kTwoPi / p) * 0.5f + c + b;
}
float Equations::EaseOutInElastic(float t, float b, float c, float d) {
    return OutIn<EaseOutElastic, EaseInElastic>(t, b, c, d);
}

// --- Back -------------------------------------------------------------------------------------
float Equations::EaseInBack(float t, float b, float c, float d) {
    t /= d;
    // The bracket is negative until t is about 0.63, so the value first backs away from the
    // target, by about 0.1c near t = 0.42.
    return c * t * t * (kBack1 * t - kBack) + b;
}
float Equations::EaseOutBack(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * (kBack1 * t + kBack) + 1) + b;
}
float Equations::EaseInOutBack(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * (kBackInOut1 * t - kBackInOut)) + b;
    t -= 2;
    return c / 2 * (t * t * (kBackInOut1 * t + kBackInOut) + 2) + b;
}
float Equations::EaseOutInBack(float t, float b, float c, float d) {
    return OutIn<EaseOutBack, EaseInBack>(t, b, c, d);
}

// --- Bounce -----------------------------------------------------------------------------------
float Equations::EaseOutBounce(float t, float b, float c, float d) {
    t /= d;
    // 7.5625 is 2.75 squared, so this parabola reaches exactly c at t = 1 / 2.75.
    if (t < kBounce1) return c * (7.5625f * t * t) + b;
    if (t < kBounce2) {
        // Measured from the centre, the segment's edges are 0.5 / 2.75 away and add 0.25 to the
        // 0.75 floor, so it meets its neighbours at c. The later floors work alike: 0.9375 +
        // 0.0625 and 0.984375 + 0.015625.
        t -= kBounceC2;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < kBounce3) {
        t -= kBounceC3;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= kBounceC4;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float Equations::EaseInBounce(float t, float b, float c, float d) {
    // Plays the Out bounce backwards and upside down; the inner call starts at 0 so that b is
    // added only once.
    return c - EaseOutBounce(d - t, 0, c, d) + b;
}
float Equations::EaseInOutBounce(float t, float b, float c, float d) {
    // Each half runs from 0 and is scaled by 0.5 before b is added, otherwise b would be halved
    // too.
    if (t < d / 2) return EaseInBounce(t * 2, 0, c, d) * 0.5f + b;
    return EaseOutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}
float Equations::EaseOutInBounce(float t, float b, float c, float d) {
    return OutIn<EaseOutBounce, EaseInBounce>(t, b, c, d);
}

// --- Dispatch ---------------------------------------------------------------------------------
namespace {
// Indexed by the Ease value.
constexpr EaseFloat kFunctions[kEaseCount] = {
    &Equations::EaseNone,        &Equations::EaseInQuad,       &Equations::EaseOutQuad,
    &Equations::EaseInOutQuad,   &Equations::EaseOutInQuad,    &Equations::EaseInCubic,
    &Equations::EaseOutCubic,    &Equations::EaseInOutCubic,   &Equations::EaseOutInCubic,
    &Equations::EaseInQuart,     &Equations::EaseOutQuart,     &Equations::EaseInOutQuart,
    &Equations::EaseOutInQuart,  &Equations::EaseInQuint,      &Equations::EaseOutQuint,
    &Equations::EaseInOutQuint,  &Equations::EaseOutInQuint,   &Equations::EaseInSine,
    &Equations::EaseOutSine,     &Equations::EaseInOutSine,    &Equations::EaseOutInSine,
    &Equations::EaseInExpo,      &Equations::EaseOutExpo,      &Equations::EaseInOutExpo,
    &Equations::EaseOutInExpo,   &Equations::EaseInCirc,       &Equations::EaseOutCirc,
    &Equations::EaseInOutCirc,   &Equations::EaseOutInCirc,    &Equations::EaseInElastic,
    &Equations::EaseOutElastic,  &Equations::EaseInOutElastic, &Equations::EaseOutInElastic,
    &Equations::EaseInBack,      &Equations::EaseOutBack,      &Equations::EaseInOutBack,
    &Equations::EaseOutInBack,   &Equations::EaseInBounce,     &Equations::EaseOutBounce,
    &Equations::EaseInOutBounce, &Equations::EaseOutInBounce,
};
}  // namespace

EaseFloat Equations::Function(Ease kind) {
    // The index is signed, so a negative Ease value is caught as well. The table must follow the
    // order of Ease: a swapped entry would still compile but select the wrong curve.
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < kEaseCount ? kFunctions[i] : nullptr;
}

float Equations::ChangeFloat(float t, float b, float c, float d, Ease kind) {
    EaseFloat f = Function(kind);
    // An unknown kind yields 0, not the start value b.
    return f ? f(t, b, c, d) : 0.0f;
}

Vector3 Equations::ChangeVector(float t, Vector3 b, Vector3 c, float d, Ease kind) {
    EaseFloat f = Function(kind);
    if (!f) return Vector3::zero();
    // The axes are eased separately with the same time, so each follows the same curve scaled by
    // its own change.
    return {f(t, b.x, c.x, d), f(t, b.y, c.y, d), f(t, b.z, c.z, d)};
}

}  // namespace hop
