#pragma once
/// \file
/// The size of the screen (the window's drawable area, or the headless frame) in pixels, and the
/// layout column: the centred part of the screen, its full height, at most `columnAspect` wide
/// (width / height), in which screen-space layouts (UIText, the game's buttons) and the cameras
/// that ask for it are placed. A screen narrower than that aspect (or an aspect of 0, the
/// default: nothing set) makes the column the whole screen; a wider one leaves margins at the
/// sides for a backdrop. Scenes set the aspect when they wake (every scene load resets it).
#include <algorithm>
#include <cmath>

#include "hop/platform/math/rect.h"

namespace hop {

/// The screen's size and layout column (see the file's description).
class Screen {
  public:
    /// The screen's width in pixels.
    static int width() { return width_; }
    /// The screen's height in pixels.
    static int height() { return height_; }
    /// The display's dots per inch, as the window last set it.
    static float dpi() { return dpi_; }
    /// Set by the window when it opens or is resized, and by tests; 540x960 (portrait 9:16) until
    /// then.
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    /// Sets dpi().
    static void SetDpi(float d) { dpi_ = d; }

    /// The layout column's widest aspect (width / height); 0: the whole screen.
    static float columnAspect() { return columnAspect_; }
    /// Sets the column's aspect (0 or less: the whole screen).
    static void SetColumnAspect(float a) { columnAspect_ = a > 0 ? a : 0; }
    /// The column in pixels, origin bottom-left, on whole pixels.
    static Rect column() { return ColumnOf(width_, height_, columnAspect_); }
    /// The column of a `w` x `h` screen for `aspect`.
    static Rect ColumnOf(int w, int h, float aspect) {
        if (aspect <= 0) return {0, 0, static_cast<float>(w), static_cast<float>(h)};
        const float cw =
            std::min(static_cast<float>(w), std::round(static_cast<float>(h) * aspect));
        return {std::floor((static_cast<float>(w) - cw) * 0.5f), 0, cw, static_cast<float>(h)};
    }

  private:
    static inline int width_ = 540, height_ = 960;
    static inline float dpi_ = 160.0f;
    static inline float columnAspect_ = 0;
};

}  // namespace hop
