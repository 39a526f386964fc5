#pragma once
/// \file
/// Easing equations: f(t, b, c, d) is the value at elapsed time t of a motion from b by the change
/// c over the duration d. Nothing clamps t; a t outside 0..d extrapolates. d must not be 0.
/// In, Out and InOut follow the classic easing equations with their default parameters; the Expo
/// curves carry small correction terms (EaseInExpo ends at b + 0.999c). OutIn curves play the
/// family's Out curve over the first half of the change and its In curve over the second.
#include "hop/platform/math/ease.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// Shape of an easing function over floats: (elapsed, start, change, duration) -> value.
using EaseFloat = float (*)(float t, float b, float c, float d);
/// The same over 3-component vectors.
using EaseVector3 = Vector3 (*)(float t, Vector3 b, Vector3 c, float d);

/// The easing functions, one static function per Ease value, and lookups by kind.
class Equations {
  public:
    Equations() = default;

    /// Applies the function of `kind`; a kind outside 0..40 yields 0.
    static float ChangeFloat(float t, float b, float c, float d, Ease kind);
    /// Applies the function of `kind` to each component with the same t and d; a kind outside
    /// 0..40 yields the zero vector.
    static Vector3 ChangeVector(float t, Vector3 b, Vector3 c, float d, Ease kind);
    /// The function of `kind`, or null outside 0..40.
    static EaseFloat Function(Ease kind);
    /// The function of `kind` over vectors (each component as Function(kind) gives it, the terms
    /// shared by the components computed once), or null outside 0..40.
    static EaseVector3 VectorFunction(Ease kind);

    /// Linear: b + c t / d.
    static float EaseNone(float t, float b, float c, float d);

    /// The curve named (Ease value of the same name): family Quad (t^2), Cubic (t^3), Quart
    /// (t^4), Quint (t^5), Sine, Expo (2^(10(t/d - 1))), Circ (quarter circle), Elastic
    /// (overshooting sine), Back (overshoots by about 10%) or Bounce; In starts slowly, Out ends
    /// slowly, InOut does both about d/2, OutIn plays Out then In.
    ///@{

    static float EaseInQuad(float t, float b, float c, float d);
    static float EaseOutQuad(float t, float b, float c, float d);
    static float EaseInOutQuad(float t, float b, float c, float d);
    static float EaseOutInQuad(float t, float b, float c, float d);

    static float EaseInCubic(float t, float b, float c, float d);
    static float EaseOutCubic(float t, float b, float c, float d);
    static float EaseInOutCubic(float t, float b, float c, float d);
    static float EaseOutInCubic(float t, float b, float c, float d);

    static float EaseInQuart(float t, float b, float c, float d);
    static float EaseOutQuart(float t, float b, float c, float d);
    static float EaseInOutQuart(float t, float b, float c, float d);
    static float EaseOutInQuart(float t, float b, float c, float d);

    static float EaseInQuint(float t, float b, float c, float d);
    static float EaseOutQuint(float t, float b, float c, float d);
    static float EaseInOutQuint(float t, float b, float c, float d);
    static float EaseOutInQuint(float t, float b, float c, float d);

    static float EaseInSine(float t, float b, float c, float d);
    static float EaseOutSine(float t, float b, float c, float d);
    static float EaseInOutSine(float t, float b, float c, float d);
    static float EaseOutInSine(float t, float b, float c, float d);

    static float EaseInExpo(float t, float b, float c, float d);
    static float EaseOutExpo(float t, float b, float c, float d);
    static float EaseInOutExpo(float t, float b, float c, float d);
    static float EaseOutInExpo(float t, float b, float c, float d);

    static float EaseInCirc(float t, float b, float c, float d);
    static float EaseOutCirc(float t, float b, float c, float d);
    static float EaseInOutCirc(float t, float b, float c, float d);
    static float EaseOutInCirc(float t, float b, float c, float d);

    static float EaseInElastic(float t, float b, float c, float d);
    static float EaseOutElastic(float t, float b, float c, float d);
    static float EaseInOutElastic(float t, float b, float c, float d);
    static float EaseOutInElastic(float t, float b, float c, float d);

    static float EaseInBack(float t, float b, float c, float d);
    static float EaseOutBack(float t, float b, float c, float d);
    static float EaseInOutBack(float t, float b, float c, float d);
    static float EaseOutInBack(float t, float b, float c, float d);

    static float EaseInBounce(float t, float b, float c, float d);
    static float EaseOutBounce(float t, float b, float c, float d);
    static float EaseInOutBounce(float t, float b, float c, float d);
    static float EaseOutInBounce(float t, float b, float c, float d);
    ///@}
};

}  // namespace hop
