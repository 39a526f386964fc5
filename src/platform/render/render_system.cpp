#include "hop/platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/render/screen_item.h"
#include "hop/platform/render/shader.h"
#include "hop/platform/runtime/engine.h"

namespace hop {

HOP_REGISTER_SYSTEM(RenderSystem)

namespace {
SDL_Color ToSDL(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
Color Rgb(Color c) { return {c.r, c.g, c.b, 1}; }
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Plain(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }
// Matrix4x4::MultiplyPoint3x4, the same sums in the same order, inlined for the per-vertex loop.
inline Vector3 Apply(const Matrix4x4& m, Vector3 p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}
// Rows 0-2 of a * b (what Apply reads), summed as Matrix4x4's product sums them; row 3 is left
// as the identity's.
inline Matrix4x4 Rows3(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}
}  // namespace

template <class T>
uint32_t& RenderSystem::SlotOf(T& c) {
    return c.render_.slot;
}

template <>
SlotList<Renderer>& RenderSystem::Registry<Renderer>() {
    return allRenderers_;
}
template <>
SlotList<Camera>& RenderSystem::Registry<Camera>() {
    return allCameras_;
}
template <>
SlotList<ScreenItem>& RenderSystem::Registry<ScreenItem>() {
    return allScreenItems_;
}

template <class T>
void RenderSystem::Join(T& c) {
    RenderSystem* s = Current();
    if (!s || c.render_.system) return;
    c.render_.system = s;
    s->Registry<T>().Add(&c);
}

template <class T>
void RenderSystem::Leave(T& c) {
    if (RenderSystem* s = c.render_.system) s->Registry<T>().Remove(&c);
    c.render_.system = nullptr;
}

template void RenderSystem::Join<Renderer>(Renderer&);
template void RenderSystem::Join<Camera>(Camera&);
template void RenderSystem::Join<ScreenItem>(ScreenItem&);
template void RenderSystem::Leave<Renderer>(Renderer&);
template void RenderSystem::Leave<Camera>(Camera&);
template void RenderSystem::Leave<ScreenItem>(ScreenItem&);

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem() {
    GUI::ResetState();
    GUI::Clear();
    cameras_.reserve(8);
    lines_.reserve(4096);
    items_.reserve(1024);
    renderers_.reserve(1024);
    allRenderers_.Reserve(1024);
    allCameras_.Reserve(8);
    allScreenItems_.Reserve(64);
}

RenderSystem::~RenderSystem() {
    // Components outliving the system (a scene kept past the engine) must not call back.
    auto unlink = [](auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto* c = list[i]) c->render_.system = nullptr;
        list.Clear();
    };
    unlink(allRenderers_);
    unlink(allCameras_);
    unlink(allScreenItems_);
    GUI::Clear();
}

bool RenderSystem::Shown(const Component& c) const {
    const GameObject* go = c.gameObject();
    return go && !go->destroyed() && go->activeInHierarchy() &&
           (go->scene() == active_ || go->scene() == kept_);
}

uint64_t RenderSystem::ListOrder(const Component& c) const {
    return ObjectOrder(c) << 8 | PlaceOf(c);
}

uint64_t RenderSystem::ObjectOrder(const Component& c) const {
    const GameObject& go = *c.gameObject();
    return (go.scene() == active_ ? 0 : uint64_t{1} << 55) | go.sceneOrder();
}

uint64_t RenderSystem::PlaceOf(const Component& c) {
    const auto& parts = c.gameObject()->components();
    uint64_t place = 0;
    while (place < parts.size() && parts[place].get() != &c) ++place;
    return std::min<uint64_t>(place, 255);
}

void RenderSystem::SetTarget(SDL_Renderer* target) {
    target_ = target;
    if (!target_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) == 0) Screen::SetSize(w, h);
}

