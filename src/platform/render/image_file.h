#pragma once
/// \file
/// Image files read by name, safely: the file is opened without blocking and must be a regular
/// file of at most kImageFileCap bytes (a FIFO or device named as an image never stalls the game),
/// and the size it declares is checked before anything is decoded: a PNG's header, an SVG's
/// width and height (or viewBox). An image over kMaxImageSide pixels on a side or kMaxImagePixels
/// in all is refused with a message naming the file, instead of taking gigabytes or crashing the
/// decoder. Only PNG and SVG files are images here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace hop {

/// The largest image side, in pixels.
inline constexpr int kMaxImageSide = 8192;
/// The most pixels in one image.
inline constexpr int64_t kMaxImagePixels = int64_t{16} << 20;  // 64 MiB of RGBA
/// The largest image file, in bytes.
inline constexpr std::size_t kImageFileCap = 32u << 20;

/// An image's size in pixels.
struct ImageSize {
    /// Width and height.
    ///@{
    int64_t width = 0, height = 0;
    ///@}
};

/// The size a PNG's header or an SVG's root element declares, in pixels; nullopt (and `why`) for
/// bytes that are neither, or an SVG that declares no size.
std::optional<ImageSize> DeclaredImageSize(std::string_view bytes, std::string* why = nullptr);

/// "" when an image of `size` may be decoded; else what is wrong with it.
std::string ImageSizeProblem(ImageSize size);

/// Reads and decodes the image file (see above); null with `error` ("\<file\>: why") when it
/// cannot. The caller frees the surface.
SDL_Surface* LoadImageFile(const std::string& file, std::string& error);

}  // namespace hop
