/*
 * Gives the program a picture it can draw into and read back without a window: a 32-bit surface in
 * memory with a software renderer over it. Drawing goes through the renderer into the surface, and
 * single pixels are read straight from the surface's memory. Saving works on any SDL renderer: its
 * pixels are copied to a temporary surface, encoded to PNG in a string, and the string is handed
 * to the file writer.
 */
#include "hop/platform/render/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/render/texture.h"

namespace hop {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    // ARGB8888: the format SDL's software blitters are fastest into.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // With no surface, renderer_ stays null too, and that is what ok() tests.
    if (!surface_) {
        Debug::LogError(std::string("off-screen target: cannot make a surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        Debug::LogError(std::string("off-screen target: no software renderer: ") + SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) {
        // Destroying a renderer also frees its textures, so Texture is told first, while the
        // handle is still valid.
        Texture::ForgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    // The renderer draws into this surface but does not own it, so the surface goes last.
    if (surface_) SDL_FreeSurface(surface_);
}

Color OffscreenTarget::Pixel(int x, int y) const {
    // A point outside gives the clear colour, the same answer as a fully transparent pixel.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Rows are stored from the top: with height 4, y = 0 reads row 3 and y = 3 reads row 0.
    const int row = height_ - 1 - y;
    const auto* p = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch) +
                    x;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*p, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

namespace {
// An SDL stream that appends what is written to `out` (closed by whoever it is handed to).
SDL_RWops* MemoryWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only the pointer is kept, so the string must outlive the stream.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        // Only asking where it is: the stream grows at its end.
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        // SDL counts items, not bytes: size 4 and n 3 append 12 bytes and return 3.
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}
}  // namespace

bool SaveRendererPNG(SDL_Renderer* renderer, const std::string& file, std::string* error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Debug::LogError("screenshot: nothing to read from");
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which puts alpha at offset 3
    // below.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Debug::LogError(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    // Screenshots are opaque whatever alpha the target kept.
    if (ok)
        for (int y = 0; y < h; ++y) {
            uint8_t* row = static_cast<uint8_t*>(shot->pixels) + y * shot->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
    // The picture is made in memory and written like every other file: atomically, through a
    // link, and never over a device or FIFO.
    std::string png;
    // The final 1 has SDL_image close the stream, which frees it but leaves the string.
    if (ok) ok = IMG_SavePNG_RW(shot, MemoryWriter(png), 1) == 0;
    std::string err = ok ? "" : std::string(SDL_GetError());
    SDL_FreeSurface(shot);
    // Reached only with a complete PNG, so a failed read or encoding never touches the file.
    if (ok) ok = WriteFileAtomic(file, png, &err);
    if (!ok) {
        Debug::LogError("screenshot: cannot write " + file + ": " + err);
        if (error) *error = err;
    }
    return ok;
}

}  // namespace hop
