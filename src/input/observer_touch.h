#pragma once
/// \class hop::ObserverTouch
/// ObserverTouch: the touch tracker's record of one touch, from press to release.
///
/// The tracker (DragObserver) owns a fixed pool of these and reuses them; event handlers get a
/// reference into the pool that they must not keep beyond the call. BeginTouch, MoveTouch and
/// EndTouch fill the record and raise the touch events: the events of the collider the touch began
/// on, or the tracker's no-collider (NC) events when there is none or the record is a silenced
/// member of a multi-touch group.
#include <cstdint>

#include "hop/input/finger_state.h"
#include "hop/platform/core/event.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/physics/raycast_hit.h"

namespace hop {

class DragObserver;
class GameObject;
class ObserverCollider;
class ObserverMultiTouch;
class ObserverTouch;
struct Touch;

/// Size of the tracker's touch pool and of its multi-touch pool.
inline constexpr int32_t kObserverPoolSize = 8;

/// The handler type of every touch event of the tracker and of the touchable colliders.
using ObserverColliderTouchEventHandler = Delegate<ObserverTouch&>;
using ObserverColliderTouchEvent = Event<ObserverTouch&>;

class ObserverTouch {
  public:
    ObserverTouch() = default;
    /// A record of the scene's tracker (DragObserver::Instance()).
    explicit ObserverTouch(int32_t touchId);
    /// A record of the given tracker (how the tracker builds its own pool).
    ObserverTouch(int32_t touchId, DragObserver* observer);

    bool Running = false;  ///< the record holds a touch under way
    int32_t FingerId = 0;  ///< platform finger id; 0 for the emulated mouse
    /// Index in the platform's touch list at the latest event; -1: mouse
    int32_t SystemTouchId = 0;
    int32_t MultiTouchId = 0;             ///< group index, valid while MultiTouch
    int32_t TouchId = 0;                  ///< own index in the pool
    Vector3 StartPos;                     ///< world position of the press
    Vector3 LastPos;                      ///< world position at the latest event
    Ref<ObserverCollider> TouchCollider;  ///< fixed at the press; reads as none once destroyed
    FingerState CurrentState = FingerState::Idle;  ///< where the touch is in its life
    bool MultiTouch = false;                       ///< the record is a member of a group
    /// A group member still raises its collider's events (true unless the group silences it).
    bool SendMessagesWhileMultiTouch = false;
    /// Other touches may press the collider this touch holds (false: one touch per collider).
    bool AllowManyTouches = false;
    Ref<DragObserver> Observer;  ///< the tracker that owns the record
    /// The ray hit that selected the collider; meaningful when IsPhysics and TouchCollider are set.
    RaycastHit Hit;
    /// The collider came from the physics ray rather than the registry test.
    bool IsPhysics = false;
    Ref<GameObject> UserData;  ///< free for callers; never read here

    /// False only for a member of a multi-touch group whose collider events are silenced.
    bool SendMessage() const { return !MultiTouch || SendMessagesWhileMultiTouch; }

    /// `sample` is the platform's touch; only its finger id is used.
    /// Handlers may end the tracker (destroy it, or load another scene) and with it this record:
    /// each of the three then stops raising and returns false, touching nothing more of it.
    bool BeginTouch(const Touch& sample, int32_t systemTouchId, Vector3 startPos,
                    ObserverCollider* collider, const RaycastHit& hit, bool isPhysics);
    /// The touch moved to `pos` (world): raises BeginMove the first time, Moving after.
    bool MoveTouch(int32_t systemTouchId, Vector3 pos);
    /// The touch ended at `pos` (world): raises EndMove after a move, then TouchUp.
    bool EndTouch(int32_t systemTouchId, Vector3 pos);

  private:
    /// Raises the collider's event when the record sends to its collider, else the tracker's one;
    /// false once the record's tracker is gone.
    bool Raise(ObserverColliderTouchEvent ObserverCollider::*own,
               ObserverColliderTouchEvent DragObserver::*noCollider);
    /// Whether the record still exists: true for a record without a tracker, else while the
    /// tracker (which holds the record in its pool) lives. `tracker` is a copy made on the stack.
    static bool Alive(const Ref<DragObserver>& tracker, bool tracked);
    ObserverMultiTouch* Group() const;
};

}  // namespace hop
