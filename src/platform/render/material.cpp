/*
 * Keeps a material's textures, colours and floats in three vectors searched by name, and builds
 * materials from JSON. Getters answer a missing name with a neutral default, while setters add the
 * entry. LoadFile checks each value and stores it through those same setters, so loaded and
 * hand-made materials behave alike. The loader registered below connects LoadFile to Assets, and
 * bad content leaves as an AssetError with the file and the JSON path.
 */
#include "hop/platform/render/material.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/json_text.h"

namespace hop {
namespace {
std::shared_ptr<Asset> LoadMaterialAsset(const std::string& name,
                                         const std::filesystem::path& file) {
    return Material::LoadFile(name, file.string());
}
// Registration is a side effect of initialising this constant; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool registered =
    Assets::RegisterLoader<Material>("material", {".json"}, &LoadMaterialAsset);

// The property of that name in one of the lists (const when the list is), or null.
template <class List>
auto FindIn(List& list, std::string_view name) -> decltype(list.data()) {
    // The result points into the vector, so it holds only until an entry is added.
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

// Sets the value of the property of that name, adding the property when it is new.
template <class Prop, class Value>
void SetIn(std::vector<Prop>& list, std::string_view name, Value value) {
    if (Prop* p = FindIn(list, name)) {
        p->value = value;
        return;
    }
    list.push_back(Prop{std::string(name), value});
}
}  // namespace

Material::Material() : shader(Shader::Default()) {}
Material::Material(Shader* s) : shader(s) {}

// Leaves the copying to the assignment operator, so what a copy takes is listed in one place.
Material::Material(const Material& other) : Asset() { *this = other; }

// Copies member by member, so a new member must be added here or copies will lack it. The property
// lists become separate, but the shader and the Texture objects they point to are shared by both
// materials.
Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    name = other.name;
    assetName = other.assetName;
    shader = other.shader;
    textures_ = other.textures_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    return *this;
}

Material::TexProp* Material::FindTex(std::string_view n) { return FindIn(textures_, n); }
const Material::TexProp* Material::FindTex(std::string_view n) const {
    return FindIn(textures_, n);
}

// Finds the entry or adds one with no texture, offset (0, 0) and scale (1, 1). An offset or scale
// can thus be set before its texture, and a later SetTexture leaves them alone. The reference
// holds only until the next entry is added.
Material::TexProp& Material::TexSlot(std::string_view n) {
    if (TexProp* p = FindTex(n)) return *p;
    textures_.push_back(TexProp{std::string(n), nullptr, {0, 0}, {1, 1}});
    return textures_.back();
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
    TexSlot(n).texture = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    const TexProp* p = FindTex(n);
    // Null also comes back for a property that exists without a texture; HasProperty tells the two
    // apart.
    return p ? p->texture : nullptr;
}
Texture* Material::GetTextureRaw(std::string_view n) const {
    const TexProp* p = FindTex(n);
    // The pointer does not own the texture, so it must not outlive the last shared owner.
    return p ? p->texture.get() : nullptr;
}
void Material::SetTextureOffset(std::string_view n, Vector2 o) { TexSlot(n).offset = o; }
Vector2 Material::GetTextureOffset(std::string_view n) const {
    const TexProp* p = FindTex(n);
    return p ? p->offset : Vector2{0, 0};
}
void Material::SetTextureScale(std::string_view n, Vector2 s) { TexSlot(n).scale = s; }
Vector2 Material::GetTextureScale(std::string_view n) const {
    const TexProp* p = FindTex(n);
    return p ? p->scale : Vector2{1, 1};
}

void Material::SetColor(std::string_view n, Color c) { SetIn(colors_, n, c); }
Color Material::GetColor(std::string_view n) const {
    const ColorProp* p = FindIn(colors_, n);
    return p ? p->value : Color::white();
}
void Material::SetFloat(std::string_view n, float v) { SetIn(floats_, n, v); }
float Material::GetFloat(std::string_view n) const {
    const FloatProp* p = FindIn(floats_, n);
    return p ? p->value : 0.0f;
}

bool Material::HasProperty(std::string_view n) const {
    // Setting just an offset or a scale creates a texture entry, so that name counts as a property
    // too.
    return FindTex(n) || FindIn(colors_, n) || FindIn(floats_, n);
}

namespace {
// Being noreturn lets ReadColor end in a call to it without returning a value. Both texts can
// carry content from the file, so they are shortened.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw AssetError("material " + file + ": " + Shorten(where, 120) + ": " + Shorten(what, 400));
}
Vector2 ReadVec2(const nlohmann::json& j, const std::string& file, const std::string& where) {
    // The type and size are checked before the elements are touched, so indexing and conversion
    // below meet only two finite numbers.
    if (!j.is_array() || j.size() != 2 || !IsFiniteFloat(j[0]) || !IsFiniteFloat(j[1]))
        Fail(file, where, "expected [x, y] (finite numbers), got " + JsonExcerpt(j));
    return {j[0].get<float>(), j[1].get<float>()};
}
Color ReadColor(const nlohmann::json& j, const std::string& file, const std::string& where) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [r, g, b] is opaque. Components are not clamped to 0-1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!IsFiniteFloat(j[i]))
                Fail(file, where, "expected finite numbers, got " + JsonExcerpt(j[i]));
            c[i] = j[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // With the length and the digits checked here, std::stoi below cannot throw.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto hex = [&](std::size_t i) {
                return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
            };
            // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because there
            // are only seven characters.
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
    }
    Fail(file, where, "expected [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"");
}
}  // namespace

