/*
 * Holds the five fixed shaders in one static array that Find searches by exact name; callers get
 * pointers into it, so they share the same objects and must not delete them.
 */
#include "hop/platform/render/shader.h"

#include <array>

namespace hop {
namespace {
std::array<Shader, 5>& All() {
    static std::array<Shader, 5> shaders{
        Shader("Sprites/Default", ShaderMode::Sprite),
        Shader("Unlit/Texture", ShaderMode::Opaque),
        Shader("2D/Zbuf/UnlitAlphaColoring", ShaderMode::Coloring),
        Shader("2D/Zbuf/UnlitAlphaMulti", ShaderMode::Multi),
        Shader("2D/UnlitAlpha Opacity", ShaderMode::Opacity),
    };
    return shaders;
}
}  // namespace

Shader* Shader::Find(std::string_view name) {
    for (Shader& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

// Relies on "Sprites/Default" staying first in All().
Shader* Shader::Default() { return &All()[0]; }

}  // namespace hop
