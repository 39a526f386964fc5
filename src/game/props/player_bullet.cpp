/*
 * Applies a single force of 500 along world x in Start(); an object without a rigid body gets no
 * push.
 */
#include "game/props/player_bullet.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop {

HOP_REGISTER_COMPONENT(playerBullet)

void playerBullet::Start() {
    if (auto* body = GetComponent<Rigidbody>())
        body->AddForce(Vector3::right() * bulletSpeed, ForceMode::Force);
}

}  // namespace hop
