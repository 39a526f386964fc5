/*
 * Turns the program clock into a texture offset on each update and keeps no state of its own
 * between frames.
 */
#include "game/props/scroller.h"

#include "game/gamescene.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"

namespace hop {

HOP_REGISTER_COMPONENT(scroller)

void scroller::Update() {
    if (gamescene::isGameOver) return;
    auto* r = GetComponent<Renderer>();
    if (!r) return;
    const float t = Time::time();
    // With both speeds at their default of 0.5, a program time of 10 s gives an offset of (5, 5).
    if (Material* m = r->material())
        m->SetMainTextureOffset({t * scrollSpeed_X, t * scrollSpeed_Y});
}

void scroller::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("scrollSpeed_X", scrollSpeed_X);
    v("scrollSpeed_Y", scrollSpeed_Y);
}

}  // namespace hop
