#pragma once
// DrawList: collects projected triangles and hands them to SDL_RenderGeometry, one call per run
// of triangles that share a texture and a blend mode. Texture coordinates outside 0-1 (scrolled
// or tiled textures) are handled here: with wrap, each triangle is cut along the texture's tile
// edges and every piece drawn with coordinates inside 0-1 (SDL's software renderer refuses
// others); with clamp, coordinates are clamped. Buffers are kept between frames, so steady
// drawing allocates nothing.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace hop {

struct DrawVertex {
    Vector2 pos;  // target pixels, origin top-left (SDL's)
    Vector2 uv;   // before the material's offset and scale
    Color color;  // unclamped; clamped when converted
};

class DrawList {
  public:
    void Begin(SDL_Renderer* r);
    // Adds triangles over `verts` (indices in `tris`, three per triangle). uv' = uv * scale +
    // offset.
    void Add(const DrawVertex* verts, int vertexCount, const int* tris, int indexCount,
             SDL_Texture* texture, SDL_BlendMode blend, Vector2 uvScale, Vector2 uvOffset,
             bool wrap);
    // Draws what is pending.
    void Flush();
    std::size_t calls() const { return calls_; }
    void ResetCalls() { calls_ = 0; }

  private:
    void SetState(SDL_Texture* texture, SDL_BlendMode blend);
    void Emit(const DrawVertex& v, Vector2 uv);
    void AddWrappedTriangle(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c,
                            const Vector2* uvs);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::size_t calls_ = 0;
};

}  // namespace hop
