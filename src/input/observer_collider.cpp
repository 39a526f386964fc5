#include "hop/input/observer_collider.h"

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
    v("ColliderSize", ColliderSize);
    v("ColliderPos", ColliderPos);
}

Transform* ObserverCollider::Trans() const { return trans ? trans.get() : transform(); }

void ObserverCollider::UpdateInit() { trans = transform(); }

void ObserverCollider::Awake() {
    ren = GetComponent<Renderer>();
    trans = transform();
}

void ObserverCollider::Start() {
    // Registration happens once, at the first frame the collider is enabled and active.
    if (!enabled()) return;
    if (DragObserver* observer = DragObserver::Instance()) {
        observer->AddClient(this);
        registeredWith = observer;
    }
}

void ObserverCollider::OnDestroy() {
    if (DragObserver* observer = registeredWith.get()) observer->RemoveClient(this);
    registeredWith.reset();
}

// Editor set-up: only a sprite animation's quad is measured; other objects keep their box as
// set by hand.
void ObserverCollider::Reset() {
    animation2D = GetComponent<Animation2D>();
    ren = GetComponent<Renderer>();
    trans = transform();
    if (animation2D) UpdateCollider();
}

void ObserverCollider::UpdateCollider() {
    const Renderer* r = ren.get();
    if (!r) return;
    const Bounds b = r->bounds();
    ColliderPos = Trans()->InverseTransformPoint(b.center);
    ColliderSize = b.size();
}

Bounds ObserverCollider::RecalculateBounds() {
    const Transform* t = Trans();
    bounds = BoundsAt(t->position(), t->localScale());
    return bounds;
}

bool ObserverCollider::HitTest(const RaycastHit& /*hit*/) const { return isActiveAndEnabled(); }

bool ObserverCollider::HitTest(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = RecalculateBounds();
    const Vector3 mn = b.min(), mx = b.max();
    rcBounds = Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
    return mn.x <= position.x && position.x < mx.x && mn.y <= position.y && position.y < mx.y;
}

}  // namespace hop
