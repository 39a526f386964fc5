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

/// One point of a contact.
struct ContactPoint {
    Vector3 point;   ///< world position (z of the receiving collider)
    Vector3 normal;  ///< points away from the other collider, towards the receiver
};

/// The other party of a new contact (see the file's description).
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;  ///< its object
    Transform* transform = nullptr;    ///< its object's transform
    Rigidbody* rigidbody = nullptr;    ///< its Rigidbody, null when static
    /// Velocity of the other body relative to the receiver's at the moment of impact.
    Vector3 relativeVelocity;
    int contactCount = 0;      ///< points in `contacts` (0 to 2)
    ContactPoint contacts[2];  ///< the contact's points
};

}  // namespace hop
