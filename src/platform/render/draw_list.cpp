#include "hop/platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hop {
namespace {
// Serves both pixel positions and texture coordinates. From 128 pixels on, neighbouring floats lie
// further apart than this, so there the position tests amount to equality.
constexpr float kEps = 1e-5f;
// More tiles than this under one triangle are drawn clamped instead of cut (a runaway scale).
constexpr int kMaxTiles = 64;

// Clamps before the cast, because converting a float outside the byte's range is undefined. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Clamping here also pulls back the overshoot of up to kEps that Add lets through without cutting.
SDL_Vertex ToVertex(const DrawVertex& v, Vector2 uv, SDL_Color color) {
    SDL_Vertex s;
    s.position = {v.pos.x, v.pos.y};
    s.color = color;
    // Our texture coordinates start at the bottom-left; SDL's at the top-left.
    s.tex_coord = {Clamp01(uv.x), Clamp01(1.0f - uv.y)};
    return s;
}

// A corner during cutting. The colour stays in floats until Emit, so repeated cuts do not add up
// byte rounding.
struct ClipVertex {
    Vector2 pos;
    Vector2 uv;
    Color color;
};
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t,
            Color::LerpUnclamped(a.color, b.color, t)};
}
// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0 (Sutherland-Hodgman, one edge).
int ClipEdge(const ClipVertex* in, int n, ClipVertex* out, int axis, float edge, float sign) {
    // `in` and `out` must be different arrays, since a cut can write more corners than it has
    // read. An empty polygon (n = 0) skips the loop and stays empty.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        float da = sign * ((axis == 0 ? a.uv.x : a.uv.y) - edge);
        float db = sign * ((axis == 0 ? b.uv.x : b.uv.y) - edge);
        if (da >= 0) out[m++] = a;
        // The two distances have different signs here, so the divisor is not zero: da = 0.25 and
        // db = -0.75 give t = 0.25. A corner exactly on the edge may come out twice, which just
        // makes a triangle without area.
        if ((da >= 0) != (db >= 0)) out[m++] = Mix(a, b, da / (da - db));
    }
    return m;
}

