#pragma once
/// \file
/// The corner layout of a sprite frame's quad, shared by the Animation2D component and the
/// component-free display: corners c - B, c + A, c + B, c - A for the frame's corner vectors
/// A = (pt.x, pt.y) and B = (pt.xMax, pt.yMax) around a centre c, and the texture coordinates of
/// those corners for each WindingMode.
///
/// QuadCorners and QuadUVs hold the values as plain floats: a frame change computes them once and
/// stores them into the component and the mesh from registers (copying a just-written four-byte
/// array with wider moves would stall on every element).
#include <array>

#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/sprite/animation_types.h"

namespace hop {

/// A quad's four corners (see above).
struct QuadCorners {
    float x[4];  ///< the corners' x, in corner order
    float y[4];  ///< the corners' y, in corner order

    /// The corners for corner vectors `pt` around centre `c`.
    QuadCorners(const Rect& pt, const Vector2& c) {
        const float ax = pt.x, ay = pt.y, bx = pt.xMax(), by = pt.yMax(), cx = c.x, cy = c.y;
        x[0] = cx - bx, y[0] = cy - by;
        x[1] = cx + ax, y[1] = cy + ay;
        x[2] = cx + bx, y[2] = cy + by;
        x[3] = cx - ax, y[3] = cy - ay;
    }
    /// Writes the four corners (z = 0) to out[0..3].
    void StoreTo(Vector3* out) const {
        for (int i = 0; i < 4; ++i) out[i] = Vector3{x[i], y[i], 0};
    }
    /// The corners' box (z = 0), taken corner by corner in order.
    void MinMax(Vector3& mn, Vector3& mx) const {
        float nx = x[0], ny = y[0], xx = x[0], xy = y[0];
        for (int i = 1; i < 4; ++i) {
            nx = x[i] < nx ? x[i] : nx;
            ny = y[i] < ny ? y[i] : ny;
            xx = x[i] > xx ? x[i] : xx;
            xy = y[i] > xy ? y[i] : xy;
        }
        mn = Vector3{nx, ny, 0};
        mx = Vector3{xx, xy, 0};
    }
};

/// A quad's four texture coordinates (see above).
struct QuadUVs {
    float u[4];  ///< the corners' u, in corner order
    float v[4];  ///< the corners' v, in corner order

    /// The coordinates of sheet rectangle `r` for `winding`.
    QuadUVs(const Rect& r, WindingMode winding) {
        const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
        if (winding == WindingMode::CW) {
            u[0] = x0, v[0] = y1, u[1] = x0, v[1] = y0, u[2] = x1, v[2] = y0, u[3] = x1, v[3] = y1;
        } else {
            u[0] = x1, v[0] = y1, u[1] = x1, v[1] = y0, u[2] = x0, v[2] = y0, u[3] = x0, v[3] = y1;
        }
    }
    /// Writes the four coordinates to out[0..3].
    void StoreTo(Vector2* out) const {
        for (int i = 0; i < 4; ++i) out[i] = Vector2{u[i], v[i]};
    }
};

/// QuadCorners(pt, c) written into `v`.
inline void FillQuadCorners(std::array<Vector3, 4>& v, const Rect& pt, const Vector2& c) {
    QuadCorners(pt, c).StoreTo(v.data());
}

/// QuadUVs(r, winding) written into `uvs`.
inline void FillQuadUVs(std::array<Vector2, 4>& uvs, const Rect& r, WindingMode winding) {
    QuadUVs(r, winding).StoreTo(uvs.data());
}

}  // namespace hop
