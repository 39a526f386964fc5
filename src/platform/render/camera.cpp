#include "platform/render/camera.h"

#include <cmath>

#include "platform/base/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/data/reflect.h"
#include "platform/render/render_system.h"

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
}

void Camera::Awake() { RenderSystem::Join(*this); }
void Camera::OnDestroy() { RenderSystem::Leave(*this); }

Camera* Camera::main() {
    // Kept between calls: game code asks for the main camera every frame, without allocating.
    static std::vector<GameObject*> tagged;
    tagged.clear();
    GameObject::FindGameObjectsWithTag("MainCamera", tagged);
    for (GameObject* go : tagged)
        if (Camera* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    float halfH =
        orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfH * aspect(), halfH};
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
