#include "hop/platform/render/camera.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/render_system.h"

namespace hop {

HOP_REGISTER_COMPONENT(Camera)

void Camera::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("depth", depth);
    v("backgroundColor", backgroundColor);
    v("clearFlags", clearFlags);
    v("rect", rect);
    v("cullingMask", cullingMask);
    v("inColumn", inColumn);
    v("minAspect", minAspect);
}

namespace {
// Every camera that exists, in no particular order (never freed: cameras may outlive any static
// object's destruction at exit).
std::vector<Camera*>& AllCameras() {
    static auto* all = new std::vector<Camera*>();
    return *all;
}
}  // namespace

Camera::Camera() {
    std::vector<Camera*>& all = AllCameras();
    listed_ = all.size();
    all.push_back(this);
}

Camera::~Camera() {
    std::vector<Camera*>& all = AllCameras();
    all[listed_] = all.back();
    all[listed_]->listed_ = listed_;
    all.pop_back();
}

void Camera::Awake() { RenderSystem::Join(*this); }
void Camera::OnDestroy() { RenderSystem::Leave(*this); }

Camera* Camera::main() {
    // The scan of the active scene's objects, then the kept scene's, for the first one that is
    // live, active, tagged and whose first camera is enabled, gives the same answer as taking,
    // among the cameras that pass those tests, the one whose object comes first: the active
    // scene before the kept one, then by the object's place in its scene (sceneOrder grows
    // along a scene's list).
    const Scene* active = SceneManager::GetActiveScene();
    const Scene* kept = SceneManager::GetPersistentScene();
    Camera* best = nullptr;
    int bestRank = 2;
    uint64_t bestOrder = 0;
    for (Camera* c : AllCameras()) {
        const GameObject* go = c->gameObject();
        if (!go || !go->scene()) continue;
        const int rank = go->scene() == active ? 0 : (go->scene() == kept ? 1 : 2);
        if (rank == 2) continue;  // in neither scene: never scanned
        if (rank > bestRank || (rank == bestRank && go->sceneOrder() > bestOrder)) continue;
        if (go->destroyed() || !go->activeInHierarchy() || go->tag != "MainCamera") continue;
        if (!c->enabled() || go->GetComponent<Camera>() != c) continue;
        best = c;
        bestRank = rank;
        bestOrder = go->sceneOrder();
    }
    return best;
}

Rect Camera::pixelRect() const {
    const Rect area = inColumn ? Screen::column()
                               : Rect(0, 0, static_cast<float>(Screen::width()),
                                      static_cast<float>(Screen::height()));
    return {area.x + rect.x * area.width, area.y + rect.y * area.height, rect.width * area.width,
            rect.height * area.height};
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    float halfH =
        orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float a = aspect();
    if (orthographic && minAspect > 0 && a < minAspect) halfH *= minAspect / a;
    return {halfH * a, halfH};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    Vector2 half = HalfExtentsAt(vp.z);
    Vector3 local{(vp.x * 2 - 1) * half.x, (vp.y * 2 - 1) * half.y, vp.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector2 half = HalfExtentsAt(local.z);
    float x = half.x != 0 ? local.x / half.x : 0, y = half.y != 0 ? local.y / half.y : 0;
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    Vector3 onNear = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

}  // namespace hop
