#pragma once
/// \file
/// Conversions between the engine's 3D values and Box2D's plane (x/y, turns about z).
#include <box2d/box2d.h>

#include <cmath>

#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop::plane {

/// x and y of `v`.
inline b2Vec2 ToB2(Vector3 v) { return {v.x, v.y}; }
/// `v` with the given z.
inline Vector3 ToVector3(b2Vec2 v, float z = 0) { return {v.x, v.y, z}; }
/// `v` as a Vector2.
inline Vector2 ToVector2(b2Vec2 v) { return {v.x, v.y}; }

/// The turn about z of a rotation, in radians: the direction its x axis points to in the plane.
inline float Angle(Quaternion q) {
    Vector3 r = q * Vector3::right();
    return std::atan2(r.y, r.x);
}

/// Exact equality (no tolerance), for "has it changed" checks.
///@{
inline bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(Quaternion q, const float (&s)[4]) {
    return q.x == s[0] && q.y == s[1] && q.z == s[2] && q.w == s[3];
}
///@}
/// Keeps `q` as four floats for Same.
inline void Store(Quaternion q, float (&s)[4]) {
    s[0] = q.x;
    s[1] = q.y;
    s[2] = q.z;
    s[3] = q.w;
}

}  // namespace hop::plane
