#pragma once
/// \class hop::DragObserver
/// DragObserver: the scene's touch tracker. Exactly one per scene.
///
/// Every frame it reads the platform's touches (and, inside the editor only, the mouse as one more
/// touch), keeps one pooled ObserverTouch per finger from press to release, asks the hit test which
/// ObserverCollider lies under the press and raises that collider's events for the whole life of
/// the touch. A touch that begins on no collider raises the tracker's NC events instead. There is
/// no gesture timing: a touch has moved whenever the platform reports it moved.
///
/// The tracker also owns the registry of touchable colliders (colliders add themselves when they
/// first start and leave it when destroyed) and a pool of multi-touch groups.
///
/// Handlers run inside the per-frame pass, which reads the touch list anew after each of them; a
/// handler may end the tracker itself (destroy it, or load another scene), and the pass then stops
/// at once.
///
/// It is made of parts, each in its own file: the pool of touch records (TouchRecords), the
/// registry of touchable colliders with its hit test (ColliderRegistry), the pool of multi-touch
/// groups (MultiTouchGroups, published as MultiTouches) and the mouse as a touch
/// (MouseEmulation). The tracker runs the per-frame pass over them and adds the physics ray.
///
/// Per-frame work allocates nothing: the pools are fixed at start, and the registry re-reads only
/// the colliders that told it they moved (see collider_registry.h).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "hop/input/drag_observer_hit_test.h"
#include "hop/input/multi_touch_groups.h"
#include "hop/platform/core/behaviour.h"

namespace hop {

class Camera;
class ColliderRegistry;
class MouseEmulation;
class TouchRecords;

class DragObserver : public Behaviour, public IDragObserverHitTest {
  public:
    /// Orders registered colliders by the z of their world position, smallest first.
    class DragObserverClientComparer {
      public:
        /// Negative when x comes first, positive when y does, 0 for equal z.
        int32_t Compare(const ObserverCollider& x, const ObserverCollider& y) const;
    };
    /// Orders ray hits by the z of their point, smallest first.
    class RaycastHitComparer {
      public:
        /// Negative when x comes first, positive when y does, 0 for equal z.
        int32_t Compare(const RaycastHit& x, const RaycastHit& y) const;
    };

    /// Declared tuning values; nothing reads them.
    ///@{
    static inline float DefaultDoubleClickDuration = 0;
    static inline float DefaultLongClickDuration = 0;
    static inline float DefaultMinimumDistanceToMove = 0;
    ///@}
    /// Size of the touch pool (and of the multi-touch pool).
    static constexpr int32_t MaxTouchCount = kObserverPoolSize;
    /// The pool slot of the emulated mouse touch.
    static constexpr int32_t MouseTouchIndex = MaxTouchCount - 1;

    int32_t LayerMask = -1;  ///< layers the hit test considers (every layer unless the scene says)
    Ref<Camera> Cam;         ///< screen-to-world conversion and rays; the scene must set it
    bool EmulateMouse = false;  ///< forced false at start outside the editor
    bool UsePhysics = false;    ///< hit-test the physics colliders with a ray (see DefaultHitTest)
    bool UseObserverColliders = true;  ///< hit-test the registered ObserverColliders
    float RayDepth = 300;              ///< length of the physics ray

    /// The hit test in use: the tracker itself after start. A replacement must outlive its use.
    IDragObserverHitTest* HitTestDelegate = nullptr;
    /// Called at every touch begin (multi-touch groups are formed there).
    MultiTouchDispatchDelegate DispatchDelegate;

    /// Events of touches that began on no collider.
    ///@{
    ObserverColliderTouchEvent NCTouchUp, NCTouchDown, NCBeginMove, NCMoving, NCEndMove;
    ///@}

    /// The pool of multi-touch groups; slot i has MultiTouchId i.
    MultiTouchGroups MultiTouches;

    /// A tracker with empty pools (filled when it wakes).
    DragObserver();
    /// Lets go of the colliders still registered.
    ~DragObserver() override;

    /// The pool of touch records, read-only; slot i has TouchId i.
    const std::array<ObserverTouch, MaxTouchCount>& Touches() const;

