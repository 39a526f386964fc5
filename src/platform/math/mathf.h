#pragma once
/// \file
/// Scalar helpers on 32-bit floats.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace hop {

/// Bit-for-bit equality of a value made of floats (a vector, a colour; operator== of the vectors
/// allows 1e-5): tells a value left alone from one written again, for skipping work when nothing
/// changed. -0 differs from 0; a NaN equals the same NaN.
template <class T>
inline bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                  "made of floats, without padding");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Float constants and scalar functions.
struct Mathf {
    /// Pi as a float.
    static constexpr float PI = 3.14159274f;
    /// Multiply degrees by it for radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by it for degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive normal float.
    static constexpr float Epsilon = 1.17549435e-38f;

    /// `v` limited to [lo, hi].
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    /// `v` limited to [0, 1].
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// From `a` at t = 0 to `b` at t = 1, `t` clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// The same without clamping `t`.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// The std functions on floats; angles in radians.
    ///@{
    static float Abs(float v) { return std::fabs(v); }
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    ///@}
    /// The smaller or the larger of two values.
    ///@{
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    ///@}
    /// `t` wrapped into [0, length] (a sawtooth); `length` > 0.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    /// `t` bounced back and forth between 0 and `length`.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// True when a and b differ by less than a relative epsilon (absolute near zero).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    /// Angle in degrees from a to b along the shortest way, in [-180, 180].
    static float DeltaAngle(float a, float b) {
        float d = Repeat(b - a, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
};

}  // namespace hop
