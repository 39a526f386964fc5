#pragma once
/// \file
/// An off-screen drawing target on SDL's software renderer: needs no display and no video
/// subsystem. Tests, benchmarks and `--screenshot` draw into it.
#include <string>

#include "hop/platform/math/color.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace hop {

/// An off-screen target of a fixed size (see the file's description).
class OffscreenTarget {
  public:
    /// A target of `width` x `height` pixels; check ok().
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// True when the target could be made.
    bool ok() const { return renderer_ != nullptr; }
    /// The renderer that draws into it (owned by the target).
    SDL_Renderer* renderer() const { return renderer_; }
    /// The size in pixels.
    ///@{
    int width() const { return width_; }
    int height() const { return height_; }
    ///@}
    /// The pixel at screen point (x, y): origin bottom-left, y up, as Screen and cameras count.
    Color Pixel(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_, height_;
};

/// Writes what `renderer` shows into a PNG file, atomically (WriteFileAtomic: whole or absent,
/// through a link, never over a device or FIFO). False, with an error line and the reason in
/// `error`, when it cannot.
bool SaveRendererPNG(SDL_Renderer* renderer, const std::string& file, std::string* error = nullptr);

}  // namespace hop