void RenderSystem::OnRender() {
    drawn_ = 0;
    draws_.ResetCalls();
    allRenderers_.Compact();
    allCameras_.Compact();
    allScreenItems_.Compact();
    active_ = engine().activeScene();
    kept_ = &engine().persistentScene();
    if (!cameraChecked_) CheckCamera();
    if (!target_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) == 0 &&
        (w != Screen::width() || h != Screen::height()))
        Screen::SetSize(w, h);
    SDL_RenderSetViewport(target_, nullptr);

    CollectRenderers();

    std::vector<Camera*>& cams = cameras_;
    cams.clear();
    for (Camera* c : allCameras_.items())
        if (c && c->enabled() && Shown(*c)) cams.push_back(c);
    std::sort(cams.begin(), cams.end(), [this](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return ListOrder(*a) < ListOrder(*b);
    });
    // What no camera clears is black; skipped when the first camera clears the whole target.
    const bool firstClearsAll =
        !cams.empty() &&
        cams[0]->pixelRect() ==
            Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) &&
        (cams[0]->clearFlags == CameraClearFlags::SolidColor ||
         cams[0]->clearFlags == CameraClearFlags::Skybox);
    if (!firstClearsAll) {
        SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
        SDL_RenderClear(target_);
    }
    draws_.Begin(target_);
    for (Camera* cam : cams) DrawCamera(*cam);
    draws_.Flush();
}

namespace {
// How far ahead of the renderer being collected its lines are fetched, and those of its object
// and world matrix (reached through its lines, so fetched later): the drawing between frames
// leaves them out of the caches, and each would otherwise be a miss in turn.
constexpr std::size_t kFetchRenderer = 16, kFetchParts = 8;
void PrefetchParts(const Renderer& r) {
    __builtin_prefetch(r.gameObject());
    if (const Transform* t = r.transform()) t->PrefetchWorldMatrix();
}
}  // namespace

void RenderSystem::CollectRenderers() {
    renderers_.clear();
    const std::vector<Renderer*>& all = allRenderers_.items();
    const std::size_t n = all.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFetchRenderer < n) __builtin_prefetch(all[i + kFetchRenderer]);
        if (i + kFetchParts < n && all[i + kFetchParts]) PrefetchParts(*all[i + kFetchParts]);
        Renderer* r = all[i];
        if (r && r->enabled() && Shown(*r)) {
            renderers_.push_back(r);
            r->PrepareDraw();
        }
    }
}

// Sprites in a row with one material, tint, texture and vertex colour draw alike: the first of
// them works out how (DrawMesh), the others are drawn here.
inline bool RenderSystem::DrawLikeLast(const Renderer& r, DrawVertex* verts, int n, const int* tris,
                                       int ni, bool oneColor) {
    if (!oneColor || !look_.valid || look_.material != r.sharedMaterial.get() ||
        look_.override != r.drawTexture() || !SameBits(look_.tint, r.drawTint()) ||
        !SameBits(look_.vertexColor, verts[0].color))
        return false;
    // Tiled textures may be cut along tile edges, which reads the vertices' own colours.
    if (look_.wrap && !SameBits(look_.drawnColor, verts[0].color))
        for (int i = 0; i < n; ++i) verts[i].color = look_.drawnColor;
    SDL_Color bytes = look_.bytes;
    draws_.Add(verts, n, tris, ni, look_.texture, look_.blend, look_.scale, look_.offset,
               look_.wrap, &bytes);
    return true;
}

void RenderSystem::CheckCamera() {
    cameraChecked_ = true;
    bool anyRenderer = false;
    for (Renderer* r : allRenderers_.items())
        if (r && r->enabled() && Shown(*r)) anyRenderer = true;
    if (!anyRenderer) return;
    for (Camera* c : allCameras_.items())
        if (c && c->enabled() && Shown(*c)) return;
    ReportMissingSingleton("Camera",
                           "No enabled camera in the scene: its renderers are not drawn. Add a "
                           "Camera (tagged \"MainCamera\" for the code that looks for one).",
                           LogLevel::Warning);
}

