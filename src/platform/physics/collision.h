#pragma once
/// \file
/// What OnCollisionEnter receives: the other party of a new contact. Valid during the callback
/// only; keep a Ref to anything needed later.
#include "hop/platform/math/vector.h"

namespace hop {

class Collider;
class GameObject;
class Transform;
class Rigidbody;

struct ContactPoint {
    Vector3 point;   ///< world position (z of the receiving collider)
    Vector3 normal;  ///< points away from the other collider, towards the receiver
};

struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;  ///< its object
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< its Rigidbody, null when static
    /// Velocity of the other body relative to the receiver's at the moment of impact.
    Vector3 relativeVelocity;
    int contactCount = 0;
    ContactPoint contacts[2];
};

}  // namespace hop
