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

/// The immediate-mode GUI (see the file's description); used on the main thread.
class GUI {
  public:
    /// The tint of the next draws
    static inline Color color = Color::white();
    /// The depth of the next draws
    static inline int depth = 0;

    /// Draws `texture` stretched over `position` (GUI pixels, top-left origin).
    static void DrawTexture(Rect position, Texture* texture);

    // --- used by the render system -------------------------------------------------------------
    /// One recorded draw.
    struct DrawCall {
        /// Where, in GUI pixels
        Rect rect;
        /// What (null once the texture is gone)
        Ref<Texture> texture;
        /// The tint it was drawn with
        Color color;
        /// Its depth
        int depth;
        /// Its place in call order
        int order;
    };
    /// The draws recorded since the last Clear, sorted for drawing (back to front).
    static const DrawCall* SortedCalls(std::size_t& count);
    /// The number of draws recorded since the last Clear.
    static std::size_t callCount();
    /// Drops the recorded draws.
    static void Clear();
    /// Sets color and depth back to white and 0.
    static void ResetState() {
        color = Color::white();
        depth = 0;
    }
};

}  // namespace hop
