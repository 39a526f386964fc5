#pragma once
/// \file
/// 4x4 matrix of floats, column vectors (p' = M p), stored row-major as m[row][col].
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// A 4x4 matrix (see the file's description); the identity by default.
struct Matrix4x4 {
    /// The elements, m[row][col].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    /// The identity matrix.
    static Matrix4x4 identity() { return {}; }
    /// Translation times rotation times scale: scales, then rotates, then moves a point.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// A translation, a scale, a rotation alone.
    ///@{
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    ///@}

    /// Element (row, col).
    ///@{
    float operator()(int row, int col) const { return m[row][col]; }
    float& operator()(int row, int col) { return m[row][col]; }
    ///@}
    /// The product: applies `o` first, then this.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (rotation and scale; no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    /// The inverse; the identity for a singular matrix.
    Matrix4x4 inverse() const;
};

}  // namespace hop
