#include "hop/platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/physics/contact_tracker.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/plane.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop {

HOP_REGISTER_COMPONENT(BoxCollider)
HOP_REGISTER_COMPONENT(CircleCollider)

namespace {
constexpr float kFriction = 0.4f;
constexpr float kMinExtent = 0.01f;  // Box2D needs shapes with some area

b2FixtureDef FixtureDef(const b2Shape& shape, bool trigger) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = trigger;
    fd.density = trigger ? 0.0f : 1.0f;  // triggers add no mass
    fd.friction = kFriction;
    return fd;
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return fixture_ ? attached_ : FindRigidbody(); }

Rigidbody* Collider::FindRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body_) return rb;
    return nullptr;
}

float Collider::depth() const { return transform()->TransformPoint(center).z; }

void Collider::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("isTrigger", isTrigger);
    v("center", center);
}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Current();
    if (!world_) return;
    static uint64_t nextSerial = 0;
    if (serial_ == 0) serial_ = ++nextSerial;
    world_->Add(this);
    Build();
}

void Collider::OnDisable() {
    PhysicsWorld* w = world_;
    if (!w) return;
    // Exits go out while this collider and its object still exist.
    w->contacts().Leave(*this);
    Teardown();
    if (world_) w->Remove(this);
    world_ = nullptr;
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::Teardown() {
    if (!fixture_) return;
    if (ownBody_) {
        world_->world().DestroyBody(ownBody_);
    } else {
        fixture_->GetBody()->DestroyFixture(fixture_);
        if (attached_) attached_->ApplyMass();
    }
    fixture_ = nullptr;
    ownBody_ = nullptr;
    if (attached_) attached_->Detach(this);
    attached_ = nullptr;
}

void Collider::Build() {
    Teardown();
    if (!world_ || !isActiveAndEnabled()) return;
    Transform* t = transform();
    Rigidbody* rb = FindRigidbody();
    const Vector3 scale = t->lossyScale();
    const Vector2 s{std::fabs(scale.x), std::fabs(scale.y)};
    const b2Vec2 centre{center.x * s.x, center.y * s.y};
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();

    b2Body* body = nullptr;
    b2Transform offset;
    // Static colliders get a body of their own. So do triggers that do not ride a dynamic body:
    // a sensor-only dynamic body without gravity, which Box2D pairs with static and kinematic
    // bodies (it never pairs two non-dynamic bodies). Sensor contacts do not wake it; it is woken
    // whenever its transform moves.
    if (!rb || (isTrigger && rb->isKinematic)) {
        b2BodyDef def;
        def.position = plane::ToB2(pos);
        def.angle = plane::Angle(rot);
        syncedAngle_ = def.angle;
        if (isTrigger) {
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.fixedRotation = true;
        }
        ownBody_ = world_->world().CreateBody(&def);
        body = ownBody_;
        offset.Set(centre, 0);
    } else {
        body = rb->body_;
        // The collider's pose relative to its Rigidbody's object, from the transforms (the body
        // may not have caught up with code that moved them this frame).
        Transform* rt = rb->transform();
        b2Transform bodyXf(plane::ToB2(rt->position()), b2Rot(plane::Angle(rt->rotation())));
        b2Transform mine(plane::ToB2(pos), b2Rot(plane::Angle(rot)));
        b2Transform rel = b2MulT(bodyXf, mine);
        offset.Set(b2Mul(rel, centre), rel.q.GetAngle());
    }
    attached_ = rb;
    if (rb) rb->Attach(this);
    fixture_ = CreateFixture(*body, offset, s);
    fixture_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    if (rb) rb->ApplyMass();

    builtCenter_ = center;
    builtScale_ = scale;
    builtKey_ = ShapeKey();
    builtTrigger_ = isTrigger;
    builtLocalPos_ = t->localPosition();
    plane::Store(t->localRotation(), builtLocalRot_);
    syncedPosition_ = pos;
    plane::Store(rot, syncedRotation_);
    syncedVersion_ = t->version();
}

void Collider::Sync() {
    if (!fixture_) return;
    Transform* t = transform();
    // The shape settings are plain fields: compared every step. What comes from the transform is
    // compared only when it may have changed.
    if (isTrigger != builtTrigger_ || !plane::Same(center, builtCenter_) ||
        ShapeKey() != builtKey_ ||
        (attached_ && isTrigger && (ownBody_ != nullptr) != attached_->isKinematic)) {
        Build();
        return;
    }
    if (t->version() == syncedVersion_) return;
    const bool onOtherObject = attached_ && attached_->transform() != t;
    if (!plane::Same(t->lossyScale(), builtScale_) ||
        (onOtherObject && (!plane::Same(t->localPosition(), builtLocalPos_) ||
                           !plane::Same(t->localRotation(), builtLocalRot_)))) {
        Build();
        return;
    }
    syncedVersion_ = t->version();
    if (!ownBody_) return;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    const bool turned = !plane::Same(q, syncedRotation_);
    if (!turned && plane::Same(p, syncedPosition_)) return;
    syncedPosition_ = p;
    // Moved but not turned (a scrolling parent): the angle is the one worked out before.
    if (turned) {
        plane::Store(q, syncedRotation_);
        syncedAngle_ = plane::Angle(q);
    }
    ownBody_->SetTransform(plane::ToB2(p), syncedAngle_);
    // A trigger carrier sleeps while it stays put, but must be awake to find static colliders.
    ownBody_->SetAwake(true);
    // Bodies resting against a moved static collider must notice it.
    for (b2ContactEdge* e = ownBody_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// --- BoxCollider -------------------------------------------------------------------------------

Bounds BoxCollider::bounds() const {
    Transform* t = transform();
    // The transform's version changes with every change of its world pose (its own or a
    // parent's) once its world values have been read, as the corners below read them.
    if (haveBox_ && t->version() == boxVersion_ && plane::Same(size, boxSize_) &&
        plane::Same(center, boxCenter_))
        return box_;
    const Vector3 h = size * 0.5f;
    Bounds b(t->TransformPoint(center), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                       center.z + ((i & 4) ? h.z : -h.z)};
        b.Encapsulate(t->TransformPoint(corner));
    }
    box_ = b;
    boxSize_ = size;
    boxCenter_ = center;
    boxVersion_ = t->version();
    haveBox_ = true;
    return b;
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("size", size);
}

b2Fixture* BoxCollider::CreateFixture(b2Body& body, const b2Transform& offset, Vector2 scale) {
    b2PolygonShape shape;
    shape.SetAsBox(std::max(std::fabs(size.x) * 0.5f * scale.x, kMinExtent),
                   std::max(std::fabs(size.y) * 0.5f * scale.y, kMinExtent), offset.p,
                   offset.q.GetAngle());
    b2FixtureDef fd = FixtureDef(shape, isTrigger);
    return body.CreateFixture(&fd);
}

// --- CircleCollider ----------------------------------------------------------------------------

Bounds CircleCollider::bounds() const {
    Transform* t = transform();
    const Vector3 s = t->lossyScale();
    const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    return Bounds(t->TransformPoint(center), Vector3{2 * r, 2 * r, 2 * r});
}

void CircleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius);
}

b2Fixture* CircleCollider::CreateFixture(b2Body& body, const b2Transform& offset, Vector2 scale) {
    b2CircleShape shape;
    shape.m_p = offset.p;
    shape.m_radius = std::max(std::fabs(radius) * std::max(scale.x, scale.y), kMinExtent);
    b2FixtureDef fd = FixtureDef(shape, isTrigger);
    return body.CreateFixture(&fd);
}

}  // namespace hop
