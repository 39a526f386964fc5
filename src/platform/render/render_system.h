#pragma once
/// \file
/// The render system draws each frame into a drawing target (an SDL renderer): the window's, or
/// an off-screen software one for screenshots and tests. Without a target (plain headless runs)
/// nothing is drawn, but GUI calls are still recorded and cleared every frame.
///
/// Per frame: for each enabled camera, lowest depth first, clear its viewport to its background
/// colour and draw the renderers on active objects, far to near; then the screen items (text, see
/// screen_item.h); then the GUI draws of the frame's OnGUI passes (OnAfterGUI). The target is
/// presented by its owner.
///
/// Renderers, cameras and screen items register with the system from Awake to OnDestroy; each
/// frame it takes those on active objects of the running scene and of the kept objects. Draws that
/// tie (same sorting order and distance; cameras of one depth; screen items) go in the order the
/// scenes list their objects (the running scene's first) and the objects their components.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hop/platform/core/slot_list.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/matrix.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/draw_list.h"
#include "hop/platform/runtime/engine_system.h"

struct SDL_Renderer;

namespace hop {

class Camera;
class Component;
class Material;
class Mesh;
class Renderer;
class Scene;
class Texture;
class ScreenItem;
enum class ShaderMode;

/// The engine system that draws each frame (see the file's description).
class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;
    int order() const override { return kOrderRender; }

    /// The running engine's render system; null without an engine.
    static RenderSystem* Current();
    /// Called from the components' Awake and OnDestroy (see render_entry.h).
    template <class T>
    static void Join(T& c);
    template <class T>
    /// Unregisters `c` (from its OnDestroy).
    static void Leave(T& c);
    void OnRender() override;
    void OnAfterGUI() override;
    void OnSceneLoaded(Scene&) override { cameraChecked_ = false; }

    /// The target to draw into; null stops drawing. The caller keeps it alive while set.
    void SetTarget(SDL_Renderer* target);
    /// The target drawn into; null when none is set.
    SDL_Renderer* target() const { return target_; }

    /// The list the frame's draws go through (to record them).
    DrawList& drawList() { return draws_; }
    /// A line in screen pixels (origin bottom-left, y up) drawn over everything this frame, after
    /// the GUI: outlines of the debug overlay. The frame's lines are dropped once drawn.
    void AddLine(Vector2 a, Vector2 b, Color c);
    /// The lines added this frame and not yet drawn.
    std::size_t lineCount() const { return lines_.size(); }

    /// Figures of the last frame.
    std::size_t drawnRenderers() const { return drawn_; }
    /// The SDL_RenderGeometry calls of the last frame.
    std::size_t geometryCalls() const { return draws_.calls(); }

