#pragma once
// PhysicsWorld: the engine system that owns the Box2D world of one Engine, keeps it in step with
// the scene and delivers its contact callbacks. The model and the order of a step are described
// in physics.h.
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/engine_system.h"

class b2World;

namespace hop {

class Collider;
class Rigidbody;
class ContactTracker;

class PhysicsWorld : public EngineSystem {
  public:
    // Bound on fixed steps in one frame; the rest of a longer frame is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the running engine, or null without one.
    static PhysicsWorld* Current();

    void OnPhysics(float dt) override;
    void OnSceneUnloading(Scene& scene) override;

    // One fixed step of `dt` seconds with its push, write-back and callbacks.
    void Step(float dt);
    int stepsLastFrame() const { return stepsLastFrame_; }
    // Pushes settings and transforms changed by code into the bodies (each step does it first;
    // ray queries do it too, so that they see objects where they are now).
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    b2World& world() const { return *world_; }
    ContactTracker& contacts() const { return *contacts_; }

    // --- registration, by Rigidbody and Collider --------------------------------------------
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Collider* c);
    void Remove(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& rigidbodies() const { return bodies_; }

  private:
    void PullTransforms();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    float accumulator_ = 0;
    int stepsLastFrame_ = 0;
};

}  // namespace hop
