// hop_raster IN.svg OUT.png OUT.key: rasterises an SVG file at its own size with SDL2_image (the
// loader the game would use at run time, so the pixels are the same) and writes the picture as
// a PNG and its key (see platform/render/raster_key.h). Both files are written atomically; on
// any failure neither is left behind.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "hop/platform/data/atomic_file.h"
#include "hop/platform/render/raster_key.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "hop_raster: %s\n", message.c_str());
    return 1;
}

bool Opaque(SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hop_raster IN.svg OUT.png OUT.key\n");
        return 2;
    }
    const std::string in = argv[1], png = argv[2], key = argv[3];
    std::error_code ec;
    std::filesystem::remove(key, ec);
    auto bytes = hop::ReadFileText(in);
    if (!bytes) return Fail("cannot read " + in);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* loaded = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) return Fail(in + ": not a readable SVG: " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Fail(in + ": " + SDL_GetError());
    hop::RasterKey k{hop::ContentHash(*bytes), rgba->w, rgba->h, Opaque(rgba)};
    std::filesystem::create_directories(std::filesystem::path(png).parent_path(), ec);
    const std::string tmp = png + ".tmp";
    bool ok = IMG_SavePNG(rgba, tmp.c_str()) == 0;
    SDL_FreeSurface(rgba);
    if (ok) std::filesystem::rename(tmp, png, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return Fail("cannot write " + png);
    }
    if (!hop::WriteFileAtomic(key, hop::FormatRasterKey(k))) {
        std::filesystem::remove(png, ec);
        return Fail("cannot write " + key);
    }
    return 0;
}
