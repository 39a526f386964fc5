#include "hop/platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/time.h"
#include "hop/platform/core/transform.h"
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

namespace {
// The world of the engine last asked for: bodies and colliders ask for it as they are enabled,
// and finding a system takes a cast per system. Only a world found is kept, and a world leaving
// forgets itself, so an engine made where an old one stood finds its own.
Engine* gWorldEngine = nullptr;
PhysicsWorld* gWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactTracker>(*world_)) {
    bodies_.Reserve(256);
    colliders_.Reserve(512);
    scratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    if (gWorld == this) {
        gWorld = nullptr;
        gWorldEngine = nullptr;
    }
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
    if (!e) return nullptr;
    if (e == gWorldEngine) return gWorld;
    PhysicsWorld* w = e->GetSystem<PhysicsWorld>();
    if (w) {
        gWorldEngine = e;
        gWorld = w;
    }
    return w;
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
    // Drawing shows each body the part of a step past its last pose that the clock has run;
    // each body works its shift out when asked (Rigidbody::drawOffset), so no pass over the
    // bodies runs here.
    drawBehind_ = 1.0f - std::fmin(accumulator_ / step, 1.0f);
    anyDrawOffset_ = steppedMoves_ && drawBehind_ != 0;
}

void PhysicsWorld::Step(float dt) {
    // A pose set by code (a teleport, a scrolling parent) is where this step starts from.
    PushTransforms(true);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    steppedMoves_ = PullTransforms();
    contacts_->AfterStep();
}

void PhysicsWorld::SyncTransforms() { PushTransforms(false); }

namespace {
// The passes below walk lists of objects that are far apart in memory: each asks for the
// objects a few entries ahead (the entry itself further ahead, then what it points to).
constexpr std::size_t kAhead = 8;
}  // namespace

void PhysicsWorld::PrefetchBodiesAhead(std::size_t i) const {
    const std::size_t bodyCount = bodies_.size();
    if (i + 2 * kAhead < bodyCount) __builtin_prefetch(bodies_[i + 2 * kAhead]);
    if (i + kAhead < bodyCount)
        if (const Rigidbody* next = bodies_[i + kAhead]) {
            next->transform()->PrefetchLocalState();
            __builtin_prefetch(next->body_);
        }
}

void PhysicsWorld::PushTransforms(bool stepping) {
    bodies_.Compact();
    colliders_.Compact();
    // One pass over the bodies, then one over the colliders, each in registration order: the
    // order Box2D sees moves in decides the order it finds contacts in, so it stays fixed.
    const std::size_t bodyCount = bodies_.size();
    for (std::size_t i = 0; i < bodyCount; ++i) {
        PrefetchBodiesAhead(i);
        Rigidbody* rb = bodies_[i];
        if (!rb || !rb->body_) continue;
        rb->ApplySettings();
        rb->PushPose(false);
        rb->PinFrozenAxes();
        if (stepping) rb->MarkStepStart();
    }
    const std::size_t colliderCount = colliders_.size();
    for (std::size_t i = 0; i < colliderCount; ++i) {
        if (i + 2 * kAhead < colliderCount) __builtin_prefetch(colliders_[i + 2 * kAhead]);
        if (i + kAhead < colliderCount)
            if (const Collider* next = colliders_[i + kAhead])
                next->transform()->PrefetchLocalState();
        if (Collider* c = colliders_[i]) c->Sync();
    }
}

bool PhysicsWorld::PullTransforms() {
    bool moved = false;
    const std::size_t bodyCount = bodies_.size();
    for (std::size_t i = 0; i < bodyCount; ++i) {
        PrefetchBodiesAhead(i);
        if (Rigidbody* rb = bodies_[i]) moved = rb->PullPose() || moved;
    }
    return moved;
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
