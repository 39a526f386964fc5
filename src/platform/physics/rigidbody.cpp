/*
 * Gives an enabled component a Box2D body and keeps that body and the object's transform in
 * agreement around each physics step. PushPose and ApplySettings carry changes made by code into
 * the body, PullPose carries the stepped pose back, and the synced and applied fields remember the
 * last exchange so that unchanged values cost only a comparison. MarkStepStart reads what PushPose
 * and PinFrozenAxes leave behind, so it has to follow them. Each stepped pair of positions then
 * feeds the drawing shift. Collider rebuilds borrow the world's single scratch list, so a rebuild
 * must not start another one that fills it.
 */
#include "hop/platform/physics/rigidbody.h"

#include <algorithm>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/math/mathf.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/plane.h"

namespace hop {

HOP_REGISTER_COMPONENT(Rigidbody)

Vector3 Rigidbody::velocity() const {
    // With a body, Box2D holds the true velocity and velocity_ may be out of date; Reflect and
    // OnDisable refresh it.
    return body_ ? plane::ToVector3(body_->GetLinearVelocity()) : velocity_;
}

// The value is stored even without a body, and OnEnable then starts the new body with it.
void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = {v.x, v.y, 0};
    if (!body_) return;
    body_->SetLinearVelocity(plane::ToB2(v));
    // Box2D wakes a body by itself only for a non-zero velocity, so this covers setting zero too.
    body_->SetAwake(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? Vector3{0, 0, body_->GetAngularVelocity()} : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = {0, 0, w.z};
    if (!body_) return;
    body_->SetAngularVelocity(w.z);
    body_->SetAwake(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (!body_) return;
    body_->SetFixedRotation(HasConstraints(c, RigidbodyConstraints::FreezeRotationZ));
    // A frozen axis is held where the body is now. Without a body only the flags are kept, and
    // PushPose sets the pins on enabling.
    b2Vec2 p = body_->GetPosition();
    pinnedX_ = p.x;
    pinnedY_ = p.y;
    PinFrozenAxes();
}

// Without a dynamic body the force is dropped, not kept for later.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2Vec2 f = plane::ToB2(force);
    switch (mode) {
        case ForceMode::Force:
            body_->ApplyForceToCenter(f, true);
            break;
        case ForceMode::Acceleration:
            // Box2D divides by the mass again: mass 2 and acceleration 3 give force 6, and 6 / 2
            // is 3.
            body_->ApplyForceToCenter(body_->GetMass() * f, true);
            break;
        case ForceMode::Impulse:
            body_->ApplyLinearImpulseToCenter(f, true);
            break;
        case ForceMode::VelocityChange:
            body_->SetLinearVelocity(body_->GetLinearVelocity() + f);
            body_->SetAwake(true);
            break;
    }
}

Vector3 Rigidbody::position() const {
    Vector3 p = transform()->position();
    return body_ ? plane::ToVector3(body_->GetPosition(), p.z) : p;
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    // The live velocities are copied first, so the visitor sees the body's current motion rather
    // than the values last set.
    if (body_) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("gravityScale", gravityScale);
    v("isKinematic", isKinematic);
    v("constraints", constraints_);
    v("velocity", velocity_);
    v("angularVelocity", angularVelocity_);
}

void Rigidbody::OnEnable() {
    world_ = PhysicsWorld::Current();
    if (!world_) return;
    Transform* t = transform();
    b2BodyDef def;
    def.type = isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = plane::ToB2(t->position());
    def.angle = plane::Angle(t->rotation());
    def.linearVelocity = plane::ToB2(velocity_);
    def.angularVelocity = angularVelocity_.z;
    def.fixedRotation = HasConstraints(constraints_, RigidbodyConstraints::FreezeRotationZ);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world().CreateBody(&def);
    stepTo_ = stepFrom_;  // no shift is drawn until it steps
    appliedMass_ = appliedDrag_ = appliedAngularDrag_ = appliedGravity_ = -1;
    // The body was created with this type, so ApplySettings must not take it for a change.
    appliedKinematic_ = isKinematic ? 1 : 0;
    world_->Add(this);
    // Forced, because the synced values may be left from an earlier enabling and match the
    // transform although this body is new.
    PushPose(true);
    ApplySettings();
    ReattachColliders();
    // ApplySettings set the mass before any fixtures were attached. The colliders added since
    // change what Box2D computes, so it is set again.
    ApplyMass();
}

// Runs again through OnDestroy; the null world_ makes the second call do nothing.
void Rigidbody::OnDisable() {
    if (!world_) return;
    PhysicsWorld* w = world_;
    b2Body* dying = body_;
    if (dying) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        // Colliders leave this body first, then move to a static body or another Rigidbody.
        std::vector<Collider*>& moved = w->scratch_;
        // A copy is walked because a Detach during the loop would reorder and shrink colliders_.
        moved.assign(colliders_.begin(), colliders_.end());
        for (Collider* c : moved) c->Teardown();
        // Box2D ends the body's contacts inside DestroyBody, so body_ is null before any callback
        // can ask for it.
        body_ = nullptr;
        w->world().DestroyBody(dying);
        w->Remove(this);
        world_ = nullptr;
        // Not those on their way out with their object (a scene unload, a destroy).
        moved.erase(std::remove_if(moved.begin(), moved.end(),
                                   [](Collider* c) {
                                       return c->destroyPending() ||
                                              c->gameObject()->destroyPending();
                                   }),
                    moved.end());
        // Rebuilding waits until body_ and world_ are null, so no collider can be put back on the
        // destroyed body.
        PhysicsWorld::BuildInOrder(moved);
        moved.clear();
        return;
    }
    w->Remove(this);
    world_ = nullptr;
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::Attach(Collider* c) {
    c->bodySlot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(c);
}

// Fills the gap with the last entry, so the order is not kept: taking A from [A, B, C] leaves [C,
// B] with C's slot now 0. A collider whose slot does not name it here is ignored.
void Rigidbody::Detach(Collider* c) {
    const uint32_t i = c->bodySlot_;
    if (i >= colliders_.size() || colliders_[i] != c) return;
    colliders_[i] = colliders_.back();
    colliders_[i]->bodySlot_ = i;
    colliders_.pop_back();
}

namespace {
// The registered colliders of `t`'s active subtree.
void CollectColliders(Transform* t, const PhysicsWorld& w, std::vector<Collider*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (const auto& c : t->gameObject()->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && w.Has(col)) out.push_back(col);
    for (int i = 0; i < t->childCount(); ++i) CollectColliders(t->GetChild(i), w, out);
}
}  // namespace

void Rigidbody::ReattachColliders() {
    // Colliders of this object and its children that were built before it was enabled: only
    // those can have this body as their nearest one.
    std::vector<Collider*>& list = world_->scratch_;
    list.clear();
    CollectColliders(transform(), *world_, list);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](Collider* c) {
                                  // Skips colliders already on this body and those that belong to
                                  // another Rigidbody, such as a child with its own.
                                  return c->attached_ == this || c->FindRigidbody() != this;
                              }),
               list.end());
    PhysicsWorld::BuildInOrder(list);
    list.clear();
}

