#pragma once
/// \file
/// Where the window opens: its size, its place on the desktop and whether it is fullscreen, kept in
/// the player's preferences (keys windowWidth, windowHeight, windowX, windowY, windowFullscreen)
/// from one run to the next. What is read back is fitted to the displays that exist now: a size
/// outside 64 to 16384 pixels (0x0 included) falls back to the default size, a window larger than
/// the display it lands on is shrunk to fit (keeping its shape), and one placed off every display
/// is centred on the first one.
#include <vector>

#include "hop/platform/math/rect.h"

namespace hop {

/// The window's size, desktop place and fullscreen state (see the file's description).
struct WindowPlace {
    int width = 0;            ///< 0: the default size
    int height = 0;           ///< 0: the default size
    int x = 0;                ///< desktop position of the top-left corner (when placed)
    int y = 0;                ///< desktop position of the top-left corner (when placed)
    bool placed = false;      ///< x and y are known; otherwise the window is centred
    bool fullscreen = false;  ///< opens fullscreen

    static constexpr int kMinSide = 64;     ///< smallest side kept
    static constexpr int kMaxSide = 16384;  ///< largest side kept

    /// From the preferences; sides absent or out of range read as 0.
    static WindowPlace Load();
    /// Into the preferences (written at once).
    void Save() const;

    /// This place fitted to `displays` (their usable areas, in desktop coordinates, y down), for a
    /// default size of `defaultW` x `defaultH`. Without displays only the size is checked.
    WindowPlace FitTo(const std::vector<Rect>& displays, int defaultW, int defaultH) const;
};

}  // namespace hop
