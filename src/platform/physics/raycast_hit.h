#pragma once
/// \file
/// One hit of a ray query (Physics::RaycastAll / RaycastNonAlloc).
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Collider;
class Transform;
class Rigidbody;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    int triangleIndex = -1;  ///< colliders here are not meshes
    float distance = 0;      ///< from the ray's origin to `point`
    Vector2 textureCoord;
    Ref<Collider> collider;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace hop