// Box2D derives mass, centre and inertia from the fixtures; this keeps the centre and scales the
// rest to `mass`, which is floored at 1e-4. It must run again whenever Box2D recomputes them.
void Rigidbody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    const float m = std::max(mass, 1e-4f);
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D's rotational inertia is about the body origin; scale its part about the centre.
    const float c2 = b2Dot(md.center, md.center);
    if (md.mass > 0) {
        // With mass 2, inertia 10 and c2 1, the part about the centre is 8; for m = 6 the result
        // is 8 * 3 + 6 * 1 = 30.
        float centred = md.I - md.mass * c2;
        md.I = centred * (m / md.mass) + m * c2;
    } else {
        md.I = 0;
    }
    md.mass = m;
    body_->SetMassData(&md);
    // Keeps the raw setting, not the floored m, so a mass of 0 is not applied again before each
    // step.
    appliedMass_ = mass;
}

void Rigidbody::ApplySettings() {
    if (!body_) return;
    const int kinematic = isKinematic ? 1 : 0;
    if (kinematic != appliedKinematic_) {
        appliedKinematic_ = kinematic;
        body_->SetType(isKinematic ? b2_kinematicBody : b2_dynamicBody);
        // Trigger colliders of a kinematic body ride on a carrier body of their own.
        std::vector<Collider*>& triggers = world_->scratch_;
        triggers.clear();
        for (Collider* c : colliders_)
            if (c->isTrigger) triggers.push_back(c);
        PhysicsWorld::BuildInOrder(triggers);
        triggers.clear();
        // SetType makes Box2D recompute the mass from the fixtures, so it is restored even when
        // `mass` is unchanged. For a body turned kinematic this returns at once.
        ApplyMass();
    }
    if (mass != appliedMass_) ApplyMass();
    const float g = useGravity ? gravityScale : 0.0f;
    if (g != appliedGravity_) {
        appliedGravity_ = g;
        body_->SetGravityScale(g);
        // A sleeping body is not moved by gravity, so it would miss the change.
        body_->SetAwake(true);
    }
    if (drag != appliedDrag_) {
        appliedDrag_ = drag;
        body_->SetLinearDamping(std::max(drag, 0.0f));
    }
    if (angularDrag != appliedAngularDrag_) {
        appliedAngularDrag_ = angularDrag;
        body_->SetAngularDamping(std::max(angularDrag, 0.0f));
    }
}

