#pragma once
/// \class hop::ViewCache
/// ViewCache: keeps a stretched full-view quad (a background drawn larger than the view, so that
/// other screen shapes are covered too) in a view-sized target texture, so that a steady frame
/// copies it 1:1 instead of stretching it again with filtering. The cached pixels are made by the
/// very geometry call the frame would have made, so the picture is the same.
///
/// The cache holds one quad, identified by everything that decides its pixels: the renderer, the
/// view, the source texture and the last upload of its pixels, its scale and blend modes, the
/// four vertices (positions, colours, texture coordinates) and their order. A quad is cached the
/// second frame in a row it is asked for unchanged (a quad that changes every frame, say under a
/// camera shake, is drawn directly as before, at no extra cost), and copied while it stays so.
/// Renderers without target textures, and a renderer drawing into a texture already, draw
/// directly.
#include <SDL.h>

#include <cstddef>

namespace hop {

class ViewCache {
  public:
    ViewCache();
    ~ViewCache();
    ViewCache(const ViewCache&) = delete;
    ViewCache& operator=(const ViewCache&) = delete;

    /// The texture holding `quad` (four vertices, drawn through the six indices of `order`) as
    /// drawn with `texture` and `blend` over `view`, to copy 1:1 into the view; null to draw it
    /// directly. Call it only for an opaque quad that covers the whole view.
    SDL_Texture* CopyOf(SDL_Renderer* r, SDL_Rect view, SDL_Texture* texture, SDL_BlendMode blend,
                        const SDL_Vertex* quad, const int* order);

    /// Off: every quad is drawn directly (to compare pictures).
    void SetEnabled(bool on) { enabled_ = on; }
    /// How many times the cache was drawn into.
    std::size_t renders() const { return renders_; }

    /// Marks a texture's pixels as new (every upload does), which redraws a cache made from it.
    static void Stamp(SDL_Texture* texture);
    /// Frees the target textures made for `renderer` (see Texture::ForgetRenderer).
    static void ForgetRenderer(SDL_Renderer* renderer);

  private:
    struct Key {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        void* stamp = nullptr;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Rect view{};
        SDL_Vertex verts[4]{};
        int order[6]{};
    };
    static bool Same(const Key& a, const Key& b);
    bool Fill(const Key& k);
    void Free();

    bool enabled_ = true;
    SDL_Texture* target_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    bool filled_ = false;
    Key key_;   ///< what target_ holds, when filled_
    Key seen_;  ///< the last quad drawn directly
    std::size_t renders_ = 0;
};

}  // namespace hop
