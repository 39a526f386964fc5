/*
 * Waits for the game over in two steps held by two flags: one frame notes it, the next one makes
 * the copy, and later ones return at once.
 */
#include "game/props/game_over_burst.h"

#include "game/gamescene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(GameOverBurst)

void GameOverBurst::Start() {
    if (!prefab)
        Debug::LogWarning("GameOverBurst on \"" + gameObject()->name +
                          "\": no prefab set, no burst at the game over");
}

void GameOverBurst::Update() {
    if (burst_) return;
    if (!overSeen_) {
        overSeen_ = gamescene::isGameOver;
        return;
    }
    // Set before the prefab is looked at, so a missing prefab is not tried again every frame.
    burst_ = true;
    if (const GameObject* original = prefab.get())
        Instantiate(original, transform()->position() + offset, Quaternion::identity());
}

void GameOverBurst::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("prefab", prefab);
    v("offset", offset);
}

}  // namespace hop
