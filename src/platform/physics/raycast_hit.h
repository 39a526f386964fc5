#pragma once
/// \file
/// One hit of a ray query (Physics::RaycastAll / RaycastNonAlloc).
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Collider;
class Transform;
class Rigidbody;

/// One hit of a ray query.
struct RaycastHit {
    Vector3 point;           ///< where the ray meets the collider (world)
    Vector3 normal;          ///< the collider's surface normal there
    int triangleIndex = -1;  ///< colliders here are not meshes
    float distance = 0;      ///< from the ray's origin to `point`
    Vector2 textureCoord;    ///< always (0, 0): colliders here carry no texture coordinates
    Ref<Collider> collider;  ///< the collider hit

    /// The collider's transform, or null once it is gone.
    Transform* transform() const;
    /// The collider's Rigidbody, or null (static, or gone).
    Rigidbody* rigidbody() const;
};

}  // namespace hop
