/*
 * Builds meshes, either as a ready quad or from JSON, and keeps their bounds in step with the
 * vertices. LoadFile fills the lists in a fixed order, because triangle indices are checked
 * against the vertices already read, and computes the bounds last. The first problem throws an
 * AssetError, so a half-read mesh is never returned. Code that changes the vertices directly must
 * call RecalculateBounds itself.
 */
#include "hop/platform/render/mesh.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/json_text.h"

namespace hop {
namespace {
std::shared_ptr<Asset> LoadMeshAsset(const std::string&, const std::filesystem::path& file) {
    return Mesh::LoadFile(file.string());
}
[[maybe_unused]] const bool registered =
    Assets::RegisterLoader<Mesh>("mesh", {".json"}, &LoadMeshAsset);
}  // namespace

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds = Bounds();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starts from the first vertex, not from zero: a mesh spanning 2 to 3 would otherwise get
    // bounds reaching back to the origin.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds.SetMinMax(mn, mx);
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>("Quad");
    float x = w * 0.5f, y = h * 0.5f;
    // Corners run bottom left, top left, top right, bottom right, with y pointing up. Quad(2, 1)
    // has x = 1 and y = 0.5. uv and triangles rely on this order, and both triangles share the
    // diagonal from 0 to 2.
    m->vertices = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->colors.assign(4, Color::white());
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::LoadFile(const std::string& file) {
    auto fail = [&](const std::string& where, const std::string& what) -> void {
        throw AssetError("mesh " + file + ": " + where + ": " + Shorten(what, 400));
    };
    FileRead r = ReadFile(file, kAssetFileCap);
    if (!r.ok()) throw AssetError("cannot read mesh " + file + " (" + r.error + ")");
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(r.text, error);
    if (!parsed) fail("$", error);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) fail("$", "expected a JSON object");
    auto m = std::make_shared<Mesh>();
    // Writes only as many values as the array holds, so the caller's defaults stay in the rest of
    // `out`, which must have room for `hi` floats.
    auto numbers = [&](const nlohmann::json& a, std::size_t lo, std::size_t hi,
                       const std::string& where, float* out) {
        if (!a.is_array() || a.size() < lo || a.size() > hi)
            fail(where,
                 "expected " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!IsFiniteFloat(a[i]))
                fail(where, "expected a finite number, got " + JsonExcerpt(a[i]));
            out[i] = a[i].get<float>();
        }
    };
    // A missing key gives null and leaves that list empty; a key of another type is an error.
    auto list = [&](const char* key) -> const nlohmann::json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) fail(std::string("$.") + key, "expected an array");
        return &*it;
    };
    if (const auto* v = list("vertices"))
        for (std::size_t i = 0; i < v->size(); ++i) {
            // The third value stays 0 when only two are given: [1, 2] becomes (1, 2, 0).
            float f[3] = {0, 0, 0};
            numbers((*v)[i], 2, 3, "$.vertices[" + std::to_string(i) + "]", f);
            m->vertices.push_back({f[0], f[1], f[2]});
        }
    if (const auto* v = list("uv"))
        for (std::size_t i = 0; i < v->size(); ++i) {
            float f[2] = {0, 0};
            numbers((*v)[i], 2, 2, "$.uv[" + std::to_string(i) + "]", f);
            m->uv.push_back({f[0], f[1]});
        }
    if (const auto* v = list("colors"))
        for (std::size_t i = 0; i < v->size(); ++i) {
            // Alpha stays 1 for a colour of three numbers.
            float f[4] = {1, 1, 1, 1};
            numbers((*v)[i], 3, 4, "$.colors[" + std::to_string(i) + "]", f);
            m->colors.push_back({f[0], f[1], f[2], f[3]});
        }
    if (const auto* v = list("triangles")) {
        if (v->size() % 3 != 0) fail("$.triangles", "expected a multiple of three indices");
        for (std::size_t i = 0; i < v->size(); ++i) {
            const auto& e = (*v)[i];
            // Must run after the vertices are read. With four vertices 0 to 3 are accepted; with
            // none the upper bound is -1, so every index is refused.
            if (!JsonInt(e, 0, static_cast<int64_t>(m->vertices.size()) - 1))
                fail("$.triangles[" + std::to_string(i) + "]", "expected a vertex index");
            m->triangles.push_back(e.get<int>());
        }
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace hop
