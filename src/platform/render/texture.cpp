#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/data/assets.h"

namespace hop {
namespace {
// Every live texture, so that a renderer going away can clear their device textures.
std::unordered_set<Texture*>& Live() {
    static std::unordered_set<Texture*> s;
    return s;
}
constexpr int kMinDeviceSize = 16;
uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

std::shared_ptr<Asset> LoadTextureAsset(const std::string&, const std::filesystem::path& file) {
    return Texture2D::LoadFile(file.string());
}
[[maybe_unused]] const bool registered =
    Assets::RegisterLoader<Texture2D>("texture", {".png", ".svg"}, &LoadTextureAsset) &&
    Assets::RegisterLoader<Texture>("texture", {".png", ".svg"}, &LoadTextureAsset);
}  // namespace

Texture::Texture() { Live().insert(this); }

Texture::~Texture() {
    Live().erase(this);
    if (native_) SDL_DestroyTexture(native_);
}

void Texture::ForgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : Live())
        if (t->nativeOwner_ == renderer) {
            SDL_DestroyTexture(t->native_);
            t->native_ = nullptr;
            t->nativeOwner_ = nullptr;
        }
}

SDL_Texture* Texture::NativeFor(SDL_Renderer* renderer) {
    if (!renderer || width_ <= 0 || height_ <= 0) return nullptr;
    if (native_ && nativeOwner_ != renderer) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    bool fresh = false;
    // SDL's software triangle filler loses precision on textures of a few texels (a 2x2 image
    // comes out as one colour), so tiny images are uploaded enlarged by whole pixels.
    const int k =
        std::min(width_, height_) >= kMinDeviceSize
            ? 1
            : (kMinDeviceSize + std::min(width_, height_) - 1) / std::min(width_, height_);
    if (native_ && (nativeW_ != width_ * k || nativeH_ != height_ * k)) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    if (!native_) {
        fresh = true;
        nativeW_ = width_ * k;
        nativeH_ = height_ * k;
        native_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    width_ * k, height_ * k);
        if (!native_) return nullptr;
        nativeOwner_ = renderer;
        nativeVersion_ = version_ - 1;
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    }
    if (nativeVersion_ != version_) {
        // Our rows run bottom to top; the device's top to bottom: upload flipped, row by row.
        const int pitch = width_ * 4;
        if (k == 1) {
            for (int y = 0; y < height_; ++y) {
                SDL_Rect row{0, height_ - 1 - y, width_, 1};
                SDL_UpdateTexture(native_, &row,
                                  pixels_.data() + static_cast<std::size_t>(y) * pitch, pitch);
            }
        } else {
            std::vector<uint8_t> big(static_cast<std::size_t>(width_) * k * height_ * k * 4);
            const std::size_t bigPitch = static_cast<std::size_t>(width_) * k * 4;
            for (int y = 0; y < height_ * k; ++y)
                for (int x = 0; x < width_ * k; ++x)
                    std::copy_n(
                        &pixels_[(static_cast<std::size_t>(height_ - 1 - y / k) * width_ + x / k) *
                                 4],
                        4,
                        &big[static_cast<std::size_t>(y) * bigPitch +
                             static_cast<std::size_t>(x) * 4]);
            SDL_UpdateTexture(native_, nullptr, big.data(), static_cast<int>(bigPitch));
        }
        nativeVersion_ = version_;
    }
    if (fresh || nativeFilter_ != filterMode) {
        SDL_SetTextureScaleMode(
            native_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        nativeFilter_ = filterMode;
    }
    return native_;
}

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    opaque_ = false;
    ++version_;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

void Texture2D::Apply() {
    opaque_ = true;
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) {
            opaque_ = false;
            break;
        }
    ++version_;
}

void Texture2D::LoadRawTopDown(int width, int height, const uint8_t* rgba, int pitch) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(y) * pitch, row,
                    pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * row);
    Apply();
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) throw AssetError("cannot read image " + file + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw AssetError("cannot convert image " + file + ": " + SDL_GetError());
    auto t = std::make_shared<Texture2D>();
    SDL_LockSurface(rgba);
    t->LoadRawTopDown(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

}  // namespace hop
