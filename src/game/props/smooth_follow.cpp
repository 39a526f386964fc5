/*
 * Copies one transform's world position onto another in the late pass.
 */
#include "game/props/smooth_follow.h"

#include "game/gamescene.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(SmoothFollow)

void SmoothFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t || gamescene::isGameOver) return;
    // Only the position is copied, with no easing or offset.
    transform()->SetPosition(t->position());
}

void SmoothFollow::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("target", target);
}

}  // namespace hop
