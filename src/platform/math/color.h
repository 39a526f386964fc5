#pragma once
/// \file
/// RGBA colour of four floats, each nominally in 0..1.
#include <ostream>

#include "hop/platform/math/mathf.h"

namespace hop {

/// A colour (see the file's description).
struct Color {
    /// Red, green, blue and alpha (opacity).
    ///@{
    float r = 0, g = 0, b = 0, a = 1;
    ///@}

    constexpr Color() = default;
    /// A colour of the given components (opaque unless `a_` says otherwise).
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    /// Named colours; clear() is transparent black.
    ///@{
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    ///@}

    /// From `x` at t = 0 to `y` at t = 1, `t` clamped to 0..1.
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    /// The same without clamping `t`.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// Component-wise product (tinting).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// Every component, alpha too, scaled by `s`.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    /// Component-wise sum.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    /// Equal when every component differs by less than 1e-5.
    bool operator==(const Color& o) const {
        return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f &&
               Mathf::Abs(b - o.b) < 1e-5f && Mathf::Abs(a - o.a) < 1e-5f;
    }
};

/// Writes "RGBA(r, g, b, a)".
inline std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace hop
