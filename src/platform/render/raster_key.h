#pragma once
/// \file
/// The key that ties a rasterised copy of an SVG file to the file it was made from. The build
/// (tools/raster) rasterises every SVG under assets/ into the generated assets as
/// raster/\<name\>.png, beside raster/\<name\>.key: one line "fnv1a64-hex width height opaque". The
/// texture loader uses the PNG only when the hash matches the SVG's bytes, so an edited or a
/// different SVG of the same name is never drawn from a stale copy; and it takes the size and
/// the opacity from the key, so a texture nobody draws is never decoded.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace hop {

/// One key file's content (see the file's description).
struct RasterKey {
    /// The FNV-1a 64-bit hash of the SVG's bytes
    uint64_t hash = 0;
    /// The PNG's size in pixels
    ///@{
    int width = 0, height = 0;
    ///@}
    /// True when every pixel of the PNG is opaque
    bool opaque = false;
};

/// The FNV-1a 64-bit hash of `bytes`.
inline uint64_t ContentHash(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

/// The key's line, with its newline.
inline std::string FormatRasterKey(const RasterKey& k) {
    char line[80];
    std::snprintf(line, sizeof line, "%016llx %d %d %d\n", static_cast<unsigned long long>(k.hash),
                  k.width, k.height, k.opaque ? 1 : 0);
    return line;
}

/// Null for text that is not a well-formed key.
inline std::optional<RasterKey> ParseRasterKey(const std::string& text) {
    unsigned long long hash = 0;
    int w = 0, h = 0, opaque = 0, used = 0;
    if (std::sscanf(text.c_str(), "%16llx %d %d %d%n", &hash, &w, &h, &opaque, &used) != 4)
        return std::nullopt;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (opaque != 0 && opaque != 1))
        return std::nullopt;
    return RasterKey{hash, w, h, opaque == 1};
}

}  // namespace hop
