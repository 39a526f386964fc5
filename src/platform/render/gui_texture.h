#pragma once
/// \class hop::GUITexture
/// GUITexture: a texture drawn in screen space through the GUI, tinted by `color` (alpha is its
/// opacity), over `pixelInset` in GUI pixels (top-left origin), or over the whole screen when the
/// inset is empty. Drawn at `depth` (lower depths over higher ones).
#include <memory>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/render/texture.h"

namespace hop {

class GUITexture : public Behaviour {
  public:
    /// The texture drawn; null draws nothing
    std::shared_ptr<Texture> texture;
    /// The tint; alpha is the opacity
    Color color = Color::white();
    /// Where, in GUI pixels from the top-left; empty: the whole screen
    Rect pixelInset;
    /// Lower depths are drawn over higher ones
    int depth = 0;

    void OnGUI() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
