#pragma once
/// \class hop::TextRaster
/// TextRaster: the glyph image of one text, rebuilt only when the text, its pixel size, its
/// alignment or its weight changes, or the font files were replaced (Fonts::generation). The
/// image is white with the glyphs' coverage as alpha, so a tint colours it.
#include <memory>
#include <string>

#include "hop/platform/text/text_anchor.h"

namespace hop {

class Texture2D;

/// A text's glyph image, rebuilt only when the text, size, alignment or weight changes.
class TextRaster {
  public:
    /// Makes sure the image shows `text` at `pixelSize`; returns true when it was rebuilt.
    bool Update(const std::string& text, int pixelSize, TextAlignment alignment, bool bold);
    /// Null for empty text or when no font is available.
    Texture2D* texture() const { return empty_ ? nullptr : texture_.get(); }
    /// The image's size in pixels (0 without one).
    ///@{
    int width() const;
    int height() const;
    ///@}
    /// The size the image was made at: the one asked for, held to the range fonts are made in.
    int pixelSize() const { return pixelSize_; }
    /// How many times the image was rebuilt.
    int rebuilds() const { return rebuilds_; }

  private:
    std::shared_ptr<Texture2D> texture_;
    std::string text_;
    int pixelSize_ = -1;
    TextAlignment alignment_ = TextAlignment::Left;
    bool bold_ = false;
    bool empty_ = true;
    int rebuilds_ = 0;
    int fonts_ = 0;  ///< Fonts::generation() the image was made with
};

}  // namespace hop
