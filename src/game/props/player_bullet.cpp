/*
 * Pushes the object's rigid body along world x once at start; an object without a Rigidbody gets
 * no push.
 */
#include "game/props/player_bullet.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace hop {

HOP_REGISTER_COMPONENT(playerBullet)

void playerBullet::Start() {
    if (auto* body = GetComponent<Rigidbody>())
        body->AddForce(Vector3::right() * bulletSpeed, ForceMode::Force);
}

}  // namespace hop
