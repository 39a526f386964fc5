#pragma once
/// \file
/// Unit quaternions for rotations. Euler angles are in degrees and applied in the order z, x, y
/// (roll, then pitch, then yaw), so a rotation about z alone is a plain 2D turn, counter-clockwise
/// for positive angles as seen by a camera looking along +z.
#include <ostream>

#include "hop/platform/math/vector.h"

namespace hop {

/// A rotation as a unit quaternion (see the file's description); no rotation by default.
struct Quaternion {
    /// The vector part (x, y, z) and the scalar part w.
    ///@{
    float x = 0, y = 0, z = 0, w = 1;
    ///@}

    constexpr Quaternion() = default;
    /// A quaternion of the given components (not normalized).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// A turn of `degrees` about `axis` (normalized here).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation of Euler angles in degrees (see the file's description).
    ///@{
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    ///@}
    /// The inverse rotation of a unit quaternion (its conjugate).
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// The four-component dot product.
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation from `a` (t = 0) to `b` (t = 1) the short way round, `t` clamped to
    /// 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// The same without clamping `t`.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// `q` scaled to unit length; the identity for a zero quaternion.
    static Quaternion Normalize(Quaternion q);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    /// The composed rotation: `o` first, then this.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// `v` rotated.
    Vector3 operator*(Vector3 v) const;
    /// Equal when the rotations are the same (q and -q included).
    bool operator==(Quaternion o) const;
};

/// Writes "(x, y, z, w)".
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace hop
