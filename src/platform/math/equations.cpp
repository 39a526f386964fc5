/*
 * Computes easing curves that move a value from a start b by a total change c, given elapsed time
 * t and duration d. Each formula is written once as a template, and one ordered macro list turns
 * the set into the float members of Equations and two lookup tables, one for floats and one for
 * Vector3. Function and VectorFunction map an Ease kind to a table entry, and ChangeFloat and
 * ChangeVector look up and evaluate in one step. Here c is a difference, not the end value; t is
 * not clamped, and d must be non-zero because the curves divide by it.
 */
#include "hop/platform/math/equations.h"

#include <cmath>

#include "hop/platform/math/mathf.h"
#include "hop/platform/math/track.h"

namespace hop {

namespace {

constexpr float kHalfPi = Mathf::PI / 2;
constexpr float kTwoPi = Mathf::PI * 2;

// Back overshoot s and s + 1; the InOut curve uses s * 1.525.
constexpr float kBack = 1.70158f;
constexpr float kBack1 = 2.70158f;
constexpr float kBackInOut = 2.5949095f;
constexpr float kBackInOut1 = 3.5949095f;

// Bounce segment boundaries and centres, as floats of k / 2.75.
constexpr float kBounce1 = 0.36363637f;  // 1 / 2.75
constexpr float kBounce2 = 0.72727275f;  // 2 / 2.75
constexpr float kBounce3 = 0.90909094f;  // 2.5 / 2.75
constexpr float kBounceC2 = 1.5f / 2.75f;
constexpr float kBounceC3 = 2.25f / 2.75f;
constexpr float kBounceC4 = 2.625f / 2.75f;

float Pow2(float x) { return std::exp2(x); }

// First half: the Out curve over half the change; second half: the In curve.
template <class V, V (*Out)(float, V, V, float), V (*In)(float, V, V, float)>
V OutIn(float t, V b, V c, float d) {
    // Doubling t lets each half run a whole curve of duration d. For quad with b = 0, c = 10, d =
    // 2, t = 0.5, this calls Out(1, 0, 5, 2), which gives 3.75.
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

// The curves, over a float or over each component of a vector: the vector form evaluates the
// terms that depend on t and d once and each component's own terms exactly as the float form.
namespace curve {

template <class V>
V EaseNone(float t, V b, V c, float d) {
    return c * t / d + b;
}

// --- Quad -------------------------------------------------------------------------------------
template <class V>
V EaseInQuad(float t, V b, V c, float d) {
    t /= d;
    return c * t * t + b;
}
template <class V>
V EaseOutQuad(float t, V b, V c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
template <class V>
V EaseInOutQuad(float t, V b, V c, float d) {
    // Dividing by half the duration makes t run 0..2, so 1 marks the midpoint where the formula
    // switches.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    // Restarts t at 0 for the second half. At the midpoint the bracket below is -1, giving b + c /
    // 2, the value the first half arrives at.
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}
template <class V>
V EaseOutInQuad(float t, V b, V c, float d) {
    // The curves passed to OutIn have to be declared before this point, which is why each OutIn
    // variant comes last in its family.
    return OutIn<V, EaseOutQuad<V>, EaseInQuad<V>>(t, b, c, d);
}

// --- Cubic ------------------------------------------------------------------------------------
template <class V>
V EaseInCubic(float t, V b, V c, float d) {
    t /= d;
    return c * t * t * t + b;
}
template <class V>
V EaseOutCubic(float t, V b, V c, float d) {
    // Shifting t to -1..0 runs the cubic backwards from its end: the cube plus 1 then rises from 0
    // to 1 and flattens on arrival.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
template <class V>
V EaseInOutCubic(float t, V b, V c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // Over the second half t goes from -1 to 0, so the bracket below rises from 1 to 2 and the
    // result from b + c / 2 to b + c.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}
template <class V>
V EaseOutInCubic(float t, V b, V c, float d) {
    return OutIn<V, EaseOutCubic<V>, EaseInCubic<V>>(t, b, c, d);
}

// --- Quart ------------------------------------------------------------------------------------
template <class V>
V EaseInQuart(float t, V b, V c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
template <class V>
V EaseOutQuart(float t, V b, V c, float d) {
    t = t / d - 1;
    // An even power loses the sign of the shifted t, so the term is negated here, unlike in the
    // cubic and quintic forms.
    return -c * (t * t * t * t - 1) + b;
}
template <class V>
V EaseInOutQuart(float t, V b, V c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}
template <class V>
V EaseOutInQuart(float t, V b, V c, float d) {
    return OutIn<V, EaseOutQuart<V>, EaseInQuart<V>>(t, b, c, d);
}

// --- Quint ------------------------------------------------------------------------------------
template <class V>
V EaseInQuint(float t, V b, V c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
template <class V>
V EaseOutQuint(float t, V b, V c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
template <class V>
V EaseInOutQuint(float t, V b, V c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}
template <class V>
V EaseOutInQuint(float t, V b, V c, float d) {
    return OutIn<V, EaseOutQuint<V>, EaseInQuint<V>>(t, b, c, d);
}

// --- Sine -------------------------------------------------------------------------------------
template <class V>
V EaseInSine(float t, V b, V c, float d) {
    // The cosine falls from 1 to 0 over a quarter turn, so -c * cos + c grows from 0 to c.
    return -c * std::cos(t / d * kHalfPi) + c + b;
}
template <class V>
V EaseOutSine(float t, V b, V c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}
template <class V>
V EaseInOutSine(float t, V b, V c, float d) {
    // Half a turn takes the cosine from 1 to -1, so the bracket goes from 0 to -2 and the factor
    // -c / 2 turns that into 0 to c.
    return -c / 2 * (std::cos(Mathf::PI * t / d) - 1) + b;
}
template <class V>
V EaseOutInSine(float t, V b, V c, float d) {
    return OutIn<V, EaseOutSine<V>, EaseInSine<V>>(t, b, c, d);
}

// --- Expo -------------------------------------------------------------------------------------
template <class V>
V EaseInExpo(float t, V b, V c, float d) {
    // The exponential never reaches zero: at t = 0 the formula would give c / 1024 - c * 0.001,
    // slightly off b, so the start is returned exactly.
    if (t == 0) return b;
    return c * Pow2(10 * (t / d - 1)) + b - c * 0.001f;
}
template <class V>
V EaseOutExpo(float t, V b, V c, float d) {
    // At the end 1.001 * (1 - 1 / 1024) is only approximately 1, so the exact end value is
    // returned instead.
    if (t == d) return b + c;
    return c * 1.001f * (-Pow2(-10 * t / d) + 1) + b;
}
template <class V>
V EaseInOutExpo(float t, V b, V c, float d) {
    // Both endpoint tests need the original t, so they come before t is rescaled to 0..2.
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * Pow2(10 * (t - 1)) + b - c * 0.0005f;
    t -= 1;
    return c / 2 * 1.0005f * (-Pow2(-10 * t) + 2) + b;
}
template <class V>
V EaseOutInExpo(float t, V b, V c, float d) {
    return OutIn<V, EaseOutExpo<V>, EaseInExpo<V>>(t, b, c, d);
}

// --- Circ -------------------------------------------------------------------------------------
template <class V>
V EaseInCirc(float t, V b, V c, float d) {
    t /= d;
    // Traces a quarter circle. A t beyond d makes the radicand negative and the square root NaN,
    // so t has to stay within the duration.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
template <class V>
V EaseOutCirc(float t, V b, V c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
template <class V>
V EaseInOutCirc(float t, V b, V c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    // Moves the second half to -1..0, which also keeps the radicand from going negative.
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
template <class V>
V EaseOutInCirc(float t, V b, V c, float d) {
    return OutIn<V, EaseOutCirc<V>, EaseInCirc<V>>(t, b, c, d);
}

// --- Elastic (amplitude c, period 0.3d, or 0.45d for InOut; phase a quarter period) -----------
template <class V>
V EaseInElastic(float t, V b, V c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    // A quarter-period shift makes the sine -1 when the shifted t is 0, so the curve meets b + c
    // at its end without a jump.
    const float s = p / 4;
    t -= 1;
    // t * d turns the fraction back into time to match p and s, which are also scaled by d, so the
    // number of swings doesn't depend on the duration.
    return -(c * Pow2(10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
}
template <class V>
V EaseOutElastic(float t, V b, V c, float d) {
    if (t == 0) return b;
    t /= d;
    // The decaying sine still has about 0.0005 * c left at this point, so the end value is
    // returned exactly.
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    return c * Pow2(-10 * t) * std::sin((t * d - s) * kTwoPi / p) + c + b;
}
template <class V>
V EaseInOutElastic(float t, V b, V c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    const float p = d * 0.45f;
    const float s = p / 4;
    t -= 1;
    // The swing grows up to the midpoint and decays after it. At t = 0 both formulas give b + c /
    // 2, so the halves join.
    if (t < 0) return -0.5f * (c * Pow2(10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
    return c * Pow2(-10 * t) * std::sin((t * d - s) * kTwoPi / p) * 0.5f + c + b;
}
template <class V>
V EaseOutInElastic(float t, V b, V c, float d) {
    return OutIn<V, EaseOutElastic<V>, EaseInElastic<V>>(t, b, c, d);
}

// --- Back -------------------------------------------------------------------------------------
template <class V>
V EaseInBack(float t, V b, V c, float d) {
    t /= d;
    // The last factor is negative until t is about 0.63, so the curve first backs away from the
    // target: halfway through it is at b - 0.088 * c.
    return c * t * t * (kBack1 * t - kBack) + b;
}
template <class V>
V EaseOutBack(float t, V b, V c, float d) {
    t = t / d - 1;
    // Mirrors the In curve: with t in -1..0 it passes the target and returns, reaching about b +
    // 1.088 * c at half the duration.
    return c * (t * t * (kBack1 * t + kBack) + 1) + b;
}
template <class V>
V EaseInOutBack(float t, V b, V c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * (kBackInOut1 * t - kBackInOut)) + b;
    t -= 2;
    return c / 2 * (t * t * (kBackInOut1 * t + kBackInOut) + 2) + b;
}
template <class V>
V EaseOutInBack(float t, V b, V c, float d) {
    return OutIn<V, EaseOutBack<V>, EaseInBack<V>>(t, b, c, d);
}

// --- Bounce -----------------------------------------------------------------------------------
template <class V>
V EaseOutBounce(float t, V b, V c, float d) {
    t /= d;
    // 7.5625 is 2.75 squared, so this first parabola reaches exactly c at t = 1 / 2.75.
    if (t < kBounce1) return c * (7.5625f * t * t) + b;
    if (t < kBounce2) {
        t -= kBounceC2;
        // Each later arc is the same parabola recentred and raised so that its edges touch c. Here
        // the edges lie 0.5 / 2.75 from the centre, adding 0.25 to 0.75.
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < kBounce3) {
        t -= kBounceC3;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= kBounceC4;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
template <class V>
V EaseInBounce(float t, V b, V c, float d) {
    // Plays the Out curve backwards in time and value. The inner call starts from zero so that b
    // is added only once.
    return c - EaseOutBounce(d - t, V{}, c, d) + b;
}
template <class V>
V EaseInOutBounce(float t, V b, V c, float d) {
    // Each half runs a full bounce over c at double speed and is then scaled by 0.5. The second
    // half adds c * 0.5 to continue from the midpoint.
    if (t < d / 2) return EaseInBounce(t * 2, V{}, c, d) * 0.5f + b;
    return EaseOutBounce(t * 2 - d, V{}, c, d) * 0.5f + c * 0.5f + b;
}
template <class V>
V EaseOutInBounce(float t, V b, V c, float d) {
    return OutIn<V, EaseOutBounce<V>, EaseInBounce<V>>(t, b, c, d);
}
}  // namespace curve

// --- Dispatch ---------------------------------------------------------------------------------
// Every kind in Ease order (which is not the order of definition above), as X(function name).
#define HOP_EASE_CURVES(X) \
    X(EaseNone)            \
    X(EaseInQuad)          \
    X(EaseOutQuad)         \
    X(EaseInOutQuad)       \
    X(EaseOutInQuad)       \
    X(EaseInCubic)         \
    X(EaseOutCubic)        \
    X(EaseInOutCubic)      \
    X(EaseOutInCubic)      \
    X(EaseInQuart)         \
    X(EaseOutQuart)        \
    X(EaseInOutQuart)      \
    X(EaseOutInQuart)      \
    X(EaseInQuint)         \
    X(EaseOutQuint)        \
    X(EaseInOutQuint)      \
    X(EaseOutInQuint)      \
    X(EaseInSine)          \
    X(EaseOutSine)         \
    X(EaseInOutSine)       \
    X(EaseOutInSine)       \
    X(EaseInExpo)          \
    X(EaseOutExpo)         \
    X(EaseInOutExpo)       \
    X(EaseOutInExpo)       \
    X(EaseInCirc)          \
    X(EaseOutCirc)         \
    X(EaseInOutCirc)       \
    X(EaseOutInCirc)       \
    X(EaseInElastic)       \
    X(EaseOutElastic)      \
    X(EaseInOutElastic)    \
    X(EaseOutInElastic)    \
    X(EaseInBack)          \
    X(EaseOutBack)         \
    X(EaseInOutBack)       \
    X(EaseOutInBack)       \
    X(EaseInBounce)        \
    X(EaseOutBounce)       \
    X(EaseInOutBounce)     \
    X(EaseOutInBounce)

// The curve:: qualifier selects the template, with V deduced as float, rather than the member
// being defined.
#define HOP_EASE_FLOAT(name) \
    float Equations::name(float t, float b, float c, float d) { return curve::name(t, b, c, d); }
HOP_EASE_CURVES(HOP_EASE_FLOAT)
#undef HOP_EASE_FLOAT

namespace {
// Indexed by the Ease value.
#define HOP_EASE_ENTRY(name) &Equations::name,
// List order must match the Ease values: EaseOutQuad is 2 and so has to be the third entry. A list
// shorter than kEaseCount would still compile and leave null entries at the end.
constexpr EaseFloat kFunctions[kEaseCount] = {HOP_EASE_CURVES(HOP_EASE_ENTRY)};
#undef HOP_EASE_ENTRY
#define HOP_EASE_ENTRY(name) &curve::name<Vector3>,
// Naming the Vector3 instantiation here gives a table parallel to kFunctions, so one Ease value
// selects the same curve in both.
constexpr EaseVector3 kVectorFunctions[kEaseCount] = {HOP_EASE_CURVES(HOP_EASE_ENTRY)};
#undef HOP_EASE_ENTRY
}  // namespace

#undef HOP_EASE_CURVES

EaseFloat Equations::Function(Ease kind) {
    const auto i = static_cast<int32_t>(kind);
    // Ease values are stored in scene data as integers, so one may lie outside the enum. It yields
    // nullptr, which callers must test before calling.
    return i >= 0 && i < kEaseCount ? kFunctions[i] : nullptr;
}

float Equations::ChangeFloat(float t, float b, float c, float d, Ease kind) {
    EaseFloat f = Function(kind);
    // An unknown kind gives 0, not the start value b.
    return f ? f(t, b, c, d) : 0.0f;
}

EaseVector3 Equations::VectorFunction(Ease kind) {
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < kEaseCount ? kVectorFunctions[i] : nullptr;
}

// The unnamed pointer is never read; its type alone picks the float or Vector3 overload, letting
// templated code ask for a curve by value type.
EaseCurve<float> CurveOf(Ease ease, const float*) { return Equations::Function(ease); }
EaseCurve<Vector3> CurveOf(Ease ease, const Vector3*) { return Equations::VectorFunction(ease); }

Vector3 Equations::ChangeVector(float t, Vector3 b, Vector3 c, float d, Ease kind) {
    EaseVector3 f = VectorFunction(kind);
    return f ? f(t, b, c, d) : Vector3::zero();
}

}  // namespace hop