void Rigidbody::PushPose(bool force) {
    Transform* t = transform();
    if (!force && t->version() == syncedVersion_) return;
    syncedVersion_ = t->version();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // The version can change while the pose stays the same; stopping here lets a sleeping body
    // sleep on.
    if (!force && plane::Same(p, syncedPosition_) && plane::Same(q, syncedRotation_)) return;
    syncedPosition_ = p;
    plane::Store(q, syncedRotation_);
    // A rotation pushed before (a body carried by a scrolling parent) has its angle already.
    if (!plane::Same(q, pushedRotation_)) {
        plane::Store(q, pushedRotation_);
        pushedAngle_ = plane::Angle(q);
    }
    // PullPose may have moved syncedAngle_ on, but pushedAngle_ still belongs to pushedRotation_,
    // which equals `q` here.
    syncedAngle_ = pushedAngle_;
    body_->SetTransform(plane::ToB2(p), syncedAngle_);
    movedSincePull_ = true;
    body_->SetAwake(true);
    // The pins follow a push, so code can still place a frozen body, which is then held at the new
    // spot.
    bodyX_ = pinnedX_ = p.x;
    bodyY_ = pinnedY_ = p.y;
}

void Rigidbody::PinFrozenAxes() {
    if (!body_ || constraints_ == RigidbodyConstraints::None) return;
    const bool fx = HasConstraints(constraints_, RigidbodyConstraints::FreezePositionX);
    const bool fy = HasConstraints(constraints_, RigidbodyConstraints::FreezePositionY);
    const bool fr = HasConstraints(constraints_, RigidbodyConstraints::FreezeRotationZ);
    b2Vec2 v = body_->GetLinearVelocity();
    if (fx) v.x = 0;
    if (fy) v.y = 0;
    body_->SetLinearVelocity(v);
    if (fr) body_->SetAngularVelocity(0);
    b2Vec2 p = body_->GetPosition();
    // Only a drifted body is put back: with x frozen at 3, a body at (3.2, 5) returns to (3, 5),
    // its free y kept.
    if ((fx && p.x != pinnedX_) || (fy && p.y != pinnedY_)) {
        body_->SetTransform({fx ? pinnedX_ : p.x, fy ? pinnedY_ : p.y}, body_->GetAngle());
        movedSincePull_ = true;
    }
}

void Rigidbody::MarkStepStart() {
    // Unmoved since the last step wrote it back, the body starts where that step ended.
    if (!movedSincePull_) {
        stepFrom_ = stepTo_;
        return;
    }
    // Where the transform stands: syncedPosition_ holds its position for the version PushPose
    // has just seen (its z is the body's z).
    const b2Vec2 p = body_->GetPosition();
    stepFrom_ = {p.x, p.y, syncedPosition_.z};
}

bool Rigidbody::PullPose() {
    if (!body_ || body_->GetType() == b2_staticBody) return false;
    PinFrozenAxes();
    // Cleared after PinFrozenAxes, which may set it; the position read next already includes that
    // correction.
    movedSincePull_ = false;
    const b2Vec2 p = body_->GetPosition();
    const float angle = body_->GetAngle();
    // The body is exactly where it was last pushed or written back, so the transform is not
    // touched and its version does not change.
    if (p.x == bodyX_ && p.y == bodyY_ && angle == syncedAngle_) {
        stepTo_ = {p.x, p.y, syncedPosition_.z};
        return stepFrom_.x != p.x || stepFrom_.y != p.y;
    }
    Transform* t = transform();
    t->SetPosition({p.x, p.y, syncedPosition_.z});
    // Only the difference is turned about z, which keeps any tilt about x and y: from 0.5 to 0.6
    // radians adds about 5.7 degrees.
    if (angle != syncedAngle_)
        t->SetRotation(
            Quaternion::AngleAxis((angle - syncedAngle_) * Mathf::Rad2Deg, Vector3::forward()) *
            t->rotation());
    // Keep what the transform reads back, so that only later changes by code count as moves.
    syncedPosition_ = t->position();
    plane::Store(t->rotation(), syncedRotation_);
    syncedVersion_ = t->version();
    syncedAngle_ = angle;
    bodyX_ = pinnedX_ = p.x;
    bodyY_ = pinnedY_ = p.y;
    stepTo_ = {p.x, p.y, syncedPosition_.z};
    return stepFrom_.x != p.x || stepFrom_.y != p.y;
}

}  // namespace hop

namespace hop {

// Going from x = 1 to x = 3 with drawBehind at 0.25 gives (1 - 3) * 0.25 = -0.5, so the body is
// drawn at 2.5.
Vector3 Rigidbody::drawOffset() const {
    if (!world_) return Vector3::zero();
    const float behind = world_->drawBehind();
    const Vector3 d = stepFrom_ - stepTo_;
    return {d.x * behind, d.y * behind, 0};
}

Matrix4x4 Rigidbody::DrawMatrix(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (const Rigidbody* rb = p->gameObject()->GetComponent<Rigidbody>()) {
            const Vector3 offset = rb->drawOffset();
            // The nearest Rigidbody decides even when its shift is zero; those further up are not
            // asked.
            if (offset == Vector3::zero()) break;
            // Multiplied from the left, the shift acts in world space, unaffected by the object's
            // rotation or scale.
            return Matrix4x4::Translate(offset) * t.localToWorldMatrix();
        }
    return t.localToWorldMatrix();
}

}  // namespace hop
