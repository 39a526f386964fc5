#pragma once
/// \file
/// Where a box of `size` lies relative to its anchor point, by TextAnchor.
#include "hop/platform/math/rect.h"
#include "hop/platform/text/text_anchor.h"

namespace hop {

/// The box's min corner (y up) for a box whose anchor point is at the origin.
inline Vector2 AnchoredMin(TextAnchor a, Vector2 size) {
    const int i = static_cast<int>(a);
    const int col = i % 3, row = i / 3;  ///< row 0 = upper
    const float x = col == 0 ? 0 : (col == 1 ? -size.x * 0.5f : -size.x);
    const float y = row == 0 ? -size.y : (row == 1 ? -size.y * 0.5f : 0);
    return {x, y};
}

}  // namespace hop
