#include "platform/render/draw_list.h"

#include <cmath>

namespace hop {
namespace {
constexpr float kEps = 1e-5f;
// More tiles than this under one triangle are drawn clamped instead of cut (a runaway scale).
constexpr int kMaxTiles = 64;

uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct ClipVertex {
    Vector2 pos;
    Vector2 uv;
    Color color;
};
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, Color::LerpUnclamped(a.color, b.color, t)};
}
// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0 (Sutherland-Hodgman, one edge).
int ClipEdge(const ClipVertex* in, int n, ClipVertex* out, int axis, float edge, float sign) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        float da = sign * ((axis == 0 ? a.uv.x : a.uv.y) - edge);
        float db = sign * ((axis == 0 ? b.uv.x : b.uv.y) - edge);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
    }
    return m;
}
}  // namespace

void DrawList::Begin(SDL_Renderer* r) {
    renderer_ = r;
    verts_.clear();
    indices_.clear();
    texture_ = nullptr;
    blend_ = SDL_BLENDMODE_BLEND;
}

void DrawList::SetState(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == texture_ && blend == blend_) return;
    Flush();
    texture_ = texture;
    blend_ = blend;
}

void DrawList::Flush() {
    if (!renderer_ || indices_.empty()) {
        verts_.clear();
        indices_.clear();
        return;
    }
    if (texture_) SDL_SetTextureBlendMode(texture_, blend_);
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
    SDL_RenderGeometry(renderer_, texture_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++calls_;
    verts_.clear();
    indices_.clear();
}

void DrawList::Emit(const DrawVertex& v, Vector2 uv) {
    SDL_Vertex s;
    s.position = {v.pos.x, v.pos.y};
    s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    // Our texture coordinates start at the bottom-left; SDL's at the top-left.
    s.tex_coord = {Clamp01(uv.x), Clamp01(1.0f - uv.y)};
    verts_.push_back(s);
}

void DrawList::Add(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount, SDL_Texture* texture,
                   SDL_BlendMode blend, Vector2 uvScale, Vector2 uvOffset, bool wrap) {
    if (!renderer_ || vertexCount <= 0 || indexCount < 3) return;
    SetState(texture, blend);
    auto valid = [&](int t) {
        return tris[t] >= 0 && tris[t] < vertexCount && tris[t + 1] >= 0 && tris[t + 1] < vertexCount &&
               tris[t + 2] >= 0 && tris[t + 2] < vertexCount;
    };
    auto mapUV = [&](const DrawVertex& v) {
        return Vector2{v.uv.x * uvScale.x + uvOffset.x, v.uv.y * uvScale.y + uvOffset.y};
    };
    bool split = false;
    if (texture && wrap)
        for (int i = 0; i < vertexCount && !split; ++i) {
            Vector2 uv = mapUV(verts[i]);
            split = uv.x < -kEps || uv.x > 1 + kEps || uv.y < -kEps || uv.y > 1 + kEps;
        }
    if (!split) {
        const int base = static_cast<int>(verts_.size());
        for (int i = 0; i < vertexCount; ++i) Emit(verts[i], mapUV(verts[i]));
        for (int t = 0; t + 2 < indexCount; t += 3) {
            if (!valid(t)) continue;
            indices_.push_back(base + tris[t]);
            indices_.push_back(base + tris[t + 1]);
            indices_.push_back(base + tris[t + 2]);
        }
        return;
    }
    for (int t = 0; t + 2 < indexCount; t += 3) {
        if (!valid(t)) continue;
        const DrawVertex* a = &verts[tris[t]];
        const DrawVertex* b = &verts[tris[t + 1]];
        const DrawVertex* c = &verts[tris[t + 2]];
        Vector2 uvs[3] = {mapUV(*a), mapUV(*b), mapUV(*c)};
        AddWrappedTriangle(a, b, c, uvs);
    }
}

void DrawList::AddWrappedTriangle(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c, const Vector2* uvs) {
    float minU = std::fmin(uvs[0].x, std::fmin(uvs[1].x, uvs[2].x));
    float maxU = std::fmax(uvs[0].x, std::fmax(uvs[1].x, uvs[2].x));
    float minV = std::fmin(uvs[0].y, std::fmin(uvs[1].y, uvs[2].y));
    float maxV = std::fmax(uvs[0].y, std::fmax(uvs[1].y, uvs[2].y));
    if (!std::isfinite(minU) || !std::isfinite(maxU) || !std::isfinite(minV) || !std::isfinite(maxV)) return;
    const float u0 = std::floor(minU + kEps), u1 = std::ceil(maxU - kEps);
    const float v0 = std::floor(minV + kEps), v1 = std::ceil(maxV - kEps);
    const DrawVertex* src[3] = {a, b, c};
    if ((u1 - u0) * (v1 - v0) > kMaxTiles) {
        const int base = static_cast<int>(verts_.size());
        for (int i = 0; i < 3; ++i) Emit(*src[i], uvs[i]);
        for (int i = 0; i < 3; ++i) indices_.push_back(base + i);
        return;
    }
    for (float tu = u0; tu < u1; tu += 1) {
        for (float tv = v0; tv < v1; tv += 1) {
            ClipVertex p[9], q[9];
            for (int i = 0; i < 3; ++i) p[i] = {src[i]->pos, uvs[i], src[i]->color};
            int n = ClipEdge(p, 3, q, 0, tu, 1);
            n = ClipEdge(q, n, p, 0, tu + 1, -1);
            n = ClipEdge(p, n, q, 1, tv, 1);
            n = ClipEdge(q, n, p, 1, tv + 1, -1);
            if (n < 3) continue;
            const int base = static_cast<int>(verts_.size());
            for (int i = 0; i < n; ++i) {
                DrawVertex dv{p[i].pos, {}, p[i].color};
                Emit(dv, Vector2{p[i].uv.x - tu, p[i].uv.y - tv});
            }
            for (int i = 1; i + 1 < n; ++i) {
                indices_.push_back(base);
                indices_.push_back(base + i);
                indices_.push_back(base + i + 1);
            }
        }
    }
}

}  // namespace hop
