#pragma once
/// \file
/// Shaders are the renderer's fixed draw modes, found by name:
///
///   "Sprites/Default"             texture x "_Color" x vertex colour, alpha blended (the default)
///   "Unlit/Texture"               texture x "_Color" (rgb), opaque: drawn without blending
///   "2D/Zbuf/UnlitAlphaColoring"  texture "_MainTex" x "_Color" x vertex colour, alpha blended
///   "2D/Zbuf/UnlitAlphaMulti"     "_MainTex" x "_Color", then "_SubTex" x "_SubColor" drawn over
///                                 it: the second texture covers the first by "_SubColor"'s alpha
///   "2D/UnlitAlpha Opacity"       the texture's colours, with its alpha x "_Color"'s alpha
///
/// Colour and alpha values outside 0-1 are clamped when drawn. A material without a shader draws
/// as "Sprites/Default".
#include <string>
#include <string_view>

#include "hop/platform/core/object.h"

namespace hop {

/// The draw modes, in the order of the shaders listed above.
enum class ShaderMode { Sprite, Opaque, Coloring, Multi, Opacity };

/// One of the fixed draw modes (see the file's description).
class Shader : public Object {
  public:
    /// The shader of that name, or null when there is none.
    static Shader* Find(std::string_view name);
    /// "Sprites/Default".
    static Shader* Default();

    /// How materials of this shader are drawn.
    ShaderMode mode() const { return mode_; }

    /// A shader named `n` drawing as `m`.
    Shader(std::string n, ShaderMode m) : Object(std::move(n)), mode_(m) {}

  private:
    ShaderMode mode_;
};

}  // namespace hop
