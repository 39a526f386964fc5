#include "game/props/object_destroyer.h"

#include <algorithm>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/renderer.h"

namespace hop {

HOP_REGISTER_COMPONENT(objectDestroyer)

void objectDestroyer::Awake() {
    pending_.reserve(16);
    parts_.reserve(16);
}

void objectDestroyer::OnTriggerEnter(Collider& other) {
    // A collider on a root object has no obstacle around it to remove; leave it alone.
    Transform* parent = other.transform() ? other.transform()->parent() : nullptr;
    if (!parent) return;
    GameObject* obstacle = parent->gameObject();
    for (const Ref<GameObject>& p : pending_)
        if (p.get() == obstacle) return;
    pending_.emplace_back(obstacle);
}

void objectDestroyer::LateUpdate() {
    if (pending_.empty()) return;
    const Camera* cam = Camera::main();
    // Without a camera there is no view to leave: clean up at the volume as before. The view is
    // the 9:16 one the game is laid out for (what a wider window's column shows; a narrower
    // window sees less of it), so obstacles go at the same moment whatever the window's shape.
    constexpr float kViewAspect = 9.0f / 16.0f;
    const float viewLeft =
        cam ? cam->transform()->position().x - cam->orthographicSize * kViewAspect : 1e30f;
    std::erase_if(pending_, [&](const Ref<GameObject>& p) {
        GameObject* go = p.get();
        if (!go) return true;
        parts_.clear();
        go->GetComponentsInChildren<Renderer>(parts_);
        float right = -1e30f;
        for (const Renderer* r : parts_) right = std::max(right, r->bounds().max().x);
        if (right > viewLeft) return false;
        Destroy(go);
        return true;
    });
}

}  // namespace hop
