/*
 * Sets up one looping tween in Start() and leaves the motion to the tween system.
 */
#include "game/props/object_shake.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/tween/tween.h"

namespace hop {

HOP_REGISTER_COMPONENT(objectShake)

void objectShake::Start() {
    LoopType repeat;
    switch (loopType) {
        case looptype::pingpong:
            repeat = LoopType::PingPong;
            break;
        case looptype::loop:
            repeat = LoopType::Loop;
            break;
        default:
            // A stored value outside the enum, such as 2, starts no tween.
            return;
    }
    Vector3 target = transform()->localPosition();
    // An end height, not an offset: from y 2 with shakeFreq 3 it moves by 1; x and z stay.
    target.y = shakeFreq;
    Tween::MoveTo(gameObject(), target, speed,
                  {.ease = TweenEase::Linear, .space = Space::Self, .loop = repeat});
}

void objectShake::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("speed", speed);
    v("shakeFreq", shakeFreq);
    v("loopType", loopType);
}

}  // namespace hop
