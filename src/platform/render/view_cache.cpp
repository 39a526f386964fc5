/*
 * Draws a steady quad once into a texture the size of the view and hands that texture back for as
 * long as the request stays identical. CopyOf packs the request into a Key and compares it with
 * key_, which describes the cached picture, then with seen_, the last request it turned down as
 * new; only a repeat of seen_ can reach Fill. The source texture must have been marked by Stamp
 * beforehand, or it is refused. Caches enter themselves in one shared set, through which
 * ForgetRenderer finds them while the renderer still exists.
 */
#include "hop/platform/render/view_cache.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace hop {
namespace {
// Every live cache, so that a renderer going away can free their target textures.
std::unordered_set<ViewCache*>& Live() {
    // Built on first use inside a ViewCache constructor, so it outlives even caches with static
    // storage, whose destructors still erase themselves from it.
    static std::unordered_set<ViewCache*> s;
    return s;
}
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}
// Whether the quad already copies `texture` 1:1 onto the view: caching it would gain nothing.
bool AlreadyOneToOne(SDL_Texture* texture, SDL_Rect view, const SDL_Vertex* v) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w != view.w || h != view.h)
        return false;
    const float x0 = static_cast<float>(view.x), y0 = static_cast<float>(view.y);
    const float x1 = x0 + static_cast<float>(view.w), y1 = y0 + static_cast<float>(view.h);
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position, t = v[i].tex_coord;
        // The comparison is exact: for a view of 800x600 at (0, 0), a vertex at x = 800 needs
        // texture x = 1, and one at 799.5 already counts as stretched.
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
        if (t.x != (p.x == x0 ? 0.0f : 1.0f) || t.y != (p.y == y0 ? 0.0f : 1.0f)) return false;
    }
    return true;
}
}  // namespace

ViewCache::ViewCache() { Live().insert(this); }

ViewCache::~ViewCache() {
    Live().erase(this);
    Free();
}

void ViewCache::Free() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    owner_ = nullptr;
    filled_ = false;
}

void ViewCache::Stamp(SDL_Texture* texture) {
    // One counter serves all textures and starts handing out at 1, so a stamp is never null and a
    // new texture at a reused address does not match an old key.
    static std::uintptr_t uploads = 0;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++uploads));
}

void ViewCache::ForgetRenderer(SDL_Renderer* renderer) {
    for (ViewCache* c : Live()) {
        if (c->owner_ == renderer) c->Free();  // the renderer is still alive here
        // Keys hold bare pointers, so they are cleared too; a later renderer at the same address
        // must not match them.
        if (c->seen_.renderer == renderer) c->seen_ = Key{};
        if (c->key_.renderer == renderer) c->key_ = Key{};
    }
}

bool ViewCache::Same(const Key& a, const Key& b) {
    if (a.renderer != b.renderer || a.texture != b.texture || a.stamp != b.stamp ||
        a.scale != b.scale || a.blend != b.blend || a.view.x != b.view.x || a.view.y != b.view.y ||
        a.view.w != b.view.w || a.view.h != b.view.h)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!SameVertex(a.verts[i], b.verts[i])) return false;
    return std::equal(a.order, a.order + 6, b.order);
}

SDL_Texture* ViewCache::CopyOf(SDL_Renderer* r, SDL_Rect view, SDL_Texture* texture,
                               SDL_BlendMode blend, const SDL_Vertex* quad, const int* order) {
    if (!enabled_ || !r || !texture || view.w <= 0 || view.h <= 0) return nullptr;
    Key k;
    k.renderer = r;
    k.texture = texture;
    k.stamp = SDL_GetTextureUserData(texture);
    if (!k.stamp) return nullptr;  // pixels of unknown age
    if (SDL_GetTextureScaleMode(texture, &k.scale) != 0) return nullptr;
    k.blend = blend;
    k.view = view;
    std::copy(quad, quad + 4, k.verts);
    std::copy(order, order + 6, k.order);
    // seen_ is left alone on a hit. With A cached, the requests A, B, A still find A at the end,
    // since B was only noted in seen_.
    if (filled_ && target_ && Same(k, key_)) return target_;
    if (!Same(k, seen_)) {
        seen_ = k;  // first sight: drawn directly, cached if the next frame asks the same
        return nullptr;
    }
    // Fill ends by selecting the default target, which would lose a target the caller had set, so
    // such a frame is drawn directly.
    if (AlreadyOneToOne(texture, view, quad) || SDL_GetRenderTarget(r) ||
        !SDL_RenderTargetSupported(r))
        return nullptr;
    return Fill(k) ? target_ : nullptr;
}

bool ViewCache::Fill(const Key& k) {
    // Cleared first, so a failure further down cannot leave an old picture marked as valid; the
    // next identical request tries again.
    filled_ = false;
    if (target_ && (owner_ != k.renderer || targetW_ != k.view.w || targetH_ != k.view.h)) Free();
    if (!target_) {
        target_ = SDL_CreateTexture(k.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    k.view.w, k.view.h);
        if (!target_) return false;
        owner_ = k.renderer;
        targetW_ = k.view.w;
        targetH_ = k.view.h;
        // The copy replaces what is in the view, alpha included, because the quad's own blending
        // was already done in Fill.
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(k.renderer, target_) != 0) return false;
    // The frame's own call, moved so that the view's corner is the texture's.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = k.verts[i];
        // With the view at x = 100, a vertex at x = 80 moves to -20 and the part left of the
        // texture is clipped.
        v[i].position.x -= static_cast<float>(k.view.x);
        v[i].position.y -= static_cast<float>(k.view.y);
    }
    const SDL_Rect all{0, 0, k.view.w, k.view.h};
    SDL_RenderSetClipRect(k.renderer, &all);
    SDL_SetTextureBlendMode(k.texture, k.blend);
    SDL_SetRenderDrawBlendMode(k.renderer, k.blend);
    // The target is not cleared before this, so pixels the quad misses or leaves translucent would
    // show undefined or earlier contents.
    const bool drawn = SDL_RenderGeometry(k.renderer, k.texture, v, 4, k.order, 6) == 0;
    // Back to the window or surface; SDL restores its viewport and clip rectangle.
    SDL_SetRenderTarget(k.renderer, nullptr);
    if (!drawn) return false;
    key_ = k;
    filled_ = true;
    ++renders_;
    return true;
}

}  // namespace hop
