/*
 * Turns a string into a white glyph texture and keeps it until one of its inputs changes. Update
 * compares the request with the stored one, then takes a font from Fonts, renders with SDL_ttf and
 * copies the pixels into a texture object that is reused for every rebuild.
 */
#include "hop/platform/text/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "hop/platform/render/texture.h"
#include "hop/platform/text/font.h"

namespace hop {
namespace {
constexpr int kMinPixels = 4, kMaxPixels = 512;
}

int TextRaster::width() const { return texture_ ? texture_->width() : 0; }
int TextRaster::height() const { return texture_ ? texture_->height() : 0; }

bool TextRaster::Update(const std::string& text, int pixelSize, TextAlignment alignment,
                        bool bold) {
    // Clamped before the comparison, so asking for 600 twice compares 512 with 512 and does not
    // rebuild.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (texture_ && text == text_ && pixelSize == pixelSize_ && alignment == alignment_ &&
        bold == bold_ && fonts_ == Fonts::generation())
        return false;
    fonts_ = Fonts::generation();
    text_ = text;
    pixelSize_ = pixelSize;
    alignment_ = alignment;
    bold_ = bold;
    ++rebuilds_;
    if (!texture_) texture_ = std::make_shared<Texture2D>();
    // Set before the early returns below, so that texture() gives null, not the previous text's
    // image, when any step fails.
    empty_ = true;
    if (text.empty()) return true;
    TTF_Font* font = Fonts::Get(pixelSize, bold);
    if (!font) return true;
    Fonts::CheckGlyphs(font, text);
    // Fonts hands the same font object to all texts of one size and weight, and the alignment is
    // stored in it, so it must be set before each render.
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
    // White glyphs; colour comes from the tint when drawn. Wrapped rendering honours newlines.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return true;
    // Puts the bytes in R, G, B, A order in memory, whatever format the renderer chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return true;
    SDL_LockSurface(rgba);
    texture_->LoadRawTopDown(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels),
                             rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture_->wrapMode = TextureWrapMode::Clamp;
    empty_ = texture_->width() == 0;
    return true;
}

}  // namespace hop
