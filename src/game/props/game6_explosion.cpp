/*
 * Plays textures on a timer that Update() advances, then destroys the object; a frame either swaps
 * the picture or adds to the timer, not both.
 */
#include "game/props/game6_explosion.h"

#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"

namespace hop {

HOP_REGISTER_COMPONENT(Game6_Explosion)

void Game6_Explosion::Update() {
    // At 0.1 seconds a picture and 0.04 a frame, the timer reaches 0.12 after three frames and the
    // fourth swaps.
    if (tmpUpdateTexTime > updateTexTime) {
        tmpUpdateTexTime = 0;
        ++showTex;
        // Checked before tex is indexed; an empty list ends at the first swap.
        if (static_cast<std::size_t>(showTex) >= tex.size()) {
            Destroy(gameObject());
            return;
        }
        // A missing renderer only leaves the picture unchanged; the flip-book still ends.
        if (GameObject* m = mesh.get())
            if (auto* r = m->GetComponent<Renderer>())
                if (Material* mat = r->material())
                    mat->SetMainTexture(tex[static_cast<std::size_t>(showTex)]);
    } else {
        tmpUpdateTexTime += Time::deltaTime();
    }
}

void Game6_Explosion::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mesh", mesh);
    v("tex", tex);
    v("updateTexTime", updateTexTime);
}

}  // namespace hop
