/*
 * Starts a single looping scale tween and leaves the rest to the tween system, so no per-frame
 * code is needed here.
 */
#include "game/props/temp.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/tween/tween.h"

namespace hop {

HOP_REGISTER_COMPONENT(temp)

void temp::Start() {
    isnoRun = false;
    // Starting from the current local scale keeps x and y unchanged through the tween.
    Vector3 target = transform()->localScale();
    target.z = 0.84f;
    Tween::ScaleTo(gameObject(), target, 0.5f,
                   {.ease = TweenEase::Linear, .loop = LoopType::PingPong});
}

void temp::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mesh", mesh);
    v("mat", mat);
    v("showTex", showTex);
    v("updateTexTime", updateTexTime);
    v("tmpUpdateTexTime", tmpUpdateTexTime);
    v("mouse", mouse);
}

}  // namespace hop
