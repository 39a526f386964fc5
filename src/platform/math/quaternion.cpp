/*
 * Builds rotations from an axis or Euler angles, measures and blends them, applies them to vectors
 * and reads the angles back. Euler composes three AngleAxis turns, and eulerAngles undoes that
 * exact product, so the order must change in both together. Normalize guards the steps that need
 * unit length.
 */
#include "hop/platform/math/quaternion.h"

#include <cmath>

namespace hop {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
           AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // From the relative rotation's vector and scalar parts: exact for small angles too.
    Quaternion d = Normalize(Inverse(Normalize(a)) * Normalize(b));
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The absolute value treats d and -d as one rotation, which keeps the result within 0 to 180.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosom = Dot(a, b);
    if (cosom < 0) {  // take the short way round
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // Near-equal inputs make sinom approach 0, and rounding can push cosom above 1, where acos
    // gives NaN; linear weights avoid both, and the final Normalize restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Normalize(
        {a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1});
}

// Holds only for a unit quaternion; nothing is normalized here.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// For unit quaternions the tolerance amounts to a turn of about 0.16 degrees.
bool Quaternion::operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

// fmod keeps the sign, so -450 gives -90 and then 270. Values within 1e-4 of a full turn become 0.
static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    Quaternion q = Normalize(*this);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // row 1, column 2
    float sx = -m12;
    float ex, ey, ez;
    if (sx > 0.99999f || sx < -0.99999f) {
        // Gimbal lock: pitch is +-90; fold roll into yaw.
        ex = sx > 0 ? 90.0f : -90.0f;
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        // Only yaw minus roll (at +90) or yaw plus roll (at -90) can be recovered here: Euler(90,
        // 30, 10) reads back as (90, 20, 0).
        ey = std::atan2(-m20, m00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sx) * Mathf::Rad2Deg;
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        // Both arguments carry the same factor cos(pitch), positive in this branch, so it cancels
        // in atan2.
        ey = std::atan2(m02, m22) * Mathf::Rad2Deg;
        ez = std::atan2(m10, m11) * Mathf::Rad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

}  // namespace hop