// Two triangles that make a screen-aligned rectangle whose texture is not rotated are given
// back as top-left, top-right, bottom-right / top-left, bottom-right, bottom-left. SDL's
// software renderer draws a rectangle split along that diagonal as a fast scaled copy; split
// along the other one it falls back to its much slower triangle filler.
bool AsScreenRect(const DrawVertex* v, const int* t, int* out) {
    int ids[4], n = 0;
    if (unsigned mask = 0;
        t[0] >= 0 && t[0] < 4 && t[1] >= 0 && t[1] < 4 && t[2] >= 0 && t[2] < 4 && t[3] >= 0 &&
        t[3] < 4 && t[4] >= 0 && t[4] < 4 && t[5] >= 0 && t[5] < 4 &&
        (mask = 1u << t[0] | 1u << t[1] | 1u << t[2] | 1u << t[3] | 1u << t[4] | 1u << t[5]) ==
            15u) {
        // A mesh of its own four vertices (most sprites).
        ids[0] = 0, ids[1] = 1, ids[2] = 2, ids[3] = 3;
        n = 4;
    } else {
        for (int k = 0; k < 6; ++k) {
            bool seen = false;
            for (int j = 0; j < n; ++j) seen = seen || ids[j] == t[k];
            if (seen) continue;
            if (n == 4) return false;
            ids[n++] = t[k];
        }
    }
    if (n != 4) return false;
    float x0 = v[ids[0]].pos.x, x1 = x0, y0 = v[ids[0]].pos.y, y1 = y0;
    for (int id : ids) {
        const float x = v[id].pos.x, y = v[id].pos.y;
        x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1;
        y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
    }
    if (!(x1 - x0 >= kEps) || !(y1 - y0 >= kEps)) return false;  // flat, or not a number
    int corner[4] = {-1, -1, -1, -1};  // TL, TR, BR, BL (rows from the top)
    for (int id : ids) {
        const bool left = std::fabs(v[id].pos.x - x0) < kEps,
                   right = std::fabs(v[id].pos.x - x1) < kEps;
        const bool top = std::fabs(v[id].pos.y - y0) < kEps,
                   bottom = std::fabs(v[id].pos.y - y1) < kEps;
        const int c = top && left       ? 0
                      : top && right    ? 1
                      : bottom && right ? 2
                      : bottom && left  ? 3
                                        : -1;
        if (c < 0 || corner[c] >= 0) return false;
        corner[c] = id;
    }
    // The texture must vary along x only across columns and along y only across rows.
    const Vector2 tl = v[corner[0]].uv, tr = v[corner[1]].uv, br = v[corner[2]].uv,
                  bl = v[corner[3]].uv;
    auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
    if (!same(tl.y, tr.y) || !same(bl.y, br.y) || !same(tl.x, bl.x) || !same(tr.x, br.x))
        return false;
    const int order[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
    for (int k = 0; k < 6; ++k) out[k] = order[k];
    return true;
}
// AsScreenRect for the corner order it gave last for the same six indices (sprites of one mesh
// mostly come out alike): the same answer whenever the sides are clearly apart, else false and
// the full test decides.
bool SameScreenRect(const DrawVertex* v, const int* order) {
    const DrawVertex &tl = v[order[0]], &tr = v[order[1]], &br = v[order[2]], &bl = v[order[5]];
    auto near = [](float a, float b) { return std::fabs(a - b) < kEps; };
    if (!(tr.pos.x - tl.pos.x > 2 * kEps) || !(bl.pos.y - tl.pos.y > 2 * kEps)) return false;
    return near(tl.pos.x, bl.pos.x) && near(tr.pos.x, br.pos.x) && near(tl.pos.y, tr.pos.y) &&
           near(bl.pos.y, br.pos.y) && near(tl.uv.y, tr.uv.y) && near(bl.uv.y, br.uv.y) &&
           near(tl.uv.x, bl.uv.x) && near(tr.uv.x, br.uv.x);
}
// A texture coordinate moved onto texel edge `k` of a side of `size` texels, such that SDL's
// (int)(t * size) gives back k.
float OnTexelEdge(float k, float size) {
    float t = k / size;
    while (static_cast<float>(static_cast<int>(t * size)) < k) t = std::nextafter(t, 2.0f);
    return t;
}
}  // namespace

bool DrawList::TexelsUnder(int tw, int th, const float* coords, TexelSnap& out) {
    const float texW = static_cast<float>(tw), texH = static_cast<float>(th);
    // The texels under the quad's corners: each within kTexelSnap of a texel edge.
    const float u0 = coords[0] * texW, u1 = coords[1] * texW;
    const float v0 = coords[2] * texH, v1 = coords[3] * texH;
    const float ku0 = std::round(u0), ku1 = std::round(u1), kv0 = std::round(v0),
                kv1 = std::round(v1);
    const float texels[4] = {u0 - ku0, u1 - ku1, v0 - kv0, v1 - kv1};
    for (float off : texels)
        if (!(std::fabs(off) <= kTexelSnap)) return false;
    out.width = std::fabs(ku1 - ku0);
    out.height = std::fabs(kv1 - kv0);
    const float us[4] = {ku0, ku1, ku1, ku0}, vs[4] = {kv0, kv0, kv1, kv1};
    for (int c = 0; c < 4; ++c) out.uv[c] = {OnTexelEdge(us[c], texW), OnTexelEdge(vs[c], texH)};
    return true;
}

