#pragma once
/// \file
/// Axis-aligned rectangle: position of its min corner, width and height.
#include "hop/platform/math/vector.h"

namespace hop {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    /// Moving the max edge changes the size and keeps the min edge.
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }
    /// Moving the min edge keeps the max edge.
    void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace hop
