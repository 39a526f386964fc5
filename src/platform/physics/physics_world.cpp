#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/plane.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"

namespace hop {

HOP_REGISTER_SYSTEM(PhysicsWorld)

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactTracker>(*world_)) {
    bodies_.reserve(256);
    colliders_.reserve(512);
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes go before the systems, so nothing should be registered; if something is, cut it
    // loose rather than leave it pointing into a dead world.
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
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
    for (Rigidbody* rb : bodies_) {
        const Vector3 d = rb->stepFrom_ - rb->stepTo_;
        rb->drawOffset_ = {d.x * behind, d.y * behind, 0};
    }
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // A pose set by code (a teleport, a scrolling parent) is where this step starts from.
    for (Rigidbody* rb : bodies_) rb->stepFrom_ = rb->position();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    PullTransforms();
    for (Rigidbody* rb : bodies_) rb->stepTo_ = rb->position();
    contacts_->AfterStep();
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        rb->ApplySettings();
        rb->PushPose(false);
        rb->PinFrozenAxes();
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync();
}

void PhysicsWorld::PullTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->PullPose();
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) { contacts_->Forget(scene); }

Vector3 PhysicsWorld::gravity() const { return plane::ToVector3(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    world_->SetGravity(plane::ToB2(g));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

void PhysicsWorld::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

}  // namespace hop
