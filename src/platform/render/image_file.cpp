/*
 * Turns PNG and SVG files into SDL surfaces, judging the size from the raw bytes before a decoder
 * runs. LoadImageFile reads the file, DeclaredImageSize picks the PNG header or the SVG tag by the
 * signature, and ImageSizeProblem holds the result against the limits, once before decoding and
 * once after. Problems travel back as text: the helpers fill `why`, and LoadImageFile puts the
 * file's name in front.
 */
#include "hop/platform/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "hop/platform/data/atomic_file.h"

namespace hop {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The most significant byte comes first: 00 00 02 80 gives 640. The casts to unsigned char keep
// bytes from 0x80 up from being sign-extended. The caller must make sure that four bytes exist
// from `at`.
uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return (uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(b[at + 3])};
}

// The value of attribute `name` in the element text `tag`, or "".
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // A hit may lie inside a longer name, so the search goes on until one stands alone. In
    // stroke-width="2" width="40" the first "width" follows a '-', is passed over, and the second
    // yields 40.
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && std::strchr(" \t\r\n", tag[at - 1]);
        std::size_t i = at + name.size();
        while (i < tag.size() && std::strchr(" \t\r\n", tag[i])) ++i;
        if (!starts || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::strchr(" \t\r\n", tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const std::size_t end = tag.find(tag[i], i + 1);
        // A value whose quote is never closed counts as no value.
        if (end == std::string_view::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in pixels (at 96 per inch, as the SVG decoder reads it); nullopt for none or a share.
std::optional<double> Length(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v)) return std::nullopt;
    // All text after the number must equal a unit exactly: "72pt" gives 72 * 96 / 72 = 96, while
    // "50%" matches nothing and gives nullopt.
    const std::string unit(end);
    struct Unit {
        const char* name;
        double pixels;
    };
    for (const Unit& u :
         {Unit{"", 1}, Unit{"px", 1}, Unit{"pt", 96.0 / 72}, Unit{"pc", 16}, Unit{"mm", 96 / 25.4},
          Unit{"cm", 96 / 2.54}, Unit{"in", 96}, Unit{"em", 16}, Unit{"ex", 8}})
        if (unit == u.name) return v * u.pixels;
    return std::nullopt;
}

std::optional<ImageSize> SvgSize(std::string_view bytes, std::string* why) {
    const std::size_t open = bytes.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : bytes.find('>', open);
    if (close == std::string_view::npos) {
        if (why) *why = "not a PNG or SVG image";
        return std::nullopt;
    }
    const std::string_view tag = bytes.substr(open, close - open);
    auto w = Length(Attribute(tag, "width"));
    auto h = Length(Attribute(tag, "height"));
    if (!w || !h) {
        // The view box's size, when the width and height are missing or shares.
        const std::string box(Attribute(tag, "viewBox"));
        double x = 0, y = 0, bw = 0, bh = 0;
        // The starred separators are not counted, so 4 means that all four numbers were read. Each
        // separator needs at least one space or comma.
        if (std::sscanf(box.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &bw, &bh) == 4) {
            // Only the side that is missing is filled in: width="100%" height="20" with the box "0
            // 0 32 16" gives 32 x 20.
            if (!w) w = bw;
            if (!h) h = bh;
        }
    }
    if (!w || !h || !std::isfinite(*w) || !std::isfinite(*h) || *w < 0 || *h < 0) {
        if (why) *why = "the SVG declares no size (width and height, or a viewBox)";
        return std::nullopt;
    }
    const double cap = 1e12;  // a size far beyond any limit stays comparable
    // Fractions round up, so 10.2 becomes 11. The cap keeps the conversion to int64_t in range.
    return ImageSize{static_cast<int64_t>(std::ceil(std::min(*w, cap))),
                     static_cast<int64_t>(std::ceil(std::min(*h, cap)))};
}

}  // namespace

std::optional<ImageSize> DeclaredImageSize(std::string_view bytes, std::string* why) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
        // The signature takes 8 bytes and the chunk length 4, so the chunk type is at 12, the
        // width at 16 and the height at 20. Reading both sizes therefore needs 24 bytes.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
            if (why) *why = "a PNG without its header";
            return std::nullopt;
        }
        return ImageSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
    }
    return SvgSize(bytes, why);
}

std::string ImageSizeProblem(ImageSize size) {
    // The sides are tested first, so the product is formed only from values up to 8192 and cannot
    // overflow. 8192 x 2048 is exactly the pixel limit and passes; 8192 x 2049 does not.
    if (size.width <= kMaxImageSide && size.height <= kMaxImageSide &&
        size.width * size.height <= kMaxImagePixels)
        return "";
    return std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels is too large: an image is at most " + std::to_string(kMaxImageSide) +
           " pixels on a side and " + std::to_string(kMaxImagePixels) + " pixels in all";
}

SDL_Surface* LoadImageFile(const std::string& file, std::string& error) {
    const FileRead r = ReadFile(file, kImageFileCap);
    if (!r.ok()) {
        error = file + ": " + r.error;
        return nullptr;
    }
    std::string why;
    // Either there is no size and `why` is already set, or ImageSizeProblem sets it, so an empty
    // `why` means decoding may start.
    const auto size = DeclaredImageSize(r.text, &why);
    if (size) why = ImageSizeProblem(*size);
    if (!why.empty()) {
        error = file + ": " + why;
        return nullptr;
    }
    // The stream reads straight from r.text without a copy, so `r` must stay alive and unchanged
    // until decoding is over.
    SDL_RWops* rw = SDL_RWFromConstMem(r.text.data(), static_cast<int>(r.text.size()));
    const bool png = r.text.size() >= 8 && std::memcmp(r.text.data(), kPngSignature, 8) == 0;
    SDL_Surface* s = rw ? (png ? IMG_LoadTyped_RW(rw, 1, "PNG") : IMG_LoadSVG_RW(rw)) : nullptr;
    // IMG_LoadTyped_RW closes the stream itself because of its argument 1, even when it fails.
    // IMG_LoadSVG_RW leaves it open, so only that path closes it here; closing both would free the
    // PNG's stream twice.
    if (rw && !png) SDL_RWclose(rw);
    if (!s) {
        error = file + ": " + IMG_GetError();
        return nullptr;
    }
    // The decoder's own size is checked too: what it made is what is kept.
    if (std::string big = ImageSizeProblem({s->w, s->h}); !big.empty()) {
        SDL_FreeSurface(s);
        error = file + ": " + big;
        return nullptr;
    }
    return s;
}

}  // namespace hop