  private:
    template <class T>
    SlotList<T>& Registry();
    template <class T>
    static uint32_t& SlotOf(T& c);
    /// Whether `c` is on an active object of the running scene or of the kept objects.
    bool Shown(const Component& c) const;
    /// Where `c` comes in the scenes' object lists (see the top): smaller is earlier. It is its
    /// object's place (ObjectOrder), then its own among the object's components (PlaceOf).
    uint64_t ListOrder(const Component& c) const;
    uint64_t ObjectOrder(const Component& c) const;
    static uint64_t PlaceOf(const Component& c);
    /// What a camera's draws are projected with, read once per camera.
    struct Projection {
        float screenH = 0;  ///< the target's height in pixels
        Rect rect;          ///< the camera's pixel rectangle (origin bottom-left)
        Matrix4x4 view;     ///< world to camera
        bool ortho = false;
        float aspect = 1, tanHalf = 0, near = 0, far = 0;
        float orthoHalf = 0;  ///< half the view's height in units, orthographic
    };
    static Projection ProjectionOf(const Camera& cam);
    /// The enabled renderers on shown objects into renderers_, each prepared for drawing.
    void CollectRenderers();
    void DrawCamera(Camera& cam);
    /// The steps of DrawCamera: the renderers in view into items_, items_ in drawing order,
    /// each item projected and drawn.
    void CollectVisible(const Camera& cam, const Projection& p);
    void SortItems();
    void DrawItems(const Projection& p);
    /// On the first frame of a scene: a scene with renderers and no enabled camera draws none of
    /// them, which is reported once (a warning naming the scene).
    void CheckCamera();
    /// Draws `verts` (projected) with `r`'s material; `oneColor`: all vertices have one colour.
    void DrawMesh(Renderer& r, DrawVertex* verts, int n, const int* tris, int ni, bool oneColor);
    /// One DrawMesh call's renderer state and projected mesh, for its passes.
    struct MeshDraw {
        const Material* material;
        Texture* override;
        Color tint;
        DrawVertex* verts;
        int n;
        const int* tris;
        int ni;
        bool oneColor;
        bool onePass;  ///< the renderer's one pass, so that how it is drawn may be kept in look_
    };
    /// One pass of a mesh with `tex` (null: none) tinted by `c`; vertices of one colour take
    /// DrawPassOneColor, others (or a tiled texture) DrawPassPerVertex.
    void DrawPass(const MeshDraw& d, Texture* tex, Vector2 scale, Vector2 offset, Color c,
                  ShaderMode mode);
    void DrawPassOneColor(const MeshDraw& d, Texture* tex, SDL_Texture* native, Vector2 scale,
                          Vector2 offset, Color c, ShaderMode mode);
    void DrawPassPerVertex(const MeshDraw& d, Texture* tex, SDL_Texture* native, Vector2 scale,
                           Vector2 offset, Color c, ShaderMode mode, bool wrap);
    /// Draws `verts` as the renderer before was drawn when that applies (see look_); false if not.
    bool DrawLikeLast(const Renderer& r, DrawVertex* verts, int n, const int* tris, int ni,
                      bool oneColor);
    void DrawScreenItems();
    void DrawGUI();
    /// The texture to draw `verts` with: a copy with their one colour baked in (and the colours
    /// made white, unless `verts` is null), or `native` when they differ or the colour is not
    /// steady. `oneColor`, when given, is the vertices' one colour as bytes (made white too when
    /// baked).
    SDL_Texture* Untinted(Texture& tex, SDL_Texture* native, DrawVertex* verts, int n,
                          SDL_Color* oneColor);
    /// A textured quad over `sdlRect` (pixels, rows from the top), tinted by `c`.
    void Quad(Rect sdlRect, Texture* tex, Color c);

    SDL_Renderer* target_ = nullptr;
    DrawList draws_;
    SlotList<Renderer> allRenderers_{&SlotOf<Renderer>};
    SlotList<Camera> allCameras_{&SlotOf<Camera>};
    SlotList<ScreenItem> allScreenItems_{&SlotOf<ScreenItem>};
    /// The frame's scenes, set by OnRender.
    const Scene* active_ = nullptr;
    const Scene* kept_ = nullptr;
    std::vector<Camera*> cameras_;
    bool cameraChecked_ = false;
    struct Line {
        Vector2 a, b;
        Color color;
    };
    std::vector<Line> lines_;
    void DrawLines();
    struct Item {
        Renderer* renderer;
        const Mesh* mesh;
        float distance;
        int order;
        uint64_t objectOrder;
        Matrix4x4 mv;  ///< object to camera (rows 0-2)
    };
    std::vector<Item> items_;
    std::vector<Renderer*> renderers_;
    struct ScreenEntry {
        uint64_t listOrder;
        ScreenItem* item;
    };
    std::vector<ScreenEntry> screenItems_;
    std::vector<DrawVertex> scratch_, base_;
    /// The material last drawn within the current camera and what its main pass reads.
    struct MainPass {
        const Material* material = nullptr;
        Color color;
        Texture* texture = nullptr;
        Vector2 scale, offset;
    };
    MainPass mainOf_;
    /// How the renderer last drawn within the current camera was drawn, when it was one pass of
    /// one vertex colour; drawn the same for the same material, texture override, tint and
    /// vertex colour.
    struct Look {
        bool valid = false;
        const Material* material = nullptr;
        Texture* override = nullptr;
        Color tint, vertexColor;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Color bytes{};
        Vector2 scale, offset;
        bool wrap = false;
        Color drawnColor;  ///< every vertex's colour as handed to the list (with wrap)
    };
    Look look_;
    std::size_t drawn_ = 0;
};

}  // namespace hop