RenderSystem::Projection RenderSystem::ProjectionOf(const Camera& cam) {
    Projection p;
    p.screenH = static_cast<float>(Screen::height());
    p.rect = cam.pixelRect();
    p.view = cam.worldToCameraMatrix();
    p.ortho = cam.orthographic;
    p.aspect = cam.aspect();
    p.tanHalf = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    p.near = cam.nearClipPlane;
    p.far = cam.farClipPlane;
    p.orthoHalf = p.ortho ? cam.HalfExtentsAt(0).y : 0;  // with the camera's minAspect
    return p;
}

void RenderSystem::DrawCamera(Camera& cam) {
    const Projection p = ProjectionOf(cam);
    const Rect pr = p.rect;
    if (pr.width <= 0 || pr.height <= 0) return;
    // Clear the camera's viewport (SDL counts rows from the top).
    draws_.Flush();
    SDL_Rect clip{static_cast<int>(std::lround(pr.x)),
                  static_cast<int>(std::lround(p.screenH - pr.y - pr.height)),
                  static_cast<int>(std::lround(pr.width)),
                  static_cast<int>(std::lround(pr.height))};
    // The clear waits for the first draw, which makes it unneeded when it is an opaque quad
    // over the whole viewport.
    draws_.BeginView(clip,
                     cam.clearFlags == CameraClearFlags::SolidColor ||
                         cam.clearFlags == CameraClearFlags::Skybox,
                     ToSDL(cam.backgroundColor));
    CollectVisible(cam, p);
    SortItems();
    SDL_RenderSetClipRect(target_, &clip);
    mainOf_ = MainPass{};
    look_ = Look{};
    DrawItems(p);
    draws_.Flush();
    SDL_RenderSetClipRect(target_, nullptr);
}

void RenderSystem::CollectVisible(const Camera& cam, const Projection& p) {
    items_.clear();
    for (Renderer* r : renderers_) {
        const Mesh* mesh = r->drawMesh();
        if (!r->enabled() || !mesh || mesh->vertices.empty()) continue;
        if ((cam.cullingMask & (1 << (r->gameObject()->layer & 31))) == 0) continue;
        // The mesh's box in camera space, from the object-to-camera matrix kept for drawing.
        const Matrix4x4 mv = Rows3(p.view, r->transform()->localToWorldMatrix());
        const Vector3 c = Apply(mv, mesh->bounds.center);
        const Vector3 me = mesh->bounds.extents;
        Vector3 e;
        for (int row = 0; row < 3; ++row)
            e[row] = std::fabs(mv(row, 0)) * me.x + std::fabs(mv(row, 1)) * me.y +
                     std::fabs(mv(row, 2)) * me.z;
        if (c.z + e.z < p.near || c.z - e.z > p.far) continue;
        if (!p.ortho && c.z - e.z < p.near) continue;  // crosses the camera plane: not drawn
        float halfH = p.ortho ? p.orthoHalf : (c.z + e.z) * p.tanHalf;
        float halfW = halfH * p.aspect;
        if (c.x - e.x > halfW || c.x + e.x < -halfW || c.y - e.y > halfH || c.y + e.y < -halfH)
            continue;
        items_.push_back(Item{r, mesh, c.z, r->sortingOrder, ObjectOrder(*r), mv});
    }
}

void RenderSystem::SortItems() {
    // The list order (see ListOrder); a renderer's place among its object's components is
    // looked up only for two renderers of one object.
    auto before = [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.objectOrder != b.objectOrder) return a.objectOrder < b.objectOrder;
        return PlaceOf(*a.renderer) < PlaceOf(*b.renderer);
    };
    // Scenes mostly list their objects in drawing order already.
    if (!std::is_sorted(items_.begin(), items_.end(), before))
        std::sort(items_.begin(), items_.end(), before);
}

