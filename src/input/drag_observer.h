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
/// Per-frame work allocates nothing: pools and the registry are fixed at start, the registry is
/// kept in order by an insertion sort (nearly sorted from one frame to the next) over the
/// colliders' world z. The positions, boxes and order are kept from one hit test and one frame to
/// the next; only colliders whose transform or box settings changed are read again.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hop/input/collider_grid.h"
#include "hop/input/drag_observer_hit_test.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_multi_touch.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/input/input.h"

namespace hop {

class Camera;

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

    /// The pools; slot i has TouchId / MultiTouchId i.
    ///@{
    std::array<ObserverTouch, MaxTouchCount> Touches;
    std::array<ObserverMultiTouch, MaxTouchCount> MultiTouches;
    ///@}

    /// The cached tracker, searched again once destroyed; logs an error and returns null when the
    /// scene has none.
    static DragObserver* Instance();

    /// The registered touchable colliders, in hit-test order (by world z).
    const std::vector<Ref<ObserverCollider>>& ObserverClients() const { return observerClients; }
    /// The mouse button of the emulated touch under way (0 left, 1 right), -1 when none.
    int32_t MouseButton() const { return mouseButton; }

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
    /// False when a handler ended the tracker: nothing of it may be touched after that.
    bool UpdateTouches();
    void UpdateMouse();
    /// Ends the mouse record at the mouse position; false when a handler ended the tracker.
    bool EndMouseTouch();
    IDragObserverHitTest& ActiveHitTest() { return HitTestDelegate ? *HitTestDelegate : *this; }
    /// Converts a screen point to world space with Cam; false (reported once) without a camera.
    bool ScreenToWorld(Vector3& position);
    /// Takes the registry into the views (dropping destroyed handles).
    void RebuildClientViews();
    /// A registered collider was destroyed without leaving (its handle reads null).
    bool HasDroppedClient() const;
    /// Reads the views' positions and boxes and puts registry and views in order; with
    /// `onlyMoved`, only views whose transform or box settings changed since they were read.
    void RefreshClientViews(bool onlyMoved);
    /// The registry candidate under `worldPos`, with the z of its object in `candidateZ`.
    ObserverCollider* RegistryCandidate(Vector3 worldPos, int32_t mask, float& candidateZ);
    ObserverCollider* PhysicsCandidate(const Camera& cam, Vector3 screenPos, int32_t mask);

    int32_t FindAvailableTouch() const;
    int32_t FindObserverTouch(int32_t fingerId) const;
    int32_t FindObserverTouch(const ObserverCollider* collider) const;
    int32_t FindAvailableMultiTouch() const;
    int32_t FindObserverMultiTouch(int32_t fingerId) const;

    static inline Ref<DragObserver> instance;

    std::vector<Ref<ObserverCollider>> observerClients;
    /// The registered colliders in hit-test order (index for index with observerClients) with
    /// their object's world z and world box. Rebuilt after any change to the registry
    /// (registryValid) and when a registered collider is found destroyed (checked once per update,
    /// clientsChecked); otherwise re-read, at a frame's first test and after handlers ran
    /// (viewsValid), only where the transform's version or the box settings they were read with
    /// have changed.
    struct ClientView {
        ObserverCollider* collider;
        Transform* trans;
        float z;
        float minX, minY, maxX, maxY;
        uint32_t version;
        Vector3 colliderPos, colliderSize;
    };
    std::vector<ClientView> clientViews;
    /// The views' boxes by position, for point tests (built with the views, and moved with them
    /// while their order holds).
    ColliderGrid clientGrid;
    std::vector<GridBox> gridBoxes;
    bool registryValid = false;
    bool viewsValid = false;
    bool clientsChecked = false;
    bool inUpdate = false;  ///< set around the touch loop's own hit tests
    RaycastHitComparer raycastHitComparer;
    /// The latest physics hit the hit test accepted, and whether its latest result came from it.
    RaycastHit lastHit;
    bool physicsHit = false;
    /// Ray hits of one test; a ray that hits more falls back to an allocating query.
    static constexpr int kHitBuffer = 32;
    std::array<RaycastHit, kHitBuffer> hitBuffer;
    std::vector<RaycastHit> overflowHits;
    Touch virtualMouseTouch{};
    int32_t mouseButton = -1;
    ObserverTouch* mouseTouch = nullptr;
    /// The mouse record's release came in the frame of its press and is reported next frame.
    bool mouseUpPending_ = false;
};

}  // namespace hop