bool DrawList::SnapToTexels(SDL_Vertex* q, SDL_Texture* texture) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return false;
    // What texture coordinates snap to depends on them and the texture's size alone; sprites of
    // one frame mostly follow each other, so it is worked out once for them.
    TexelSnap& m = texelSnap_;
    const float coords[4] = {q[0].tex_coord.x, q[1].tex_coord.x, q[0].tex_coord.y,
                             q[3].tex_coord.y};
    if (tw != m.texW || th != m.texH || std::memcmp(coords, m.coords, sizeof coords) != 0) {
        m.texW = tw;
        m.texH = th;
        std::memcpy(m.coords, coords, sizeof coords);
        m.ok = TexelsUnder(tw, th, coords, m);
    }
    if (!m.ok) return false;
    // The pixels the quad covers: as many as the texels under it.
    const float w = q[1].position.x - q[0].position.x, h = q[3].position.y - q[0].position.y;
    if (!(std::fabs(w - m.width) <= kTexelSnap) || !(std::fabs(h - m.height) <= kTexelSnap))
        return false;
    const float x0 = std::floor(q[0].position.x + 0.5f), y0 = std::floor(q[0].position.y + 0.5f);
    const float x1 = x0 + m.width, y1 = y0 + m.height;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int c = 0; c < 4; ++c) {
        q[c].position = {xs[c], ys[c]};
        q[c].tex_coord = m.uv[c];
    }
    return true;
}

// The caller must have checked the six indices against the vertices. lastTris_ starts at -1, which
// no valid index equals, so the first call runs the full test. Both arrays change only when that
// test succeeds, which keeps them a matching pair.
const int* DrawList::LoneScreenRect(const DrawVertex* v, const int* t) {
    if (std::equal(t, t + 6, lastTris_) && SameScreenRect(v, lastQuad_)) return lastQuad_;
    if (!AsScreenRect(v, t, lastQuad_)) return nullptr;  // (which then leaves lastQuad_ alone)
    std::copy(t, t + 6, lastTris_);
    return lastQuad_;
}