void RenderSystem::DrawItems(const Projection& p) {
    std::vector<DrawVertex>& verts = scratch_;
    const PhysicsWorld* physics = PhysicsWorld::Current();
    const bool offsets = physics && physics->anyDrawOffset();
    const Rect pr = p.rect;
    const bool ortho = p.ortho;
    const float orthoH = p.orthoHalf, orthoW = orthoH * p.aspect;
    Matrix4x4 moved;  // with physics draw offsets
    for (const Item& it : items_) {
        Renderer& r = *it.renderer;
        const Mesh& mesh = *it.mesh;
        if (offsets) moved = Rows3(p.view, Rigidbody::DrawMatrix(*r.transform()));
        const Matrix4x4& mv = offsets ? moved : it.mv;
        const std::size_t n = mesh.vertices.size();
        verts.resize(n);
        const std::size_t nuv = std::min(n, mesh.uv.size());
        const std::size_t ncol = std::min(n, mesh.colors.size());
        // The lists' storage looked up once (a mesh list holds a quad inline, more on the heap).
        const Vector3* positions = mesh.vertices.data();
        const Vector2* uvs = mesh.uv.data();
        const Color* colors = mesh.colors.data();
        bool oneColor = true;
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 q = Apply(mv, positions[i]);
            float halfH = ortho ? orthoH : std::fmax(q.z, p.near) * p.tanHalf;
            float halfW = ortho ? orthoW : halfH * p.aspect;
            float sx = pr.x + (q.x / halfW + 1) * 0.5f * pr.width;
            float sy = pr.y + (q.y / halfH + 1) * 0.5f * pr.height;
            verts[i].pos = {sx, p.screenH - sy};
            verts[i].uv = i < nuv ? uvs[i] : Vector2{0, 0};
            verts[i].color = i < ncol ? colors[i] : Color::white();
            // (Colours equal but not bit for bit, +0 and -0, take the general path.)
            if (i > 0) oneColor = oneColor && SameBits(verts[i].color, verts[0].color);
        }
        const int nv = static_cast<int>(n), ni = static_cast<int>(mesh.triangles.size());
        if (!DrawLikeLast(r, verts.data(), nv, mesh.triangles.data(), ni, oneColor))
            DrawMesh(r, verts.data(), nv, mesh.triangles.data(), ni, oneColor);
        ++drawn_;
    }
}

void RenderSystem::DrawMesh(Renderer& r, DrawVertex* verts, int n, const int* tris, int ni,
                            bool oneColor) {
    const Material* mat = r.sharedMaterial.get();
    const Color tint = r.drawTint();
    Texture* override = r.drawTexture();
    const Shader* shader = mat && mat->shader ? mat->shader : Shader::Default();
    MeshDraw d{mat, override, tint, verts, n, tris, ni, oneColor, true};
    if (override) {
        Color c = (mat ? mat->color() : Color::white()) * tint;
        DrawPass(d, override, {1, 1}, {0, 0}, c, ShaderMode::Sprite);
        return;
    }
    if (!mat) {
        DrawPass(d, nullptr, {1, 1}, {0, 0}, tint, ShaderMode::Sprite);
        return;
    }
    const ShaderMode mode = shader->mode();
    d.onePass = mode != ShaderMode::Multi;
    // Materials do not change while the cameras draw: sprites sharing one (most of them) look
    // its main texture up once.
    if (mainOf_.material != mat) {
        mainOf_ = MainPass{mat, mat->color(), mat->GetTextureRaw("_MainTex"),
                           mat->mainTextureScale(), mat->mainTextureOffset()};
    }
    Color main = mainOf_.color * tint;
    if (mode != ShaderMode::Multi || main.a > 0)
        DrawPass(d, mainOf_.texture, mainOf_.scale, mainOf_.offset, main, mode);
    if (mode == ShaderMode::Multi) {
        Color sub = mat->GetColor("_SubColor") * tint;
        Texture* subTex = mat->GetTextureRaw("_SubTex");
        if (subTex && sub.a > 0)
            DrawPass(d, subTex, mat->GetTextureScale("_SubTex"), mat->GetTextureOffset("_SubTex"),
                     sub, ShaderMode::Coloring);
    }
}