    /// The cached tracker, searched again once destroyed; logs an error and returns null when the
    /// scene has none.
    static DragObserver* Instance();

    /// The registered touchable colliders, in hit-test order (by world z).
    const std::vector<Ref<ObserverCollider>>& ObserverClients() const;
    /// The mouse button of the emulated touch under way (0 left, 1 right), -1 when none.
    int32_t MouseButton() const;

    /// Raise operations of the NC events: each calls the event's handlers.
    ///@{
    void OnNCTouchUp(ObserverTouch& t) { NCTouchUp.Raise(t); }
    void OnNCTouchDown(ObserverTouch& t) { NCTouchDown.Raise(t); }
    void OnNCBeginMove(ObserverTouch& t) { NCBeginMove.Raise(t); }
    void OnNCMoving(ObserverTouch& t) { NCMoving.Raise(t); }
    void OnNCEndMove(ObserverTouch& t) { NCEndMove.Raise(t); }
    ///@}

    /// Registry of touchable colliders: no duplicates, no destroyed colliders.
    ///@{
    void AddClient(ObserverCollider* collider);
    void RemoveClient(ObserverCollider* collider);
    ///@}

    /// The built-in hit test. With UsePhysics, the physics candidate is the collider of the ray
    /// hit with the greatest z that carries an acceptable ObserverCollider; with
    /// UseObserverColliders, the registry candidate is the registered collider under the point
    /// with the smallest z. The smaller z wins, a tie goes to the registry. `position` is
    /// rewritten from screen to world space (through Cam) in every case.
    ObserverCollider* DefaultHitTest(Vector3& position);
    ObserverCollider* HitTest(Vector3& position) override { return DefaultHitTest(position); }

    /// Running records, by ascending index; -1 when there are no more.
    ///@{
    int32_t GetFirstTouch() const { return GetNextTouch(-1); }
    int32_t GetNextTouch(int32_t startTouch) const;
    ///@}
    /// The same, restricted to records in no multi-touch group.
    ///@{
    int32_t GetFirstNonMultiTouch() const { return GetNextNonMultiTouch(-1); }
    int32_t GetNextNonMultiTouch(int32_t startTouch) const;
    ///@}

    /// Binds the records at the given pool indices into a free group; null when all groups run
    /// or the indices are unusable (more than MaxTouchCount, or one outside the pool).
    ObserverMultiTouch* CreateMultiTouch(std::span<const int32_t> touchesIdxs);
    /// Ends the group (ObserverMultiTouch::EndMultiTouch).
    void EndMultiTouch(ObserverMultiTouch& group) { group.EndMultiTouch(); }

    /// Logs "Touches: t; MultiTouches: m", the counts of running records.
    void DebugLog() const;

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    friend class MouseEmulation;
    friend class ObserverMultiTouch;
    /// False when a handler ended the tracker: nothing of it may be touched after that.
    bool UpdateTouches();
    /// Runs one platform touch through its record; false when a handler ended the tracker.
    bool UpdateTouch(int32_t index);
    IDragObserverHitTest& ActiveHitTest() { return HitTestDelegate ? *HitTestDelegate : *this; }
    /// Converts a screen point to world space with Cam; false (reported once) without a camera.
    bool ScreenToWorld(Vector3& position);
    ObserverCollider* PhysicsCandidate(const Camera& cam, Vector3 screenPos, int32_t mask);
    /// Record `i` of the pool, writable (for the groups' ModifiedTouch).
    ObserverTouch& Record(int32_t i);

    static inline Ref<DragObserver> instance_;

    std::unique_ptr<TouchRecords> records_;
    std::unique_ptr<ColliderRegistry> registry_;
    std::unique_ptr<MouseEmulation> mouse_;
    RaycastHitComparer raycastHitComparer_;
    /// The latest physics hit the hit test accepted, and whether its latest result came from it.
    RaycastHit lastHit_;
    bool physicsHit_ = false;
    /// Ray hits of one test; a ray that hits more falls back to an allocating query.
    static constexpr int kHitBuffer = 32;
    std::array<RaycastHit, kHitBuffer> hitBuffer_;
    std::vector<RaycastHit> overflowHits_;
};

}  // namespace hop
