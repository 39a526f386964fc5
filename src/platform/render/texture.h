#pragma once
/// \file
/// Textures: pixel images kept in memory as RGBA bytes and uploaded to the drawing device when
/// first drawn after a change (Apply). Loaded from PNG or SVG files under assets/
/// ("textures/ball"), or made in code:
///
///     auto t = std::make_shared<Texture2D>(1, 1);
///     t->SetPixel(0, 0, Color::white());
///     t->Apply();
///
/// Pixel (0, 0) is the bottom-left corner, as texture coordinates (0, 0) are.
///
/// A texture loaded from a file may keep its pixels on disk until something needs them (drawing,
/// GetPixel, rawPixels): its size and opacity are known at once, so layout and headless runs never
/// decode an image they do not draw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/core/asset.h"
#include "hop/platform/math/color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hop {

/// How texture coordinates outside 0-1 are drawn: tiled, or clamped to the edge.
enum class TextureWrapMode { Repeat, Clamp };
/// How a texture is sampled when stretched: nearest pixel, or blended.
enum class FilterMode { Point, Bilinear };

/// Base of the textures (see the file's description).
class Texture : public Asset {
  public:
    ~Texture() override;

    /// The size in pixels.
    ///@{
    int width() const { return width_; }
    int height() const { return height_; }
    ///@}
    /// How coordinates outside 0-1 are drawn
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    /// How the texture is sampled
    FilterMode filterMode = FilterMode::Bilinear;

    /// True when every pixel is fully opaque (known after Apply or loading).
    bool opaque() const { return opaque_; }
    /// False while the pixels of a loaded file are still undecoded.
    bool decoded() const { return deferredFile_.empty(); }

    // --- used by the renderer ---------------------------------------------------------------
    /// The device texture for `renderer`, uploaded when the pixels changed since the last upload;
    /// null when the texture is empty or the upload fails.
    SDL_Texture* NativeFor(SDL_Renderer* renderer);
    /// As NativeFor, but with every pixel multiplied by `tint` (RGBA bytes), so that drawing it
    /// needs no per-pixel colour modulation. A copy is made only for a tint asked for on two
    /// draws in a row (a tint that changes every frame, a fade, is left to modulation): null
    /// means "use NativeFor and modulate".
    SDL_Texture* TintedFor(SDL_Renderer* renderer, const uint8_t tint[4]);
    /// Frees the device textures made for `renderer` (and the view caches' target textures);
    /// call it before destroying the renderer.
    static void ForgetRenderer(SDL_Renderer* renderer);

  protected:
    Texture();
    /// Decodes the pixels of a file loaded deferred; a file that no longer reads leaves the
    /// texture transparent (and says so once).
    void EnsurePixels() const;
    /// The size in pixels.
    ///@{
    int width_ = 0, height_ = 0;
    ///@}
    /// RGBA bytes, rows bottom to top; empty while deferredFile_ is set.
    mutable std::vector<uint8_t> pixels_;
    /// The file whose pixels are not decoded yet; "" once they are
    mutable std::string deferredFile_;
    /// Counts the changes, so that device copies know when they are stale
    uint32_t version_ = 0;
    /// Every pixel fully opaque
    bool opaque_ = true;

  private:
    SDL_Texture* MakeDevice(SDL_Renderer* renderer, int w, int h);
    void Upload(SDL_Texture* device, int k, const uint8_t* tint);

    SDL_Texture* tinted_ = nullptr;
    SDL_Renderer* tintedOwner_ = nullptr;
    uint32_t tintedVersion_ = 0;
    uint8_t tintedColor_[4] = {255, 255, 255, 255};
    uint8_t lastTint_[4] = {255, 255, 255, 255};
    SDL_Texture* native_ = nullptr;
    SDL_Renderer* nativeOwner_ = nullptr;
    uint32_t nativeVersion_ = 0;
    int nativeW_ = 0, nativeH_ = 0;
    FilterMode nativeFilter_ = FilterMode::Bilinear;
};

/// A texture of pixels set in code or loaded from a file (see the file's description).
class Texture2D : public Texture {
  public:
    Texture2D() = default;
    /// A texture of that size, transparent black.
    Texture2D(int width, int height);

    /// Changes the size; the pixels become transparent black.
    void Resize(int width, int height);
    /// Sets a pixel (seen by drawing after Apply); a pixel outside the texture is ignored.
    void SetPixel(int x, int y, Color c);
    /// A pixel; coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    /// Sets every pixel to `c`.
    void Fill(Color c);
    /// A 1 x 1 texture of colour `c`, applied: what a tinted GUI rectangle is drawn with.
    static std::shared_ptr<Texture2D> Solid(Color c);
    /// Makes the changes since the last Apply visible to drawing.
    void Apply();

    /// Replaces the pixels with RGBA bytes given top row first (as image files and SDL surfaces
    /// store them). `rgba` holds width * height * 4 bytes.
    void LoadRawTopDown(int width, int height, const uint8_t* rgba, int pitch);
    /// The RGBA bytes, rows bottom to top (decoded first if deferred).
    const std::vector<uint8_t>& rawPixels() const {
        EnsurePixels();
        return pixels_;
    }

    /// Reads a PNG or SVG file; throws AssetError naming the file when it cannot.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& file);
    /// A texture of a PNG file whose size and opacity are already known; the file is decoded on
    /// first use.
    static std::shared_ptr<Texture2D> LoadDeferred(const std::string& pngFile, int width,
                                                   int height, bool opaque);
};

}  // namespace hop