void RenderSystem::DrawPass(const MeshDraw& d, Texture* tex, Vector2 scale, Vector2 offset, Color c,
                            ShaderMode mode) {
    SDL_Texture* native = tex ? tex->NativeFor(target_) : nullptr;
    if (tex && !native) return;
    const bool wrap = tex && tex->wrapMode == TextureWrapMode::Repeat;
    if (d.oneColor && !wrap)
        DrawPassOneColor(d, tex, native, scale, offset, c, mode);
    else
        DrawPassPerVertex(d, tex, native, scale, offset, c, mode, wrap);
}

namespace {
// A vertex colour `vc` through a pass of colour `c` in `mode`.
Color PassColor(Color vc, Color c, ShaderMode mode) {
    switch (mode) {
        case ShaderMode::Opaque:
            return Rgb(vc) * Rgb(c);
        case ShaderMode::Opacity:
            return Color{1, 1, 1, c.a} * vc;
        default:
            return vc * c;
    }
}
}  // namespace

void RenderSystem::DrawPassOneColor(const MeshDraw& d, Texture* tex, SDL_Texture* native,
                                    Vector2 scale, Vector2 offset, Color c, ShaderMode mode) {
    // Vertices of one colour (most sprites) all take one colour in the pass; the list reads
    // their positions and texture coordinates as they are.
    const Color vc = d.verts[0].color;
    const Color col = PassColor(vc, c, mode);
    const bool allSolid = (!tex || tex->opaque()) && !(col.a < 0.999f);
    SDL_BlendMode blend =
        mode == ShaderMode::Opaque || allSolid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Color bytes = DrawList::Bytes(col);
    const bool plain = Plain(bytes);
    SDL_Texture* drawn = tex ? Untinted(*tex, native, nullptr, d.n, &bytes) : nullptr;
    // Kept unless the tint is still waiting to be baked (a copy made for the next draw).
    if (d.onePass && (!tex || plain || drawn != native))
        look_ = Look{true,  d.material, d.override, d.tint, vc,    drawn,
                     blend, bytes,      scale,      offset, false, {}};
    draws_.Add(d.verts, d.n, d.tris, d.ni, drawn, blend, scale, offset, false, &bytes);
}

void RenderSystem::DrawPassPerVertex(const MeshDraw& d, Texture* tex, SDL_Texture* native,
                                     Vector2 scale, Vector2 offset, Color c, ShaderMode mode,
                                     bool wrap) {
    const int n = d.n;
    base_.resize(static_cast<std::size_t>(n));
    bool allSolid = !tex || tex->opaque();
    bool same = true;  // every vertex ends with the same colour
    for (int i = 0; i < n; ++i) {
        DrawVertex v = d.verts[i];
        v.color = PassColor(v.color, c, mode);
        if (v.color.a < 0.999f) allSolid = false;
        if (i > 0) same = same && SameColor(v.color, base_[0].color);
        base_[static_cast<std::size_t>(i)] = v;
    }
    // Fully opaque pixels blend to themselves: draw them without blending, which is much
    // cheaper on the software renderer.
    SDL_BlendMode blend =
        mode == ShaderMode::Opaque || allSolid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Color bytes{};
    if (same) bytes = DrawList::Bytes(base_[0].color);
    const bool plain = same && Plain(bytes);
    SDL_Texture* drawn =
        tex ? Untinted(*tex, native, base_.data(), n, same ? &bytes : nullptr) : nullptr;
    if (d.onePass && d.oneColor && same && (!tex || plain || drawn != native))
        look_ = Look{true,  d.material, d.override, d.tint, d.verts[0].color, drawn, blend,
                     bytes, scale,      offset,     wrap,   base_[0].color};
    draws_.Add(base_.data(), n, d.tris, d.ni, drawn, blend, scale, offset, wrap,
               same ? &bytes : nullptr);
}

