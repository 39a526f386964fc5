#include "game/props/object_destroyer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"

namespace hop {

HOP_REGISTER_COMPONENT(objectDestroyer)

void objectDestroyer::OnTriggerEnter(Collider& other) {
    // A collider on a root object has no obstacle around it to remove; leave it alone.
    Transform* parent = other.transform() ? other.transform()->parent() : nullptr;
    if (parent) Destroy(parent->gameObject());
}

}  // namespace hop
