#include "hop/platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/time.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/contact_tracker.h"
#include "hop/platform/physics/plane.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/runtime/engine.h"

namespace hop {

HOP_REGISTER_SYSTEM(PhysicsWorld)

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactTracker>(*world_)) {
    bodies_.Reserve(256);
    colliders_.Reserve(512);
    scratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes go before the systems, so nothing should be registered; if something is, cut it
    // loose rather than leave it pointing into a dead world.
    for (Collider* c : colliders_.items()) {
        if (!c) continue;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody* rb : bodies_.items()) {
        if (!rb) continue;
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhysics(float dt) {
    const float step = Time::fixedDeltaTime();
    accumulator_ += dt;
    int n = 0;
    // A small tolerance so that frames of exactly k steps run k steps despite rounding.
    while (accumulator_ >= step * 0.999f && n < kMaxStepsPerFrame) {
        Step(step);
        accumulator_ -= step;
        ++n;
    }
    if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);  // over the bound
    if (accumulator_ < 0) accumulator_ = 0;
    stepsLastFrame_ = n;
    // Drawing shows each body the part of a step past its last pose that the clock has run.
    const float behind = 1.0f - std::fmin(accumulator_ / step, 1.0f);
    bool any = false;
    ForEachRigidbody([behind, &any](Rigidbody& rb) {
        const Vector3 d = rb.stepFrom_ - rb.stepTo_;
        rb.drawOffset_ = {d.x * behind, d.y * behind, 0};
        any = any || rb.drawOffset_ != Vector3::zero();
    });
    anyDrawOffset_ = any;
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // A pose set by code (a teleport, a scrolling parent) is where this step starts from.
    ForEachRigidbody([](Rigidbody& rb) { rb.stepFrom_ = rb.position(); });
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    PullTransforms();
    ForEachRigidbody([](Rigidbody& rb) { rb.stepTo_ = rb.position(); });
    contacts_->AfterStep();
}

void PhysicsWorld::SyncTransforms() {
    bodies_.Compact();
    colliders_.Compact();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        if (!rb) continue;
        rb->ApplySettings();
        rb->PushPose(false);
        rb->PinFrozenAxes();
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (Collider* c = colliders_[i]) c->Sync();
}

void PhysicsWorld::PullTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (Rigidbody* rb = bodies_[i]) rb->PullPose();
}

// A scene starts on whole steps, whatever time the one before left over: a run replays alike
// whichever frames came before it.
void PhysicsWorld::OnSceneLoaded(Scene&) { accumulator_ = 0; }

void PhysicsWorld::OnSceneUnloading(Scene& scene) { contacts_->Forget(scene); }

Vector3 PhysicsWorld::gravity() const { return plane::ToVector3(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    world_->SetGravity(plane::ToB2(g));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

uint32_t& PhysicsWorld::SlotOf(Rigidbody& rb) { return rb.worldSlot_; }
uint32_t& PhysicsWorld::SlotOf(Collider& c) { return c.worldSlot_; }

void PhysicsWorld::Add(Rigidbody* rb) {
    if (!bodies_.Contains(rb)) bodies_.Add(rb);
}

void PhysicsWorld::Remove(Rigidbody* rb) { bodies_.Remove(rb); }

void PhysicsWorld::Add(Collider* c) {
    if (!colliders_.Contains(c)) colliders_.Add(c);
}

void PhysicsWorld::Remove(Collider* c) { colliders_.Remove(c); }

void PhysicsWorld::BuildInOrder(std::vector<Collider*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Collider* a, const Collider* b) { return a->worldSlot_ < b->worldSlot_; });
    for (Collider* c : list) c->Build();
}

}  // namespace hop
