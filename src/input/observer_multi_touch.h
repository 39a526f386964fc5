#pragma once
/// \class hop::ObserverMultiTouch
/// ObserverMultiTouch: a group of running touches that notifies one client callback whenever any
/// member begins, moves or ends. Groups are formed by clients, usually from the tracker's
/// DispatchDelegate, which runs at every touch begin.
#include <array>
#include <cstdint>

#include "hop/input/observer_touch.h"
#include "hop/platform/core/event.h"
#include "hop/platform/core/ref.h"

namespace hop {

class ObserverMultiTouch;

/// A group's notification.
using MultiTouchDelegate = Delegate<ObserverMultiTouch&>;
/// Called by the tracker at every touch begin: the moment to form groups.
using MultiTouchDispatchDelegate = Delegate<>;

class ObserverMultiTouch {
  public:
    ObserverMultiTouch() = default;
    /// A group of the scene's tracker (DragObserver::Instance()).
    explicit ObserverMultiTouch(int32_t multiTouchId);
    /// A group of the given tracker (how the tracker builds its own pool).
    ObserverMultiTouch(int32_t multiTouchId, DragObserver* observer);

    bool Running = false;          ///< the group is in use
    bool Start = false;            ///< true only during the notification of a member's begin
    int32_t ModifiedTouchIdx = 0;  ///< pool index of the member that caused the notification
    int32_t TouchCount = 0;        ///< members in the group
    int32_t MultiTouchId = 0;      ///< own index in the tracker's group pool
    /// Members in slots 0 .. TouchCount - 1; later slots may hold stale records.
    std::array<ObserverTouch*, kObserverPoolSize> Touches{};
    Ref<GameObject> UserData;          ///< free for the client
    MultiTouchDelegate TouchDelegate;  ///< called with the group at each member's begin
    Ref<DragObserver> Observer;        ///< the tracker that owns the group

    /// Marks the group in use.
    void CreateMultiTouch() { Running = true; }
    /// Frees the group and takes its members out of it.
    void EndMultiTouch();
    /// Notification of a member's begin (Start is true during the callback).
    void BeginMultiTouch(int32_t touchId);
    /// Notification of a member's move or end.
    void MultiTouch(int32_t touchId);
    /// The tracker's record at ModifiedTouchIdx; null without a tracker.
    ObserverTouch* ModifiedTouch() const;

  private:
    void Notify();
};

}  // namespace hop
