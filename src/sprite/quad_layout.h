#pragma once
// The corner layout of a sprite frame's quad, shared by the Animation2D component and the
// component-free display: corners c - B, c + A, c + B, c - A for the frame's corner vectors
// A = (pt.x, pt.y) and B = (pt.xMax, pt.yMax) around a centre c, and the texture coordinates of
// those corners for each WindingMode.
#include <array>

#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "sprite/animation_types.h"

namespace hop {

inline void FillQuadCorners(std::array<Vector3, 4>& v, const Rect& pt, const Vector2& c) {
    const Vector2 a{pt.x, pt.y}, b{pt.xMax(), pt.yMax()};
    v[0] = Vector3{c.x - b.x, c.y - b.y, 0};
    v[1] = Vector3{c.x + a.x, c.y + a.y, 0};
    v[2] = Vector3{c.x + b.x, c.y + b.y, 0};
    v[3] = Vector3{c.x - a.x, c.y - a.y, 0};
}

inline void FillQuadUVs(std::array<Vector2, 4>& uvs, const Rect& r, WindingMode winding) {
    if (winding == WindingMode::CW)
        uvs = {Vector2{r.x, r.yMax()}, Vector2{r.x, r.y}, Vector2{r.xMax(), r.y},
               Vector2{r.xMax(), r.yMax()}};
    else
        uvs = {Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.y}, Vector2{r.x, r.y},
               Vector2{r.x, r.yMax()}};
}

}  // namespace hop