std::shared_ptr<Material> Material::LoadFile(const std::string& name, const std::string& file) {
    FileRead r = ReadFile(file, kAssetFileCap);
    if (!r.ok()) throw AssetError("cannot read material " + file + " (" + r.error + ")");
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(r.text, error);
    if (!parsed) Fail(file, "$", error);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) Fail(file, "$", "expected an object");
    auto m = std::make_shared<Material>();
    // The name is the last part of the asset path: "materials/bg-day" becomes "bg-day".
    m->name = std::filesystem::path(name).filename().string();
    // nlohmann::json keeps object keys sorted, so "offsets" and "scales" are handled before
    // "textures", whatever their order in the file. This works because TexSlot creates entries on
    // demand.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "shader") {
            if (!v.is_string()) Fail(file, "$.shader", "expected a shader name");
            // A file without this key keeps the default shader from the constructor; an unknown
            // name is an error, not a fallback.
            m->shader = Shader::Find(v.get<std::string>());
            if (!m->shader)
                Fail(file, "$.shader", "no shader named \"" + v.get<std::string>() + "\"");
        } else if (key == "textures" || key == "colors" || key == "offsets" || key == "scales" ||
                   key == "floats") {
            if (!v.is_object()) Fail(file, "$." + key, "expected an object of property names");
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string where = "$." + key + "." + p.key();
                if (key == "textures") {
                    if (p.value().is_null()) {
                        // A null still records the property, so HasProperty finds it although it
                        // has no texture.
                        m->SetTexture(p.key(), nullptr);
                        continue;
                    }
                    if (!p.value().is_string()) Fail(file, where, "expected a texture asset name");
                    try {
                        m->SetTexture(p.key(),
                                      Assets::Load<Texture2D>(p.value().get<std::string>()));
                    } catch (const AssetError& e) {
                        // Thrown anew so that the message names this material and the property as
                        // well as the texture's own problem.
                        Fail(file, where, e.what());
                    }
                } else if (key == "colors") {
                    m->SetColor(p.key(), ReadColor(p.value(), file, where));
                } else if (key == "offsets") {
                    m->SetTextureOffset(p.key(), ReadVec2(p.value(), file, where));
                } else if (key == "scales") {
                    m->SetTextureScale(p.key(), ReadVec2(p.value(), file, where));
                } else {
                    // Only "floats" is left here, since the outer condition admits just five keys.
                    if (!IsFiniteFloat(p.value()))
                        Fail(file, where,
                             "expected a finite number, got " + JsonExcerpt(p.value()));
                    m->SetFloat(p.key(), p.value().get<float>());
                }
            }
        } else {
            // Refusing unknown keys makes a misspelt one fail instead of being silently ignored.
            Fail(file, "$." + key,
                 "unknown key (expected shader, textures, colors, offsets, scales, floats)");
        }
    }
    return m;
}

}  // namespace hop
