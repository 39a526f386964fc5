#pragma once
// The size of the screen (the window's drawable area, or the headless frame) in pixels.
namespace hop {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Set by the window when it opens or is resized, and by tests; 540x960 (portrait 9:16) until
    // then.
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }

  private:
    static inline int width_ = 540, height_ = 960;
    static inline float dpi_ = 160.0f;
};

}  // namespace hop
