#pragma once
// ViewAnchor: keeps a HUD object (a child of what carries the camera) at the distances from the
// edges of the main camera's view it was placed at in the scene, for a view `referenceAspect`
// wide at the camera's orthographic size. Left of the centre it keeps its distance from the left
// edge, right of it from the right edge, at the centre it stays; above the centre, with
// `anchorTop`, it keeps its distance from the top edge. It is placed before the first frame and
// again in LateUpdate (before drawing) whenever the view's size changes: a resized window, a
// screen turned, the banner strip coming or going.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/vector.h"

namespace hop {

class ViewAnchor : public Behaviour {
  public:
    // The view the scene was laid out for (width / height): the 9:16 reference screen.
    float referenceAspect = 0.5622817f;
    bool anchorTop = true;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

    // Where an object placed at `authored` for a view of half extents `reference` goes in a view
    // of half extents `view`.
    static Vector3 Place(Vector3 authored, Vector2 reference, Vector2 view, bool anchorTop);

  private:
    void Apply();
    Vector3 authored_;
    Vector2 placedFor_{-1, -1};
};

}  // namespace hop
