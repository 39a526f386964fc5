/*
 * Records the authored local position in Awake and computes each placement from that record, not
 * from the current position, so repeated resizes do not add up.
 */
#include "game/props/view_anchor.h"

#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/camera.h"

namespace hop {

HOP_REGISTER_COMPONENT(ViewAnchor)

Vector3 ViewAnchor::Place(Vector3 a, Vector2 reference, Vector2 view, bool anchorTop) {
    Vector3 p = a;
    // With a reference half width of 4 and a view half width of 5, x = -3 becomes -5 + (4 - 3) =
    // -4, still 1 from the left edge.
    if (a.x < 0) p.x = -view.x + (reference.x + a.x);
    if (a.x > 0) p.x = view.x - (reference.x - a.x);
    if (anchorTop && a.y > 0) p.y = view.y - (reference.y - a.y);
    return p;
}

void ViewAnchor::Awake() { authored_ = transform()->localPosition(); }

void ViewAnchor::Start() { Apply(); }

void ViewAnchor::LateUpdate() { Apply(); }

void ViewAnchor::Apply() {
    const Camera* cam = Camera::main();
    if (!cam || !cam->orthographic) return;
    const Vector2 view = cam->HalfExtentsAt(0);
    // The initial (-1, -1) matches no real view, so the first call that gets this far places the
    // object.
    if (view == placedFor_) return;
    placedFor_ = view;
    const Vector2 reference{cam->orthographicSize * referenceAspect, cam->orthographicSize};
    transform()->SetLocalPosition(Place(authored_, reference, view, anchorTop));
}

void ViewAnchor::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("referenceAspect", referenceAspect);
    v("anchorTop", anchorTop);
}

}  // namespace hop
