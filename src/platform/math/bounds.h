#pragma once
/// \file
/// Axis-aligned box given by its centre and extents (half its size).
#include "hop/platform/math/vector.h"

namespace hop {

/// An axis-aligned box (see the file's description).
struct Bounds {
    /// The box's centre.
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    /// A box centred on `c` of the given full size.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    /// The full size (twice the extents).
    constexpr Vector3 size() const { return extents * 2.0f; }
    /// Sets the full size, keeping the centre.
    void SetSize(Vector3 s) { extents = s * 0.5f; }
    /// The min corner.
    constexpr Vector3 min() const { return center - extents; }
    /// The max corner.
    constexpr Vector3 max() const { return center + extents; }
    /// Sets the box from its min and max corners.
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    /// Grows the box to take in a point, or another box.
    ///@{
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    ///@}
    /// True when `p` is inside or on the boundary.
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

}  // namespace hop
