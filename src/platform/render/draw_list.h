#pragma once
/// \class hop::DrawList
/// DrawList: collects projected triangles and hands them to SDL_RenderGeometry, one call per run
/// of triangles that share a texture and a blend mode. Texture coordinates outside 0-1 (scrolled
/// or tiled textures) are handled here: with wrap, each triangle is cut along the texture's tile
/// edges and every piece drawn with coordinates inside 0-1 (SDL's software renderer refuses
/// others); with clamp, coordinates are clamped. Buffers are kept between frames, so steady
/// drawing allocates nothing.
///
/// Within a view (BeginView), a screen rectangle that covers the view to within kViewSnap pixels
/// is drawn at exactly the view's size (a 1:1 copy instead of a stretch by a pixel or two), and the
/// view's clear is left out when such a rectangle, or one that overhangs the whole view, is drawn
/// opaque before anything else. A rectangle drawn at its texture's size (within kTexelSnap) is
/// moved onto whole pixels, so that SDL copies it 1:1. Such an opaque rectangle, stretched, is kept
/// in a view-sized texture while it stays the same and copied 1:1 (see view_cache.h).
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "hop/platform/math/color.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/view_cache.h"

namespace hop {

/// A projected vertex handed to DrawList::Add.
struct DrawVertex {
    Vector2 pos;  ///< target pixels, origin top-left (SDL's)
    Vector2 uv;   ///< before the material's offset and scale
    Color color;  ///< unclamped; clamped when converted
};

class DrawList {
  public:
    /// Pixels by which a rectangle's edge may miss the view's and still be snapped to it.
    static constexpr float kViewSnap = 2.0f;
    /// Pixels (and texels) by which a screen rectangle may miss its texture's size and still be
    /// drawn at exactly that size, on whole pixels.
    static constexpr float kTexelSnap = 1e-3f;

    /// A colour as the bytes SDL is given (clamped, rounded).
    static SDL_Color Bytes(Color c);

    /// Starts a frame drawing into `r`.
    void Begin(SDL_Renderer* r);
    /// Starts drawing into `view` (pixels, rows from the top). With `clear`, the view is filled
    /// with `color` before the first draw, unless that draw covers it opaque.
    void BeginView(SDL_Rect view, bool clear, SDL_Color color);
    /// Adds triangles over `verts` (indices in `tris`, three per triangle). uv' = uv * scale +
    /// offset. `oneColor`, when given, is every vertex's colour as bytes (saves converting each).
    void Add(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
             SDL_Texture* texture, SDL_BlendMode blend, Vector2 uvScale, Vector2 uvOffset,
             bool wrap, const SDL_Color* oneColor = nullptr);
    /// Draws what is pending.
    void Flush();
    /// The SDL_RenderGeometry calls made since ResetCalls.
    std::size_t calls() const { return calls_; }

    /// What the list handed to SDL: a clear of `rect` to `color` (fill) or one geometry call.
    struct Batch {
        /// A clear rather than geometry
        bool fill = false;
        /// The rectangle filled
        SDL_Rect rect{};
        /// The colour filled
        SDL_Color color{};
        /// The texture drawn with; null for none
        SDL_Texture* texture = nullptr;
        /// The blend mode drawn with
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        /// The vertices handed to SDL
        std::vector<SDL_Vertex> verts;
        /// The indices handed to SDL
        std::vector<int> indices;
    };
    /// Keeps a copy of every call in `into` (null stops); for benchmarks and tests.
    void Record(std::vector<Batch>* into) { record_ = into; }
    /// Sets calls() back to 0.
    void ResetCalls() { calls_ = 0; }
    /// The cache of view-sized copies (see view_cache.h).
    ViewCache& viewCache() { return viewCache_; }

  private:
    void SetState(SDL_Texture* texture, SDL_BlendMode blend);
    void ClearNow();
    /// Whether the corners of a screen rectangle (TL, TR, BR, BL) are each within kViewSnap of
    /// the view's; SnapToView moves them onto the view's.
    bool CoversView(const DrawVertex* v, const int* corners) const;
    /// Whether that rectangle contains the whole view.
    bool ContainsView(const DrawVertex* v, const int* corners) const;
    void SnapToView(DrawVertex* v, const int* corners) const;
    /// Moves a quad (TL, TR, BR, BL) that covers within kTexelSnap as many pixels as the texels
    /// under it onto whole pixels and texel edges: SDL then copies it 1:1 instead of filtering
    /// it. False (and `q` unchanged) for any other quad.
    bool SnapToTexels(SDL_Vertex* q, SDL_Texture* texture);
    /// What texture coordinates (left, right, top, bottom) snap to on a texture of texW x texH
    /// texels (see SnapToTexels), kept for the quads after while they have the same.
    struct TexelSnap {
        int texW = 0, texH = 0;
        float coords[4] = {};
        bool ok = false;
        float width = 0, height = 0;  ///< texels under the quad
        SDL_FPoint uv[4] = {};        ///< the corners' coordinates on texel edges
    };
    /// Fills `out` for `coords` on a texture of tw x th; false when they are not on texel edges.
    static bool TexelsUnder(int tw, int th, const float* coords, TexelSnap& out);
    /// Whether the four vertices of `t` (six indices) make a screen rectangle: its corner order
    /// (see draw_list.cpp), else null. Remembers the last answer (the order stays valid until the
    /// next call).
    const int* LoneScreenRect(const DrawVertex* v, const int* t);
    /// How one Add call draws: its texture, blend, texture mapping and one colour (or null).
    struct Paint {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        Vector2 uvScale, uvOffset;
        const SDL_Color* oneColor;
    };
    /// Whether a mapped texture coordinate of `verts` falls outside the 0-1 tile.
    static bool LeavesTile(const DrawVertex* verts, int n, const Paint& paint);
    /// The steps of Add: a lone screen rectangle (corner order `quad`, see LoneScreenRect),
    /// triangles of any mesh, a tiled mesh cut along its tile edges.
    void AddScreenRect(const DrawVertex* verts, const int* quad, const Paint& paint);
    void AddTriangles(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
                      const Paint& paint);
    void AddTiled(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
                  const Paint& paint);
    void Emit(const DrawVertex& v, Vector2 uv) { Emit(v, uv, Bytes(v.color)); }
    void Emit(const DrawVertex& v, Vector2 uv, SDL_Color color);
    /// A 1:1 copy of the view cache's texture over the view.
    void AddViewCopy(SDL_Texture* copy);
    void AddWrappedTriangle(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c,
                            const Vector2* uvs);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool hasView_ = false, clearPending_ = false;
    SDL_Rect view_{};
    SDL_Color clearColor_{};
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::size_t calls_ = 0;
    std::vector<Batch>* record_ = nullptr;
    ViewCache viewCache_;
    int lastTris_[6] = {-1, -1, -1, -1, -1, -1}, lastQuad_[6] = {};
    DrawVertex snapped_[4];  ///< a quad moved onto the view (kept here: not set up per call)
    TexelSnap texelSnap_;
};

}  // namespace hop
