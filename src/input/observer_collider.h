#pragma once
/// \class hop::ObserverCollider
/// ObserverCollider: makes a scene object touchable. It defines a rectangle in world x/y from a
/// stored offset and size (both scaled by the object's local scale), registers with the scene's
/// touch tracker (DragObserver) when it first starts, answers the tracker's hit tests and carries
/// the touch events the tracker raises for touches that began on it.
///
/// For every press assigned to this collider the tracker raises one TouchDown on the press frame
/// and one TouchUp when that finger is released or cancelled, wherever it is then. Click,
/// DoubleClick, LongClick, FocusOn and FocusOff exist for callers; the tracker never raises them.
///
/// The box settings are properties (ColliderSize(), SetColliderSize(), ColliderPos(),
/// SetColliderPos()) so that the registry hears of every change: while registered, the collider
/// tells it when its box settings change and, through a TransformWatch, when its transform moves.
#include <any>
#include <cstdint>

#include "hop/input/observer_touch.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/transform_watch.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Animation2D;
class ColliderRegistry;
class DragObserver;
class Renderer;

class ObserverCollider : public Behaviour {
  public:
    /// The touch events (the tracker raises TouchDown, TouchUp and the moves; see above).
    ///@{
    ObserverColliderTouchEvent TouchUp, TouchDown, Click, DoubleClick, LongClick, BeginMove, Moving,
        EndMove, FocusOn, FocusOff;
    ///@}

    /// The sprite animation on the same object, filled by the editor set-up (Reset); it only
    /// decides whether the set-up measures the collider.
    Ref<Animation2D> animation2D;
    bool IsDraggable = false;  ///< scene setting, not read here
    bool IsDragging = false;   ///< free for callers
    std::any UserData;         ///< free for callers

    /// Box size before scaling.
    ///@{
    Vector3 ColliderSize() const { return colliderSize_; }
    void SetColliderSize(Vector3 size);
    ///@}
    /// Offset of the box centre from the object, before scaling.
    ///@{
    Vector3 ColliderPos() const { return colliderPos_; }
    void SetColliderPos(Vector3 pos);
    ///@}

    /// Whether OnFocusOn was the latest of OnFocusOn / OnFocusOff (or SetHasFocus set it).
    bool HasFocus() const { return hasFocus_; }
    /// Sets the focus flag without raising an event.
    void SetHasFocus(bool value) { hasFocus_ = value; }
    /// Its object's transform.
    Transform* Trans() const;

    /// Raise operations: each calls the event's handlers, if any (the focus ones also set the
    /// focus flag).
    ///@{
    void OnTouchDown(ObserverTouch& t) { TouchDown.Raise(t); }
    void OnTouchUp(ObserverTouch& t) { TouchUp.Raise(t); }
    void OnClick(ObserverTouch& t) { Click.Raise(t); }
    void OnDoubleClick(ObserverTouch& t) { DoubleClick.Raise(t); }
    void OnLongClick(ObserverTouch& t) { LongClick.Raise(t); }
    void OnBeginMove(ObserverTouch& t) { BeginMove.Raise(t); }
    void OnMoving(ObserverTouch& t) { Moving.Raise(t); }
    void OnEndMove(ObserverTouch& t) { EndMove.Raise(t); }
    void OnFocusOn(ObserverTouch& t) {
        hasFocus_ = true;
        FocusOn.Raise(t);
    }
    void OnFocusOff(ObserverTouch& t) {
        hasFocus_ = false;
        FocusOff.Raise(t);
    }
    ///@}

    /// Re-reads the object's transform.
    void UpdateInit();
    /// Measures the box from the object's renderer: ColliderPos = the centre of its world box in
    /// the object's local space, ColliderSize = its world size. Without a renderer nothing changes.
    void UpdateCollider();
    /// World box: centre = world position + ColliderPos * local scale, size = ColliderSize *
    /// local scale (rotation and the parents' scale are not applied). Also kept as the last box.
    Bounds RecalculateBounds();
    /// Rectangle test of a world point, left and bottom edges inside, right and top outside;
    /// false while the component is disabled or its object inactive.
    bool HitTest(Vector3 position);
    /// The world box RecalculateBounds gives for the object's world position and local scale (read
    /// by the caller), without keeping it.
    Bounds BoundsAt(Vector3 objectPos, Vector3 localScale) const {
        return Bounds(objectPos + Vector3::Scale(colliderPos_, localScale),
                      Vector3::Scale(colliderSize_, localScale));
    }
    /// Acceptance of a physics ray hit: true while the component is enabled and its object active.
    bool HitTest(const RaycastHit& hit) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset() override;
    void Reflect(FieldVisitor& v) override;
    ~ObserverCollider() override;

  private:
    friend class ColliderRegistry;
    /// Tells the registry the collider holds (if any) that its box may have moved.
    void BoxChanged();
    /// The link through which the collider's transform reports its moves.
    class MoveWatch final : public TransformWatch {
      public:
        explicit MoveWatch(ObserverCollider& owner) : owner_(owner) {}
        void TransformChanged() override { owner_.BoxChanged(); }

      private:
        ObserverCollider& owner_;
    };

    bool hasFocus_ = false;
    Vector3 colliderSize_;
    Vector3 colliderPos_;
    Ref<Transform> trans_;
    Rect rcBounds_;
    Bounds bounds_;
    Ref<Renderer> ren_;
    /// The tracker this collider registered with; it leaves that registry when destroyed.
    Ref<DragObserver> registeredWith_;
    /// Kept by the registry that watches this collider: the registry, the collider's place in
    /// its hit-test order and in its list of watchers, and whether the collider waits in its
    /// list of moved colliders.
    ///@{
    ColliderRegistry* registry_ = nullptr;
    int32_t view_ = -1;
    int32_t watchIndex_ = -1;
    bool queued_ = false;
    MoveWatch moveWatch_{*this};
    ///@}
};

}  // namespace hop
