#pragma once
/// \file
/// The immediate-mode GUI. Behaviours draw from OnGUI; each call is recorded and drawn after the
/// world (and after screen-space text), over everything, when the frame's GUI passes are done.
///
/// GUI coordinates are screen pixels with the origin at the TOP-LEFT corner and y growing
/// downwards (unlike Screen and Input positions, whose origin is the bottom-left, y up), as
/// immediate-mode GUIs lay out from the top.
///
/// `color` tints what is drawn (the texture's colour is multiplied by it; alpha is opacity).
/// `depth` orders the draws: lower depths are drawn over higher ones (-1000 covers 0); draws of
/// the same depth are stacked in call order. Both stay set until changed and are reset to white
/// and 0 when the engine starts.
#include <cstddef>

#include "hop/platform/core/ref.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/render/texture.h"

namespace hop {

class GUI {
  public:
    static inline Color color = Color::white();
    static inline int depth = 0;

    /// Draws `texture` stretched over `position` (GUI pixels, top-left origin).
    static void DrawTexture(Rect position, Texture* texture);

    // --- used by the render system -------------------------------------------------------------
    struct DrawCall {
        Rect rect;
        Ref<Texture> texture;
        Color color;
        int depth;
        int order;
    };
    /// The draws recorded since the last Clear, sorted for drawing (back to front).
    static const DrawCall* SortedCalls(std::size_t& count);
    static std::size_t callCount();
    static void Clear();
    static void ResetState() {
        color = Color::white();
        depth = 0;
    }
};

}  // namespace hop
