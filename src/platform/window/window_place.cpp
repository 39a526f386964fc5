/*
 * Carries the window's geometry from one run to the next through PlayerPrefs and corrects it for
 * the displays present. Load turns a size out of range into 0x0, and FitTo, using the same range
 * test, replaces that with the caller's default. FitTo works on a copy in a fixed order: size,
 * display, shrinking, position, since each step needs the result of the one before.
 */
#include "hop/platform/window/window_place.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/runtime/player_prefs.h"

namespace hop {
namespace {
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kFullscreen = "windowFullscreen";

bool SideOk(int v) { return v >= WindowPlace::kMinSide && v <= WindowPlace::kMaxSide; }

// How much of `a` lies on `b`, in square pixels.
float Shared(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    // Rectangles that lie apart give a negative overlap; both are tested because two negatives
    // would multiply into a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

WindowPlace WindowPlace::Load() {
    WindowPlace p;
    p.width = PlayerPrefs::GetInt(kWidth);
    p.height = PlayerPrefs::GetInt(kHeight);
    // One bad side drops both, so a stored width is not paired with a default height.
    if (!SideOk(p.width) || !SideOk(p.height)) p.width = p.height = 0;
    p.placed = PlayerPrefs::HasKey(kX) && PlayerPrefs::HasKey(kY);
    p.x = PlayerPrefs::GetInt(kX);
    p.y = PlayerPrefs::GetInt(kY);
    p.fullscreen = PlayerPrefs::GetInt(kFullscreen) != 0;
    return p;
}

void WindowPlace::Save() const {
    // An unusable size leaves the stored one as it was.
    if (SideOk(width) && SideOk(height)) {
        PlayerPrefs::SetInt(kWidth, width);
        PlayerPrefs::SetInt(kHeight, height);
    }
    if (placed) {
        PlayerPrefs::SetInt(kX, x);
        PlayerPrefs::SetInt(kY, y);
    }
    PlayerPrefs::SetInt(kFullscreen, fullscreen ? 1 : 0);
}

WindowPlace WindowPlace::FitTo(const std::vector<Rect>& displays, int defaultW,
                               int defaultH) const {
    WindowPlace p = *this;
    if (!SideOk(p.width) || !SideOk(p.height)) {
        p.width = defaultW;
        p.height = defaultH;
    }
    if (displays.empty()) return p;
    // The display the window mostly lies on; none: the first, and the window centred on it.
    std::size_t on = 0;
    float best = 0;
    if (p.placed) {
        const Rect r(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                     static_cast<float>(p.height));
        for (std::size_t i = 0; i < displays.size(); ++i)
            if (const float s = Shared(r, displays[i]); s > best) {
                best = s;
                on = i;
            }
    }
    const Rect& d = displays[on];
    // Too large for the display: shrunk to fit, keeping the window's shape.
    const float shrink = std::min(
        {1.0f, d.width / static_cast<float>(p.width), d.height / static_cast<float>(p.height)});
    // A 540x960 window on a 1920x900 display gives 900 / 960 = 0.9375, so it becomes 506x900
    // (506.25 rounded down).
    if (shrink < 1) {
        p.width = std::max(kMinSide, static_cast<int>(std::floor(p.width * shrink)));
        p.height = std::max(kMinSide, static_cast<int>(std::floor(p.height * shrink)));
    }
    // `best` is also 0 for a window that merely touches a display's edge, so that one is centred
    // too.
    if (!p.placed || best == 0) {
        p.x = static_cast<int>(d.x + (d.width - static_cast<float>(p.width)) / 2);
        p.y = static_cast<int>(d.y + (d.height - static_cast<float>(p.height)) / 2);
        p.placed = true;
        return p;
    }
    // Partly off its display: moved onto it.
    p.x = static_cast<int>(std::clamp(static_cast<float>(p.x), d.x, d.xMax() - p.width));
    // With a display from y 0 to 1080 and a height of 960, the largest y is 120, so a window at
    // 300 moves up to 120.
    p.y = static_cast<int>(std::clamp(static_cast<float>(p.y), d.y, d.yMax() - p.height));
    return p;
}

}  // namespace hop