void RenderSystem::OnAfterGUI() {
    if (target_) {
        SDL_RenderSetViewport(target_, nullptr);
        draws_.Begin(target_);
        DrawScreenItems();
        DrawGUI();
        draws_.Flush();
        DrawLines();
    }
    GUI::Clear();
    lines_.clear();
}

void RenderSystem::AddLine(Vector2 a, Vector2 b, Color c) { lines_.push_back(Line{a, b, c}); }

void RenderSystem::DrawLines() {
    if (lines_.empty()) return;
    const float H = static_cast<float>(Screen::height());
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    for (const Line& l : lines_) {
        const SDL_Color c = DrawList::Bytes(l.color);
        SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(target_, l.a.x, H - l.a.y, l.b.x, H - l.b.y);
    }
}

void RenderSystem::DrawScreenItems() {
    // The GUI passes may have replaced the running scene since OnRender.
    active_ = engine().activeScene();
    screenItems_.clear();
    for (ScreenItem* t : allScreenItems_.items())
        if (t && t->enabled() && Shown(*t)) screenItems_.push_back(ScreenEntry{ListOrder(*t), t});
    std::sort(screenItems_.begin(), screenItems_.end(),
              [](const ScreenEntry& a, const ScreenEntry& b) { return a.listOrder < b.listOrder; });
    const float H = static_cast<float>(Screen::height());
    for (const ScreenEntry& entry : screenItems_) {
        ScreenItem* t = entry.item;
        Texture* tex = t->texture();
        if (!tex) continue;
        Rect r = t->screenRect();
        // Screen rect (origin bottom-left) to SDL's rows from the top.
        Quad(Rect{r.x, H - r.y - r.height, r.width, r.height}, tex, t->screenTint());
    }
}

void RenderSystem::DrawGUI() {
    std::size_t count = 0;
    const GUI::DrawCall* calls = GUI::SortedCalls(count);
    for (std::size_t i = 0; i < count; ++i) {
        Texture* tex = calls[i].texture.get();
        if (!tex) continue;
        Quad(calls[i].rect, tex, calls[i].color);
    }
}

SDL_Texture* RenderSystem::Untinted(Texture& tex, SDL_Texture* native, DrawVertex* verts, int n,
                                    SDL_Color* oneColor) {
    // One colour over the whole mesh is baked into a copy of the texture, so the software
    // renderer copies pixels instead of modulating each one.
    if (n <= 0) return native;
    const SDL_Color c = oneColor ? *oneColor : DrawList::Bytes(verts[0].color);
    if (!oneColor)
        for (int i = 1; i < n; ++i) {
            const SDL_Color o = DrawList::Bytes(verts[i].color);
            if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return native;
        }
    if (Plain(c)) return native;  // nothing to bake
    const uint8_t tint[4] = {c.r, c.g, c.b, c.a};
    SDL_Texture* baked = tex.TintedFor(target_, tint);
    if (!baked) return native;
    if (verts)
        for (int i = 0; i < n; ++i) verts[i].color = Color::white();
    if (oneColor) *oneColor = SDL_Color{255, 255, 255, 255};
    return baked;
}

void RenderSystem::Quad(Rect sdlRect, Texture* tex, Color c) {
    SDL_Texture* native = tex->NativeFor(target_);
    if (!native) return;
    const float x0 = sdlRect.x, y0 = sdlRect.y, x1 = sdlRect.x + sdlRect.width,
                y1 = sdlRect.y + sdlRect.height;
    DrawVertex v[4] = {
        {{x0, y0}, {0, 1}, c}, {{x1, y0}, {1, 1}, c}, {{x1, y1}, {1, 0}, c}, {{x0, y1}, {0, 0}, c}};
    static const int tris[6] = {0, 1, 2, 0, 2, 3};
    SDL_BlendMode blend = tex->opaque() && c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (c.a <= 0) return;
    SDL_Color bytes = DrawList::Bytes(c);
    native = Untinted(*tex, native, v, 4, &bytes);
    draws_.Add(v, 4, tris, 6, native, blend, {1, 1}, {0, 0}, false, &bytes);
}

}  // namespace hop
