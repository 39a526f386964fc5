#pragma once
/// \file
/// Colliders: the shapes of physics objects. A collider attaches to the Rigidbody on its object or
/// on the nearest parent that has one; without one it is static, and moving its transform (or a
/// parent's) moves it. Its layer is its object's layer. A trigger reports overlaps
/// (OnTriggerEnter/OnTriggerExit) instead of colliding.
///
/// The shape lies in the x/y plane: a box is its x/y rectangle (size.z only matters for
/// bounds()), a circle is a disc (a sphere for bounds()). Both follow the object's world scale.
#include <cstdint>

#include "hop/platform/core/component.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/vector.h"

class b2Body;
class b2Fixture;
struct b2Transform;

namespace hop {

class PhysicsWorld;
class Rigidbody;

/// A shape for the 2D physics (Box2D): on a Rigidbody's object (or below it) it moves with the
/// body; without one it is static. A trigger reports overlaps (OnTriggerEnter / OnTriggerExit)
/// and pushes nothing.
class Collider : public Component {
  public:
    bool isTrigger = false;  ///< overlaps only, no contact response
    Vector3 center;          ///< offset in the object's local space

    /// The world-space box around the collider.
    virtual Bounds bounds() const = 0;
    /// The Rigidbody it moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// True while it takes part in the simulation (enabled, object active, in a live scene).
    bool simulated() const { return fixture_ != nullptr; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by the physics world ---------------------------------------------------------
    /// Its Box2D fixture while simulated, else null.
    b2Fixture* fixture() const { return fixture_; }
    /// World z of the collider's centre: the depth ray queries report for it.
    float depth() const;

  protected:
    /// Creates this collider's fixture on `body`; `offset` places the collider's centre in the
    /// body's frame, `scale` is the object's world scale in x and y.
    virtual b2Fixture* CreateFixture(b2Body& body, const b2Transform& offset, Vector2 scale) = 0;
    /// A cheap fingerprint of the shape settings, to rebuild the fixture when code changes them.
    virtual float ShapeKey() const = 0;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Rigidbody;
    /// The nearest enabled Rigidbody on the object or its parents.
    Rigidbody* FindRigidbody() const;
    void Build();
    void Teardown();
    /// Before a step: rebuilds on changed settings, moves an own body to its transform.
    void Sync();

    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;  ///< creation order, for a deterministic callback order
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  ///< static body, or trigger carrier, when not on a Rigidbody's
    Rigidbody* attached_ = nullptr;
    /// What the fixture was built from.
    Vector3 builtCenter_, builtScale_, builtLocalPos_;
    float builtLocalRot_[4] = {0, 0, 0, 1};
    float builtKey_ = 0;
    bool builtTrigger_ = false;
    Vector3 syncedPosition_;
    float syncedRotation_[4] = {0, 0, 0, 1};
    float syncedAngle_ = 0;       ///< plane::Angle of syncedRotation_, for an own body
    uint32_t syncedVersion_ = 0;  ///< the transform's version() when last built or synced
    uint32_t worldSlot_ = 0;      ///< index in the world's collider list
    uint32_t bodySlot_ = 0;       ///< index in its Rigidbody's list of attached colliders
};

/// A box collider, scaled with its object.
class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};  ///< size in the object's local space (z unused)

    /// The world box of its eight corners. Kept from the last call while its transform (and
    /// every parent's) and its size and center are unchanged, so asking again is a few compares.
    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;

  protected:
    b2Fixture* CreateFixture(b2Body& body, const b2Transform& offset, Vector2 scale) override;
    float ShapeKey() const override { return size.x * 7.0f + size.y * 13.0f + size.z; }

  private:
    /// The last box bounds() made, and what it was made from.
    mutable Bounds box_;
    mutable Vector3 boxSize_, boxCenter_;
    mutable uint32_t boxVersion_ = 0;
    mutable bool haveBox_ = false;
};

/// A circle collider, scaled with its object (by the larger of x and y).
class CircleCollider : public Collider {
  public:
    float radius = 0.5f;  ///< radius in the object's local space

    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;

  protected:
    b2Fixture* CreateFixture(b2Body& body, const b2Transform& offset, Vector2 scale) override;
    float ShapeKey() const override { return radius; }
};

}  // namespace hop
