#pragma once
/// \file
/// Axis-aligned rectangle: position of its min corner, width and height.
#include "hop/platform/math/vector.h"

namespace hop {

/// An axis-aligned rectangle (see the file's description).
struct Rect {
    /// The min corner and the size.
    ///@{
    float x = 0, y = 0, width = 0, height = 0;
    ///@}

    constexpr Rect() = default;
    /// A rectangle with its min corner at (x_, y_), `w` wide and `h` high.
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    /// The min and max edges.
    ///@{
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    ///@}
    /// Moving the max edge changes the size and keeps the min edge.
    void SetXMax(float v) { width = v - x; }
    /// The same for the top edge.
    void SetYMax(float v) { height = v - y; }
    /// Moving the min edge keeps the max edge.
    void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    /// The same for the bottom edge.
    void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    /// The min corner.
    constexpr Vector2 position() const { return {x, y}; }
    /// Width and height.
    constexpr Vector2 size() const { return {width, height}; }
    /// The centre.
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    /// Exact equality of all four values.
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace hop
