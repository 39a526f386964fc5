/*
 * Keeps each image's pixels in memory as the master copy and makes SDL device textures from them
 * on demand. A change meant for drawing raises version_; NativeFor and TintedFor compare it with
 * the version their device copy was made from and run Upload when the two differ. Pixels of a
 * deferred file arrive through EnsurePixels, which code that reads or edits single pixels calls
 * first. Each texture lists itself in Live(), which ForgetRenderer walks to drop the device copies
 * belonging to one renderer.
 */
#include "hop/platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/render/image_file.h"
#include "hop/platform/render/raster_key.h"
#include "hop/platform/render/view_cache.h"

namespace hop {
namespace {
// Every live texture, so that a renderer going away can clear their device textures.
std::unordered_set<Texture*>& Live() {
    // Built on first use, so a texture made during another source file's static initialisation
    // finds the set ready.
    static std::unordered_set<Texture*> s;
    return s;
}
constexpr int kMinDeviceSize = 16;
uint8_t ToByte(float v) {
    // Clamped before the conversion, since a value outside 0-255 would wrap in a byte. Rounds to
    // nearest: 0.5 gives 127.5, stored as 128.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// The build's rasterised copy of an SVG (raster/<name>.png), when its key matches the SVG's
// bytes; null otherwise.
std::shared_ptr<Texture2D> LoadRasterised(const std::string& name,
                                          const std::filesystem::path& svg) {
    const auto keyFile = Assets::ResolveFile("raster/" + name + ".key");
    const auto png = Assets::ResolveFile("raster/" + name + ".png");
    if (!keyFile || !png) return nullptr;
    const auto keyText = ReadFileText(keyFile->string());
    const auto key = keyText ? ParseRasterKey(*keyText) : std::nullopt;
    // The SVG is read only once the key has parsed. A missing file, an unreadable key or a
    // differing hash all end in null, and the caller then decodes the SVG itself.
    const auto bytes = key ? ReadFileText(svg.string()) : std::nullopt;
    if (!bytes || ContentHash(*bytes) != key->hash) return nullptr;
    // Size and opacity come from the key, so the PNG is not opened here.
    return Texture2D::LoadDeferred(png->string(), key->width, key->height, key->opaque);
}

std::shared_ptr<Asset> LoadTextureAsset(const std::string& name,
                                        const std::filesystem::path& file) {
    if (file.extension() == ".svg")
        if (auto t = LoadRasterised(name, file)) return t;
    return Texture2D::LoadFile(file.string());
}
// Initialising this constant performs the registration at program start; nothing reads it
// afterwards. Both types are registered so that an asset can be asked for as Texture2D or as plain
// Texture.
[[maybe_unused]] const bool registered =
    Assets::RegisterLoader<Texture2D>("texture", {".png", ".svg"}, &LoadTextureAsset) &&
    Assets::RegisterLoader<Texture>("texture", {".png", ".svg"}, &LoadTextureAsset);
}  // namespace

Texture::Texture() { Live().insert(this); }

Texture::~Texture() {
    Live().erase(this);
    if (native_) SDL_DestroyTexture(native_);
    if (tinted_) SDL_DestroyTexture(tinted_);
}

void Texture::ForgetRenderer(SDL_Renderer* renderer) {
    ViewCache::ForgetRenderer(renderer);
    // SDL frees a renderer's textures together with the renderer, so pointers left here would
    // dangle and be destroyed a second time by ~Texture. With them null, the next draw makes new
    // copies for whichever renderer it is given.
    for (Texture* t : Live()) {
        if (t->nativeOwner_ == renderer) {
            SDL_DestroyTexture(t->native_);
            t->native_ = nullptr;
            t->nativeOwner_ = nullptr;
        }
        if (t->tintedOwner_ == renderer) {
            SDL_DestroyTexture(t->tinted_);
            t->tinted_ = nullptr;
            t->tintedOwner_ = nullptr;
        }
    }
}

void Texture::EnsurePixels() const {
    if (deferredFile_.empty()) return;
    // The name is taken out before decoding, so later calls return at once even when the decode
    // fails, and the error is logged a single time.
    const std::string file = std::move(deferredFile_);
    deferredFile_.clear();
    // Filled with zeros first: the failure path below then leaves a transparent buffer of the full
    // size, which callers can index as usual.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    std::string error;
    SDL_Surface* loaded = LoadImageFile(file, error);
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // The size was promised when the texture was made, and layout may have used it already, so an
    // image of another size is refused rather than adopted.
    if (!rgba || rgba->w != width_ || rgba->h != height_) {
        Debug::LogError("cannot read image " + (rgba ? file + ": its size changed" : error) +
                        "; drawn transparent");
        if (rgba) SDL_FreeSurface(rgba);
        return;
    }
    SDL_LockSurface(rgba);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            row, pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

namespace {
// Tiny images are uploaded enlarged by this many whole pixels: SDL's software triangle filler
// loses precision on textures of a few texels (a 2x2 image comes out as one colour).
int Enlargement(int w, int h) {
    // Rounds up so that the shorter side reaches at least kMinDeviceSize: 2x2 gives (16 + 1) / 2 =
    // 8 and uploads as 16x16; 3x5 gives 18 / 3 = 6 and uploads as 18x30. Both sides must be at
    // least 1, which NativeFor and TintedFor check before calling.
    const int m = std::min(w, h);
    return m >= kMinDeviceSize ? 1 : (kMinDeviceSize + m - 1) / m;
}
}  // namespace

SDL_Texture* Texture::MakeDevice(SDL_Renderer* renderer, int w, int h) {
    // ARGB8888 is the format SDL's blitters have their fast paths for.
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        t, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return t;
}

// Writes the whole image into `device`, which must measure width_ * k by height_ * k. Each pixel
// becomes a k x k block, multiplied by `tint` unless that is null.
void Texture::Upload(SDL_Texture* device, int k, const uint8_t* tint) {
    EnsurePixels();
    // Our rows run bottom to top, the device's top to bottom; its pixels are ARGB words.
    static std::vector<uint32_t> words;
    const int w = width_ * k, h = height_ * k;
    words.resize(static_cast<std::size_t>(w) * h);
    const uint32_t m[4] = {tint ? tint[0] : 255u, tint ? tint[1] : 255u, tint ? tint[2] : 255u,
                           tint ? tint[3] : 255u};
    // Multiplies two bytes as fractions of 255, rounded to nearest: 255 leaves the other value
    // unchanged, and 128 x 128 gives 16511 / 255 = 64.
    auto mul = [](uint32_t a, uint32_t b) { return (a * b + 127) / 255; };
    for (int y = 0; y < h; ++y) {
        // Flips and enlarges at once: with height_ 2 and k 8, device rows 0-7 read image row 1
        // (the top) and rows 8-15 read row 0.
        const uint8_t* src = &pixels_[static_cast<std::size_t>(height_ - 1 - y / k) * width_ * 4];
        uint32_t* dst = &words[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = src + static_cast<std::size_t>(x / k) * 4;
            uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
            if (tint) r = mul(r, m[0]), g = mul(g, m[1]), b = mul(b, m[2]), a = mul(a, m[3]);
            dst[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    SDL_UpdateTexture(device, nullptr, words.data(), w * 4);
    ViewCache::Stamp(device);
}

SDL_Texture* Texture::NativeFor(SDL_Renderer* renderer) {
    if (!renderer || width_ <= 0 || height_ <= 0) return nullptr;
    const int k = Enlargement(width_, height_);
    // Compares device sizes, not image sizes: a 2x2 image resized to 16x16 still needs a 16x16
    // device texture, so it is kept and only its pixels are uploaded again.
    if (native_ &&
        (nativeOwner_ != renderer || nativeW_ != width_ * k || nativeH_ != height_ * k)) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    if (!native_) {
        nativeW_ = width_ * k;
        nativeH_ = height_ * k;
        native_ = MakeDevice(renderer, nativeW_, nativeH_);
        if (!native_) return nullptr;
        nativeOwner_ = renderer;
        // Any value other than version_ forces the upload below; for version 0 the unsigned
        // subtraction wraps, which serves as well.
        nativeVersion_ = version_ - 1;
        nativeFilter_ = filterMode;
    }
    if (nativeVersion_ != version_) {
        Upload(native_, k, nullptr);
        nativeVersion_ = version_;
    }
    if (nativeFilter_ != filterMode) {
        SDL_SetTextureScaleMode(
            native_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        nativeFilter_ = filterMode;
    }
    return native_;
}

SDL_Texture* Texture::TintedFor(SDL_Renderer* renderer, const uint8_t tint[4]) {
    if (!renderer || width_ <= 0 || height_ <= 0) return nullptr;
    // White changes nothing, so the plain device texture does and no copy is spent on it.
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255) return nullptr;
    const bool same = std::equal(tint, tint + 4, tintedColor_);
    const int k = Enlargement(width_, height_);
    int tw = 0, th = 0;
    if (tinted_) SDL_QueryTexture(tinted_, nullptr, nullptr, &tw, &th);
    const bool current =
        tinted_ && tintedOwner_ == renderer && tw == width_ * k && th == height_ * k;
    if (current && same && tintedVersion_ == version_) {
        SDL_SetTextureScaleMode(
            tinted_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return tinted_;
    }
    // For a new tint the first call only notes it and returns null, the second finds it in
    // lastTint_ and builds the copy, and the third returns that copy from the branch above.
    const bool steady = std::equal(tint, tint + 4, lastTint_);
    std::copy_n(tint, 4, lastTint_);
    if (!steady) return nullptr;
    if (!current) {
        if (tinted_) SDL_DestroyTexture(tinted_);
        tinted_ = MakeDevice(renderer, width_ * k, height_ * k);
        tintedOwner_ = tinted_ ? renderer : nullptr;
        if (!tinted_) return nullptr;
    }
    // A copy of the right size and renderer is overwritten in place when only the tint or the
    // pixels changed.
    Upload(tinted_, k, tint);
    std::copy_n(tint, 4, tintedColor_);
    tintedVersion_ = version_;
    return tinted_;
}

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    // Dropping the pending file keeps a later EnsurePixels from decoding it over the new pixels.
    deferredFile_.clear();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    opaque_ = false;
    ++version_;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Tested before EnsurePixels, so a pixel outside the image does not trigger a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsurePixels();
    // Rows lie bottom to top with four bytes a pixel: in a texture 4 wide, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    // An empty texture has no edge to clamp to: std::clamp needs its upper bound, here -1, not to
    // be below 0.
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    EnsurePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

// Goes through SetPixel, so version_ and opaque_ stay as they were until Apply.
void Texture2D::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

void Texture2D::Apply() {
    EnsurePixels();
    opaque_ = true;
    // Looks at the alpha bytes only (3, 7, 11, ...) and stops at the first that is not 255. A
    // texture without pixels counts as opaque.
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) {
            opaque_ = false;
            break;
        }
    ++version_;
}

void Texture2D::LoadRawTopDown(int width, int height, const uint8_t* rgba, int pitch) {
    deferredFile_.clear();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // No clearing is needed, as the loop overwrites every row.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // `pitch` is the source's bytes per row and may exceed width * 4, so rows are copied one by
    // one. The order is reversed too: of 3 rows, source row 0 lands in row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(y) * pitch, row,
                    pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * row);
    Apply();
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    std::string error;
    SDL_Surface* loaded = LoadImageFile(file, error);
    if (!loaded) throw AssetError("cannot read image " + error);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw AssetError("cannot convert image " + file + ": " + SDL_GetError());
    auto t = std::make_shared<Texture2D>();
    SDL_LockSurface(rgba);
    // Copies the pixels, so the surface can be freed right after.
    t->LoadRawTopDown(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

}  // namespace hop

namespace hop {
// Leaves pixels_ empty until EnsurePixels runs. The size and opacity are taken as given; the size
// is compared with the image when it is decoded.
std::shared_ptr<Texture2D> Texture2D::LoadDeferred(const std::string& pngFile, int width,
                                                   int height, bool opaque) {
    auto t = std::make_shared<Texture2D>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->opaque_ = opaque;
    t->deferredFile_ = pngFile;
    ++t->version_;
    return t;
}
}  // namespace hop