SDL_Color DrawList::Bytes(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Drops whatever was not flushed. The call count, the recording target and the view cache carry
// over.
void DrawList::Begin(SDL_Renderer* r) {
    renderer_ = r;
    hasView_ = clearPending_ = false;
    verts_.clear();
    indices_.clear();
    texture_ = nullptr;
    blend_ = SDL_BLENDMODE_BLEND;
}

// The flush has to come before the fields change: a clear still pending belongs to the old view
// and uses its rectangle and colour. A view in which nothing was drawn is thus still cleared.
void DrawList::BeginView(SDL_Rect view, bool clear, SDL_Color color) {
    Flush();
    hasView_ = true;
    view_ = view;
    clearPending_ = clear;
    clearColor_ = color;
}

// Fills with blending off and alpha 255, so the old pixels are replaced whatever alpha the clear
// colour carries. No triangles are waiting at this point, so the fill cannot overtake earlier
// drawing.
void DrawList::ClearNow() {
    clearPending_ = false;
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
    SDL_RenderFillRect(renderer_, &view_);
    if (record_)
        record_->push_back(Batch{true, view_, clearColor_, nullptr, SDL_BLENDMODE_NONE, {}, {}});
}

// `corners` must be in the order TL, TR, BR, BL. For an 800 by 600 view at 0,0, a quad from (1,
// -1) to (798.5, 601) covers it, while one that starts at x = 3 does not.
bool DrawList::CoversView(const DrawVertex* v, const int* corners) const {
    if (!hasView_) return false;
    const float x0 = static_cast<float>(view_.x), y0 = static_cast<float>(view_.y);
    // Most quads (sprites) are told apart by their top-left corner alone.
    if (std::fabs(v[corners[0]].pos.x - x0) > kViewSnap ||
        std::fabs(v[corners[0]].pos.y - y0) > kViewSnap)
        return false;
    const float x1 = x0 + static_cast<float>(view_.w), y1 = y0 + static_cast<float>(view_.h);
    const float want[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};  // TL, TR, BR, BL
    for (int c = 1; c < 4; ++c)
        if (std::fabs(v[corners[c]].pos.x - want[c][0]) > kViewSnap ||
            std::fabs(v[corners[c]].pos.y - want[c][1]) > kViewSnap)
            return false;
    return true;
}

// Two opposite corners are enough because the caller has established that the quad is a
// screen-aligned rectangle. No tolerance is allowed: a gap of even part of a pixel would show what
// the skipped clear left behind.
bool DrawList::ContainsView(const DrawVertex* v, const int* corners) const {
    if (!hasView_) return false;
    const Vector2 tl = v[corners[0]].pos, br = v[corners[2]].pos;
    return tl.x <= static_cast<float>(view_.x) && tl.y <= static_cast<float>(view_.y) &&
           br.x >= static_cast<float>(view_.x + view_.w) &&
           br.y >= static_cast<float>(view_.y + view_.h);
}

// Writes through `v`, so Add passes its own copy in snapped_, not the caller's vertices. Texture
// coordinates and colours stay as they are.
void DrawList::SnapToView(DrawVertex* v, const int* corners) const {
    const float x0 = static_cast<float>(view_.x), y0 = static_cast<float>(view_.y);
    const float x1 = x0 + static_cast<float>(view_.w), y1 = y0 + static_cast<float>(view_.h);
    const float want[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};  // TL, TR, BR, BL
    for (int c = 0; c < 4; ++c) v[corners[c]].pos = {want[c][0], want[c][1]};
}

void DrawList::SetState(SDL_Texture* texture, SDL_BlendMode blend) {
    // An unchanged state lets the next triangles join the pending ones in a single SDL call.
    if (texture == texture_ && blend == blend_) return;
    // Nothing pending means nothing to draw (and a pending clear stays pending).
    if (!indices_.empty()) Flush();
    texture_ = texture;
    blend_ = blend;
}

void DrawList::Flush() {
    // Comes before the test for triangles, so that a view without any draws still gets its clear.
    if (clearPending_) ClearNow();
    // Vertices can wait without indices when all the triangles of an Add were invalid; they are
    // dropped here.
    if (!renderer_ || indices_.empty()) {
        verts_.clear();
        indices_.clear();
        return;
    }
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // untextured, so both are set.
    if (texture_) SDL_SetTextureBlendMode(texture_, blend_);
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
    SDL_RenderGeometry(renderer_, texture_, verts_.data(), static_cast<int>(verts_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++calls_;
    if (record_) record_->push_back(Batch{false, {}, {}, texture_, blend_, verts_, indices_});
    verts_.clear();
    indices_.clear();
}

void DrawList::Emit(const DrawVertex& v, Vector2 uv, SDL_Color color) {
    verts_.push_back(ToVertex(v, uv, color));
}

namespace {
// Whether triangle `t` (its first index) names three of the `n` vertices.
bool ValidTriangle(const int* tris, int t, int n) {
    return tris[t] >= 0 && tris[t] < n && tris[t + 1] >= 0 && tris[t + 1] < n && tris[t + 2] >= 0 &&
           tris[t + 2] < n;
}
Vector2 MapUV(const DrawVertex& v, Vector2 scale, Vector2 offset) {
    return Vector2{v.uv.x * scale.x + offset.x, v.uv.y * scale.y + offset.y};
}
}  // namespace

void DrawList::Add(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
                   SDL_Texture* texture, SDL_BlendMode blend, Vector2 uvScale, Vector2 uvOffset,
                   bool wrap, const SDL_Color* oneColor) {
    if (!renderer_ || vertexCount <= 0 || indexCount < 3) return;
    SetState(texture, blend);
    const Paint paint{texture, blend, uvScale, uvOffset, oneColor};
    if (texture && wrap && LeavesTile(verts, vertexCount, paint)) {
        if (clearPending_) ClearNow();
        AddTiled(verts, vertexCount, tris, indexCount, paint);
        return;
    }
    // A lone screen rectangle (most sprites): its corners are found once.
    const int* lone = vertexCount == 4 && indexCount == 6 && ValidTriangle(tris, 0, 4) &&
                              ValidTriangle(tris, 3, 4)
                          ? LoneScreenRect(verts, tris)
                          : nullptr;
    if (lone) {
        AddScreenRect(verts, lone, paint);
        return;
    }
    if (clearPending_) ClearNow();
    AddTriangles(verts, vertexCount, tris, indexCount, paint);
}

bool DrawList::LeavesTile(const DrawVertex* verts, int n, const Paint& paint) {
    for (int i = 0; i < n; ++i) {
        const Vector2 uv = MapUV(verts[i], paint.uvScale, paint.uvOffset);
        if (uv.x < -kEps || uv.x > 1 + kEps || uv.y < -kEps || uv.y > 1 + kEps) return true;
    }
    return false;
}

void DrawList::AddScreenRect(const DrawVertex* verts, const int* quad, const Paint& paint) {
    const int corners[4] = {quad[0], quad[1], quad[2], quad[5]};
    const DrawVertex* src = verts;
    // Covering the view, the rectangle is drawn at the view's size, and if it is opaque the
    // view's clear is not needed.
    bool hidesView = false;  // opaque over every pixel of the view
    if (CoversView(verts, corners)) {
        std::copy(verts, verts + 4, snapped_);
        SnapToView(snapped_, corners);
        hidesView = paint.blend == SDL_BLENDMODE_NONE;
        src = snapped_;
    } else if (paint.blend == SDL_BLENDMODE_NONE && ContainsView(verts, corners)) {
        hidesView = true;  // overhangs the view
    }
    if (hidesView) clearPending_ = false;
    if (clearPending_) ClearNow();
    auto vertex = [&](int i) {
        return ToVertex(src[i], MapUV(src[i], paint.uvScale, paint.uvOffset),
                        paint.oneColor ? *paint.oneColor : Bytes(src[i].color));
    };
    // Corners as TL, TR, BR, BL, drawn 0,1,2 / 0,2,3: the order SDL copies fast.
    SDL_Vertex q[4];
    if (hidesView) {
        SDL_Vertex out[4];
        for (int i = 0; i < 4; ++i) out[i] = vertex(i);
        if (SDL_Texture* copy =
                viewCache_.CopyOf(renderer_, view_, paint.texture, paint.blend, out, quad)) {
            AddViewCopy(copy);
            return;
        }
        for (int c = 0; c < 4; ++c) q[c] = out[corners[c]];
    } else {
        for (int c = 0; c < 4; ++c) q[c] = vertex(corners[c]);
    }
    if (paint.texture) SnapToTexels(q, paint.texture);
    const int base = static_cast<int>(verts_.size());
    for (const SDL_Vertex& v : q) verts_.push_back(v);
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void DrawList::AddTriangles(const DrawVertex* verts, int vertexCount, const int* tris,
                            int indexCount, const Paint& paint) {
    const int base = static_cast<int>(verts_.size());
    int quad[6];
    for (int i = 0; i < vertexCount; ++i)
        Emit(verts[i], MapUV(verts[i], paint.uvScale, paint.uvOffset),
             paint.oneColor ? *paint.oneColor : Bytes(verts[i].color));
    for (int t = 0; t + 2 < indexCount; t += 3) {
        if (!ValidTriangle(tris, t, vertexCount)) continue;
        if (t + 5 < indexCount && ValidTriangle(tris, t + 3, vertexCount) &&
            AsScreenRect(verts, tris + t, quad)) {
            for (int k = 0; k < 6; ++k) indices_.push_back(base + quad[k]);
            t += 3;
            continue;
        }
        indices_.push_back(base + tris[t]);
        indices_.push_back(base + tris[t + 1]);
        indices_.push_back(base + tris[t + 2]);
    }
}

void DrawList::AddTiled(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
                        const Paint& paint) {
    for (int t = 0; t + 2 < indexCount; t += 3) {
        if (!ValidTriangle(tris, t, vertexCount)) continue;
        const DrawVertex* a = &verts[tris[t]];
        const DrawVertex* b = &verts[tris[t + 1]];
        const DrawVertex* c = &verts[tris[t + 2]];
        Vector2 uvs[3] = {MapUV(*a, paint.uvScale, paint.uvOffset),
                          MapUV(*b, paint.uvScale, paint.uvOffset),
                          MapUV(*c, paint.uvScale, paint.uvOffset)};
        AddWrappedTriangle(a, b, c, uvs);
    }
}

// White leaves the copy's colours unchanged. The coordinates are already in SDL's top-left origin
// and so bypass ToVertex, which would flip them.
void DrawList::AddViewCopy(SDL_Texture* copy) {
    SetState(copy, SDL_BLENDMODE_NONE);
    const float x0 = static_cast<float>(view_.x), y0 = static_cast<float>(view_.y);
    const float x1 = x0 + static_cast<float>(view_.w), y1 = y0 + static_cast<float>(view_.h);
    const SDL_Color white{255, 255, 255, 255};
    // Read after SetState, which may have emptied the buffer.
    const int base = static_cast<int>(verts_.size());
    // Corners in the order SDL copies as a rectangle: TL, TR, BR / TL, BR, BL.
    const SDL_Vertex out[4] = {{{x0, y0}, white, {0, 0}},
                               {{x1, y0}, white, {1, 0}},
                               {{x1, y1}, white, {1, 1}},
                               {{x0, y1}, white, {0, 1}}};
    verts_.insert(verts_.end(), out, out + 4);
    const int ids[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), ids, ids + 6);
}

void DrawList::AddWrappedTriangle(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c,
                                  const Vector2* uvs) {
    float minU = std::fmin(uvs[0].x, std::fmin(uvs[1].x, uvs[2].x));
    float maxU = std::fmax(uvs[0].x, std::fmax(uvs[1].x, uvs[2].x));
    float minV = std::fmin(uvs[0].y, std::fmin(uvs[1].y, uvs[2].y));
    float maxV = std::fmax(uvs[0].y, std::fmax(uvs[1].y, uvs[2].y));
    if (!std::isfinite(minU) || !std::isfinite(maxU) || !std::isfinite(minV) ||
        !std::isfinite(maxV))
        return;
    // The range of whole tiles touched: 0.25 to 2.5 gives tiles 0, 1 and 2. The tolerance keeps a
    // maximum of 2.000001 from adding a third tile with an invisible sliver.
    const float u0 = std::floor(minU + kEps), u1 = std::ceil(maxU - kEps);
    const float v0 = std::floor(minV + kEps), v1 = std::ceil(maxV - kEps);
    const DrawVertex* src[3] = {a, b, c};
    // 10 by 7 tiles make 70, above the limit, so the triangle goes out whole and ToVertex clamps
    // its coordinates.
    if ((u1 - u0) * (v1 - v0) > kMaxTiles) {
        const int base = static_cast<int>(verts_.size());
        for (int i = 0; i < 3; ++i) Emit(*src[i], uvs[i]);
        for (int i = 0; i < 3; ++i) indices_.push_back(base + i);
        return;
    }
    for (float tu = u0; tu < u1; tu += 1) {
        for (float tv = v0; tv < v1; tv += 1) {
            // Each of the four cuts adds at most one corner to a convex polygon, so a triangle
            // grows to at most 7. The arrays are refilled for each tile because the cuts overwrite
            // them.
            ClipVertex p[9], q[9];
            for (int i = 0; i < 3; ++i) p[i] = {src[i]->pos, uvs[i], src[i]->color};
            // Cuts left, right, low and high edge in turn, swapping arrays each time; after the
            // fourth the result is back in `p`.
            int n = ClipEdge(p, 3, q, 0, tu, 1);
            n = ClipEdge(q, n, p, 0, tu + 1, -1);
            n = ClipEdge(p, n, q, 1, tv, 1);
            n = ClipEdge(q, n, p, 1, tv + 1, -1);
            if (n < 3) continue;
            const int base = static_cast<int>(verts_.size());
            for (int i = 0; i < n; ++i) {
                DrawVertex dv{p[i].pos, {}, p[i].color};
                // Moves the piece into 0-1 by taking off its tile: 2.25 in tile 2 becomes 0.25,
                // and -0.25 in tile -1 becomes 0.75.
                Emit(dv, Vector2{p[i].uv.x - tu, p[i].uv.y - tv});
            }
            // The piece is convex, so a fan from its first corner fills it: five corners give
            // 0,1,2, then 0,2,3, then 0,3,4.
            for (int i = 1; i + 1 < n; ++i) {
                indices_.push_back(base);
                indices_.push_back(base + i);
                indices_.push_back(base + i + 1);
            }
        }
    }
}

}  // namespace hop
