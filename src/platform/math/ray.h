#pragma once
/// \file
/// A ray: an origin and a unit direction.
#include "hop/platform/math/vector.h"

namespace hop {

/// A half-line from `origin` along `direction`.
struct Ray {
    /// Where the ray starts.
    Vector3 origin;
    /// The direction, of unit length.
    Vector3 direction{0, 0, 1};

    Ray() = default;
    /// A ray from `o` along `d` (normalized here).
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hop
