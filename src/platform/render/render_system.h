#pragma once
// The render system draws each frame into a drawing target (an SDL renderer): the window's, or
// an off-screen software one for screenshots and tests. Without a target (plain headless runs)
// nothing is drawn, but GUI calls are still recorded and cleared every frame.
//
// Per frame: for each enabled camera, lowest depth first, clear its viewport to its background
// colour and draw the renderers on active objects, far to near; then the screen items (text, see
// screen_item.h); then the GUI draws of the frame's OnGUI passes (OnAfterGUI). The target is
// presented by its owner.
#include <cstddef>
#include <vector>

#include "platform/math/rect.h"
#include "platform/render/draw_list.h"
#include "platform/runtime/engine_system.h"

struct SDL_Renderer;

namespace hop {

class Camera;
class Renderer;
class Texture;
class ScreenItem;

class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;
    int order() const override { return kOrderRender; }
    void OnRender() override;
    void OnAfterGUI() override;

    // The target to draw into; null stops drawing. The caller keeps it alive while set.
    void SetTarget(SDL_Renderer* target);
    SDL_Renderer* target() const { return target_; }

    // The list the frame's draws go through (to record them).
    DrawList& drawList() { return draws_; }
    // Figures of the last frame.
    std::size_t drawnRenderers() const { return drawn_; }
    std::size_t geometryCalls() const { return draws_.calls(); }

  private:
    void DrawCamera(Camera& cam);
    void DrawMesh(Renderer& r, DrawVertex* verts, int n, const int* tris, int ni);
    void DrawScreenItems();
    void DrawGUI();
    // The texture to draw `verts` with: a copy with their one colour baked in (and the colours
    // made white), or `native` when they differ or the colour is not steady.
    SDL_Texture* Untinted(Texture& tex, SDL_Texture* native, DrawVertex* verts, int n);
    // A textured quad over `sdlRect` (pixels, rows from the top), tinted by `c`.
    void Quad(Rect sdlRect, Texture* tex, Color c);

    SDL_Renderer* target_ = nullptr;
    DrawList draws_;
    std::vector<Camera*> cameras_;
    struct Item {
        Renderer* renderer;
        float distance;
        int order;
        int index;
    };
    std::vector<Item> items_;
    std::vector<Renderer*> renderers_;
    std::vector<ScreenItem*> screenItems_;
    std::vector<DrawVertex> scratch_, base_;
    std::size_t drawn_ = 0;
};

}  // namespace hop
