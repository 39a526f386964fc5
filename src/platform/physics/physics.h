#pragma once
/// \class hop::Physics
/// Physics: world settings and ray queries. The simulation itself is PhysicsWorld
/// (physics_world.h), one per Engine, run by the frame loop.
///
/// Fixed step. The world advances in steps of Time::fixedDeltaTime() (1/60 s), taken from an
/// accumulator fed with each frame's scaled time. At most PhysicsWorld::kMaxStepsPerFrame (8)
/// steps run in one frame; time beyond that is dropped, so a long stall slows the game down
/// instead of making it spiral. Box2D integrates semi-implicitly (velocity, then position): from
/// rest under g, n steps fall g*dt^2*n(n+1)/2, slightly more than g*t^2/2. A body moves at most
/// 2 units per step (Box2D's b2_maxTranslation): 120 units/s at 60 steps per second.
///
/// The plane. Box2D simulates the x/y plane of world space: bodies move in x and y and turn
/// about z. A transform's z position and its rotation about x and y are kept as they are; box
/// colliders use their x/y rectangle, circle colliders are discs. Objects at different z still
/// collide. Layers do not filter contacts; they filter ray queries.
///
/// Each step: (1) settings and transforms changed by code since the last step (directly or
/// through a moving parent) are pushed into the bodies: the transform wins; (2) Box2D steps;
/// (3) the poses of dynamic bodies are written back to their transforms, frozen axes held;
/// (4) the callbacks of that step run: first OnTriggerExit for overlaps that ended, then
/// OnCollisionEnter / OnTriggerEnter for contacts that began, pairs in the order their colliders
/// were created. Each callback goes to every enabled behaviour of the collider's object (and of
/// its Rigidbody's object when that is another one), first on the side of the older collider.
/// Contacts need a Rigidbody (dynamic or kinematic) on at least one side.
///
/// Callbacks may move, create, deactivate and destroy objects, immediately or deferred. A
/// collider that is disabled, deactivated or destroyed leaves its overlaps at once: the
/// behaviours on both sides get OnTriggerExit right then, while the collider still exists.
/// Unloading a scene sends no exits.
///
/// Ray queries. A ray along the view axis (direction ±z) is a point query: it hits every
/// collider under (origin.x, origin.y) whose depth (the world z of its centre) lies within
/// maxDistance ahead of the origin, at that depth. A slanted ray hits each collider where it
/// crosses the collider's depth. A ray in the plane (no z component) is cast in 2D. Hits come
/// sorted by distance; triggers are hit while queriesHitTriggers is true. Queries see objects
/// where their transforms are now, also when code moved them since the last step.
#include <cmath>
#include <cstdint>
#include <vector>

#include "hop/platform/math/ray.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/physics/raycast_hit.h"

namespace hop {

class Physics {
  public:
    /// Gravity of the running engine's world, (0, -9.81, 0) in a new engine.
    static Vector3 gravity();
    /// Sets the running engine's gravity (z ignored).
    static void SetGravity(Vector3 g);

    /// Every collider the ray hits within maxDistance on the layers of layerMask, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                              int32_t layerMask = -1);
    /// The same into `results` without allocating: the nearest maxResults hits; returns how many.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int maxResults,
                               float maxDistance = INFINITY, int32_t layerMask = -1);

    /// Whether ray queries report trigger colliders.
    static inline bool queriesHitTriggers = true;
};

}  // namespace hop
