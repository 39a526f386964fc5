/*
 * Places obstacles at a steady pace while a run is on. Update adds up frame times once gamescene
 * has set activate, and at each full interval calls InstantiateEnemy, which copies a random
 * template from the stored world's pool to this object's x. A game over stops the count.
 */
#include "game/enemy_base.h"

#include "game/common_functions.h"
#include "game/gamescene.h"
#include "game/tuning.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/random.h"

namespace hop {

void enemyBase::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("enemyLow", enemyLow);
    v("enemyMid", enemyMid);
    v("enemyHigh", enemyHigh);
    v("enemyPro", enemyPro);
    v("enemyTest", enemyTest);
    v("activate", activate);
}

void enemyBase::Update() {
    if (!activate || gamescene::isGameOver) return;
    timer += Time::deltaTime();
    if (timer >= interval) {
        InstantiateEnemy();
        // Starts from zero and drops the excess, so two obstacles are never closer than one
        // interval: 1.49 + 0.02 s leaves 0, not 0.01.
        timer = 0;
    }
}

void enemyBase::InstantiateEnemy() {
    const int32_t world = PlayerPrefs::GetInt(keys::kWorld);
    const std::vector<Ref<GameObject>>* pool = nullptr;
    float y = 0;
    switch (world) {
        case 0:
            pool = &enemyLow;
            y = Random::Range(tuning::kFirstWorldLowest, tuning::kFirstWorldHighest);
            break;
        case 1:
            pool = &enemyMid;
            break;
        case 2:
            pool = &enemyHigh;
            break;
        case 3:
            pool = &enemyPro;
            break;
        default:
            return;  // no pool for other values
    }
    if (pool->empty()) return;
    // Relies on the integer Range leaving out its upper end: 3 templates must give 0 to 2.
    const auto& chosen =
        (*pool)[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool->size())))];
    // An empty slot costs this turn; the next try is one interval later.
    if (!chosen) return;
    const Vector3 at{transform()->position().x, y, 0};
    Instantiate(chosen.get(), at, Quaternion::identity());
}

HOP_REGISTER_COMPONENT(enemyBase)

}  // namespace hop
