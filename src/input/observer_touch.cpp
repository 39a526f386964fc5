/*
 * Takes one touch record through press, moves and release, raising events on the way. Handlers may
 * destroy the tracker, and the record with it, so each step keeps a copy of the tracker reference
 * on the stack, checks it after callbacks and returns false without touching members again. Within
 * a step the collider or NC event goes out first and the group's notification after it.
 */
#include "hop/input/observer_touch.h"

#include "hop/input/drag_observer.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_multi_touch.h"
#include "hop/platform/input/input.h"

namespace hop {

ObserverTouch::ObserverTouch(int32_t touchId) : ObserverTouch(touchId, DragObserver::Instance()) {}

ObserverTouch::ObserverTouch(int32_t touchId, DragObserver* observer)
    : TouchId(touchId), Observer(observer) {}

ObserverMultiTouch* ObserverTouch::Group() const {
    DragObserver* o = Observer.get();
    // MultiTouchId indexes the tracker's group pool, so values such as -1 or 8 give null instead
    // of reading outside it.
    if (!o || MultiTouchId < 0 || MultiTouchId >= kObserverPoolSize) return nullptr;
    return &o->MultiTouches[static_cast<std::size_t>(MultiTouchId)];
}

bool ObserverTouch::Alive(const Ref<DragObserver>& tracker, bool tracked) {
    return !tracked || static_cast<bool>(tracker);
}

bool ObserverTouch::Raise(ObserverColliderTouchEvent ObserverCollider::*own,
                          ObserverColliderTouchEvent DragObserver::*noCollider) {
    const Ref<DragObserver> tracker = Observer;  // `this` lives in the tracker's pool
    const bool tracked = static_cast<bool>(tracker);
    // Reads only locals on the stack, so it can still be asked after a handler has destroyed the
    // record.
    const auto goOn = [&] { return Alive(tracker, tracked); };
    // A collider destroyed during the touch reads as none, so the touch's remaining events go to
    // the tracker's NC events.
    if (ObserverCollider* c = TouchCollider.get(); c && SendMessage())
        (c->*own).RaiseWhile(goOn, *this);
    else if (DragObserver* o = tracker.get())
        (o->*noCollider).RaiseWhile(goOn, *this);
    return goOn();
}

bool ObserverTouch::BeginTouch(const Touch& sample, int32_t systemTouchId, Vector3 startPos,
                               ObserverCollider* collider, const RaycastHit& hit, bool isPhysics) {
    AllowManyTouches = false;
    Running = true;
    FingerId = sample.fingerId;
    SystemTouchId = systemTouchId;
    IsPhysics = isPhysics;
    StartPos = LastPos = startPos;
    TouchCollider = collider;
    CurrentState = FingerState::FingerDown;
    Hit = hit;
    // Group state is cleared before the dispatch hook runs, because the hook may bind this record
    // into a group; clearing it afterwards would undo that. Running is already true by then, as
    // groups take running records.
    MultiTouch = false;
    SendMessagesWhileMultiTouch = true;

    const Ref<DragObserver> tracker = Observer;
    const bool tracked = static_cast<bool>(tracker);
    if (DragObserver* o = tracker.get(); o && o->DispatchDelegate) {
        // A copy: the hook may replace itself while it runs.
        MultiTouchDispatchDelegate dispatch = o->DispatchDelegate;
        dispatch();
        if (!Alive(tracker, tracked)) return false;
    }
    if (!Raise(&ObserverCollider::TouchDown, &DragObserver::NCTouchDown)) return false;
    // Read only after the hook and the TouchDown handlers, so a group formed in either still hears
    // of this begin.
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->BeginMultiTouch(TouchId);
    return Alive(tracker, tracked);
}

bool ObserverTouch::MoveTouch(int32_t systemTouchId, Vector3 pos) {
    SystemTouchId = systemTouchId;
    LastPos = pos;
    const Ref<DragObserver> tracker = Observer;
    const bool tracked = static_cast<bool>(tracker);
    if (CurrentState == FingerState::FingerMove) {
        if (!Raise(&ObserverCollider::Moving, &DragObserver::NCMoving)) return false;
    } else {
        // Set before raising, so BeginMove handlers already see FingerMove and nothing is written
        // to the record after they run. Two moves after a press raise BeginMove, then Moving.
        CurrentState = FingerState::FingerMove;
        if (!Raise(&ObserverCollider::BeginMove, &DragObserver::NCBeginMove)) return false;
    }
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->MultiTouch(TouchId);
    return Alive(tracker, tracked);
}

bool ObserverTouch::EndTouch(int32_t systemTouchId, Vector3 pos) {
    SystemTouchId = systemTouchId;
    LastPos = pos;
    // A silenced group member raises nothing at its end (no fallback to the NC events).
    if (SendMessage()) {
        if (CurrentState == FingerState::FingerMove)
            if (!Raise(&ObserverCollider::EndMove, &DragObserver::NCEndMove)) return false;
        if (!Raise(&ObserverCollider::TouchUp, &DragObserver::NCTouchUp)) return false;
    }
    // Moves and ends reach the group through the same MultiTouch call; the Ended state, set
    // beforehand, lets the callback tell them apart. Running stays true until the callback
    // returns, so FindFree cannot give this slot to a new touch meanwhile.
    CurrentState = FingerState::Ended;
    const Ref<DragObserver> tracker = Observer;
    const bool tracked = static_cast<bool>(tracker);
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->MultiTouch(TouchId);
    if (!Alive(tracker, tracked)) return false;
    // Group flags stay until the group is ended or the record begins again.
    Running = false;
    return true;
}

}  // namespace hop
