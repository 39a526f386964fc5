#pragma once
/// \class hop::Material
/// Material: a shader and its named properties: textures (each with an offset and a scale of its
/// texture coordinates), colours and floats. The main texture is "_MainTex", the main colour
/// "_Color". Materials load from JSON files under assets/ ("materials/bg-day"):
///
///     { "shader": "2D/Zbuf/UnlitAlphaColoring",
///       "textures": { "_MainTex": "textures/bg-day" },
///       "colors": { "_Color": [1, 1, 1, 1] },
///       "offsets": { "_MainTex": [0, 0] }, "scales": { "_MainTex": [1, 1] },
///       "floats": { "_Cutoff": 0.5 } }
///
/// Setting a property that exists does not allocate; setting a new one adds it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/core/asset.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/shader.h"
#include "hop/platform/render/texture.h"

namespace hop {

class Material : public Asset {
  public:
    Material();
    /// A material of `shader` without properties.
    explicit Material(Shader* shader);
    /// A copy of every property, with the same shader and name.
    Material(const Material& other);
    /// Takes every property, the shader and the name of `other`.
    Material& operator=(const Material& other);

    /// The draw mode; null draws as "Sprites/Default"
    Shader* shader = nullptr;
    /// Reads and sets `shader`.
    ///@{
    Shader* GetShader() const { return shader; }
    void SetShader(Shader* s) { shader = s; }
    ///@}

    /// Textures. GetTexture returns null for a missing property.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// The texture of a property, shared or as a plain pointer (for drawing).
    ///@{
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Texture* GetTextureRaw(std::string_view name) const;
    ///@}
    /// A texture property's offset and scale of its coordinates (uv * scale + offset); (0, 0) and
    /// (1, 1) for a missing one.
    ///@{
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;
    ///@}

    /// Colours. GetColor returns opaque white for a missing property.
    void SetColor(std::string_view name, Color c);
    /// The colour of a property.
    Color GetColor(std::string_view name) const;
    /// Float properties; GetFloat returns 0 for a missing one.
    ///@{
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    ///@}

    /// True when the material has a texture, colour or float property of that name.
    bool HasProperty(std::string_view name) const;

    /// "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    /// The same for "_MainTex" and "_Color".
    ///@{
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    ///@}

    /// Reads a material file; throws AssetError naming the file and the problem.
    static std::shared_ptr<Material> LoadFile(const std::string& name, const std::string& file);

  private:
    struct TexProp {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0}, scale{1, 1};
    };
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct FloatProp {
        std::string name;
        float value;
    };
    TexProp* FindTex(std::string_view name);
    const TexProp* FindTex(std::string_view name) const;
    TexProp& TexSlot(std::string_view name);

    std::vector<TexProp> textures_;
    std::vector<ColorProp> colors_;
    std::vector<FloatProp> floats_;
};

}  // namespace hop
