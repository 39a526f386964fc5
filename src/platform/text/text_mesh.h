#pragma once
/// \class hop::TextMesh
/// TextMesh: text drawn in the world, on the object's plane, facing the camera like any mesh.
/// It is a renderer of its own (GetComponent<Renderer>() finds it), so a material colour set on
/// it tints the text as it tints a sprite.
///
/// Size: one font pixel is 0.1 x characterSize world units, so a line of fontSize 10 at
/// characterSize 1 is about one unit high. fontSize 0 means 13. The glyphs are rasterised once per
/// change of text, size, alignment or weight, at the resolution the main camera shows them; a
/// colour change costs nothing.
#include <memory>
#include <string>

#include "hop/platform/math/color.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/text/text_anchor.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class TextMesh : public Renderer {
  public:
    std::string text;                               ///< the text ('\n' breaks lines)
    int fontSize = 0;                               ///< font pixels (0: 13)
    float characterSize = 1.0f;                     ///< scales a font pixel (0.1 world units)
    TextAnchor anchor = TextAnchor::UpperLeft;      ///< the box's point on the object's origin
    TextAlignment alignment = TextAlignment::Left;  ///< how the lines line up
    Color color = Color::white();                   ///< the text's colour
    bool bold = false;                              ///< the bold face

    /// The text's box in the object's space (known after the glyphs are built).
    Vector2 size() const { return size_; }

    /// The glyphs' quad.
    const Mesh* drawMesh() const override;
    Texture* drawTexture() const override;
    Color drawTint() const override { return color; }
    void PrepareDraw() override;
    /// Builds the glyphs now if the text changed (tests and layout code use it).
    void Rebuild();

    void Reflect(FieldVisitor& v) override;

  private:
    TextRaster raster_;
    Mesh quad_;
    Vector2 size_;
};

}  // namespace hop
