#pragma once
/// \class hop::PhysicsWorld
/// PhysicsWorld: the engine system that owns the Box2D world of one Engine, keeps it in step with
/// the scene and delivers its contact callbacks. The model and the order of a step are described
/// in physics.h.
#include <memory>
#include <vector>

#include "hop/platform/core/slot_list.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/runtime/engine_system.h"

class b2World;

namespace hop {

class Collider;
class Rigidbody;
class ContactTracker;

class PhysicsWorld : public EngineSystem {
  public:
    /// Bound on fixed steps in one frame; the rest of a longer frame is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The world of the running engine, or null without one.
    static PhysicsWorld* Current();

    int order() const override { return kOrderPhysics; }
    void OnPhysics(float dt) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    /// One fixed step of `dt` seconds with its push, write-back and callbacks.
    void Step(float dt);
    /// Fixed steps the last frame ran.
    int stepsLastFrame() const { return stepsLastFrame_; }
    /// Whether any body is drawn off its transform this frame (see Rigidbody::drawOffset): when
    /// none is, drawing uses each transform's matrix without looking for bodies.
    bool anyDrawOffset() const { return anyDrawOffset_; }
    /// The share of a step the frame clock has run past the last step's poses, as drawing counts
    /// it: each body is drawn that share of its last step back from its pose (see
    /// Rigidbody::drawOffset).
    float drawBehind() const { return drawBehind_; }
    /// Pushes settings and transforms changed by code into the bodies (each step does it first;
    /// ray queries do it too, so that they see objects where they are now).
    void SyncTransforms();

    /// The world's gravity.
    Vector3 gravity() const;
    /// Sets the world's gravity (z ignored).
    void SetGravity(Vector3 g);

    /// The Box2D world.
    b2World& world() const { return *world_; }
    /// The contact and trigger bookkeeping.
    ContactTracker& contacts() const { return *contacts_; }

    // --- registration, by Rigidbody and Collider (constant time; the lists keep the order of
    // registration, with holes closed before each step) --------------------------------------
    /// Registers or unregisters a body or collider (they do it themselves).
    ///@{
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Collider* c);
    void Remove(Collider* c);
    ///@}
    /// Whether `c` is registered.
    bool Has(const Collider* c) const { return colliders_.Contains(c); }
    /// Calls f(Rigidbody&) for every registered body, in registration order.
    template <class F>
    void ForEachRigidbody(F&& f) const {
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (Rigidbody* rb = bodies_[i]) f(*rb);
    }

  private:
    friend class Rigidbody;
    /// Pushes changes by code into the bodies; `stepping` also notes where each body's step
    /// starts.
    void PushTransforms(bool stepping);
    /// Writes stepped poses back; returns whether any body moved in the plane.
    bool PullTransforms();
    /// Fetches ahead what the body passes read a few bodies on from body `i`.
    void PrefetchBodiesAhead(std::size_t i) const;
    static uint32_t& SlotOf(Rigidbody& rb);
    static uint32_t& SlotOf(Collider& c);
    /// Builds `list` (registered colliders) in registration order, the order the world builds
    /// fixtures in.
    static void BuildInOrder(std::vector<Collider*>& list);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker> contacts_;
    SlotList<Rigidbody> bodies_{&SlotOf};
    SlotList<Collider> colliders_{&SlotOf};
    std::vector<Collider*> scratch_;  ///< colliders a body re-attaches
    float accumulator_ = 0;
    int stepsLastFrame_ = 0;
    float drawBehind_ = 0;
    bool steppedMoves_ = false;  ///< whether the latest step moved any body
    bool anyDrawOffset_ = false;
};

}  // namespace hop
