/*
 * Ties a touchable object to the tracker and keeps its box current. Start enters the collider with
 * the tracker and OnDestroy takes it out again. Every write of the box settings here ends in
 * BoxChanged, which tells the registry if one holds the collider. The position test rebuilds the
 * box from the transform instead of relying on the last one kept.
 */
#include "hop/input/observer_collider.h"

#include "hop/input/collider_registry.h"
#include "hop/input/drag_observer.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"

namespace hop {

HOP_REGISTER_COMPONENT(ObserverCollider)

void ObserverCollider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("animation2D", animation2D);
    v("IsDraggable", IsDraggable);
    v("IsDragging", IsDragging);
    v("ColliderSize", colliderSize_);
    v("ColliderPos", colliderPos_);
    // A visitor may have written the box settings (a loader, a reload).
    BoxChanged();
}

ObserverCollider::~ObserverCollider() {
    // The registry is held by plain pointer, so a collider still linked to one must leave it
    // before its memory goes.
    if (registry_) registry_->Remove(this);
}

void ObserverCollider::SetColliderSize(Vector3 size) {
    colliderSize_ = size;
    BoxChanged();
}

void ObserverCollider::SetColliderPos(Vector3 pos) {
    colliderPos_ = pos;
    BoxChanged();
}

void ObserverCollider::BoxChanged() {
    if (registry_) registry_->Moved(*this);
}

// Falls back to the component's own transform while the cached reference is empty, as it is before
// Awake.
Transform* ObserverCollider::Trans() const { return trans_ ? trans_.get() : transform(); }

void ObserverCollider::UpdateInit() { trans_ = transform(); }

void ObserverCollider::Awake() {
    ren_ = GetComponent<Renderer>();
    trans_ = transform();
}

void ObserverCollider::Start() {
    // Registration happens once, at the first frame the collider is enabled and active.
    if (!enabled()) return;
    if (DragObserver* observer = DragObserver::Instance()) {
        observer->AddClient(this);
        // Remembered so that OnDestroy leaves this same tracker, whatever Instance() returns by
        // then.
        registeredWith_ = observer;
    }
}

void ObserverCollider::OnDestroy() {
    if (DragObserver* observer = registeredWith_.get()) observer->RemoveClient(this);
    registeredWith_.reset();
}

// Editor set-up: only a sprite animation's quad is measured; other objects keep their box as
// set by hand.
void ObserverCollider::Reset() {
    animation2D = GetComponent<Animation2D>();
    ren_ = GetComponent<Renderer>();
    trans_ = transform();
    if (animation2D) UpdateCollider();
}

void ObserverCollider::UpdateCollider() {
    const Renderer* r = ren_.get();
    if (!r) return;
    const Bounds b = r->bounds();
    colliderPos_ = Trans()->InverseTransformPoint(b.center);
    colliderSize_ = b.size();
    BoxChanged();
}

Bounds ObserverCollider::RecalculateBounds() {
    const Transform* t = Trans();
    bounds_ = BoundsAt(t->position(), t->localScale());
    return bounds_;
}

bool ObserverCollider::HitTest(const RaycastHit& /*hit*/) const { return isActiveAndEnabled(); }

bool ObserverCollider::HitTest(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = RecalculateBounds();
    const Vector3 mn = b.min(), mx = b.max();
    rcBounds_ = Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
    // For an object at x 10 with scale 2, offset 1 and size 4, the centre is 12 and the width 8: x
    // = 8 hits, x = 16 misses. Boxes sharing an edge thus never both claim a point. z is ignored.
    return mn.x <= position.x && position.x < mx.x && mn.y <= position.y && position.y < mx.y;
}

}  // namespace hop
