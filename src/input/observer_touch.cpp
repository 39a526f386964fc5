#include "input/observer_touch.h"

#include "input/drag_observer.h"
#include "input/observer_collider.h"
#include "input/observer_multi_touch.h"

namespace hop {

ObserverTouch::ObserverTouch(int32_t touchId) : ObserverTouch(touchId, DragObserver::Instance()) {}

ObserverTouch::ObserverTouch(int32_t touchId, DragObserver* observer)
    : TouchId(touchId), Observer(observer) {}

ObserverMultiTouch* ObserverTouch::Group() const {
    DragObserver* o = Observer.get();
    if (!o || MultiTouchId < 0 || MultiTouchId >= kObserverPoolSize) return nullptr;
    return &o->MultiTouches[static_cast<std::size_t>(MultiTouchId)];
}

void ObserverTouch::Raise(ObserverColliderTouchEvent ObserverCollider::*own,
                          ObserverColliderTouchEvent DragObserver::*noCollider) {
    if (ObserverCollider* c = TouchCollider.get(); c && SendMessage())
        (c->*own).Raise(*this);
    else if (DragObserver* o = Observer.get())
        (o->*noCollider).Raise(*this);
}

void ObserverTouch::BeginTouch(const Touch& sample, int32_t systemTouchId, Vector3 startPos,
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
    MultiTouch = false;
    SendMessagesWhileMultiTouch = true;

    if (DragObserver* o = Observer.get(); o && o->DispatchDelegate) {
        // A copy: the hook may replace itself while it runs.
        MultiTouchDispatchDelegate dispatch = o->DispatchDelegate;
        dispatch();
    }
    Raise(&ObserverCollider::TouchDown, &DragObserver::NCTouchDown);
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->BeginMultiTouch(TouchId);
}

void ObserverTouch::MoveTouch(int32_t systemTouchId, Vector3 pos) {
    SystemTouchId = systemTouchId;
    LastPos = pos;
    if (CurrentState == FingerState::FingerMove) {
        Raise(&ObserverCollider::Moving, &DragObserver::NCMoving);
    } else {
        CurrentState = FingerState::FingerMove;
        Raise(&ObserverCollider::BeginMove, &DragObserver::NCBeginMove);
    }
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->MultiTouch(TouchId);
}

void ObserverTouch::EndTouch(int32_t systemTouchId, Vector3 pos) {
    SystemTouchId = systemTouchId;
    LastPos = pos;
    // A silenced group member raises nothing at its end (no fallback to the NC events).
    if (SendMessage()) {
        if (CurrentState == FingerState::FingerMove)
            Raise(&ObserverCollider::EndMove, &DragObserver::NCEndMove);
        Raise(&ObserverCollider::TouchUp, &DragObserver::NCTouchUp);
    }
    CurrentState = FingerState::Ended;
    if (MultiTouch)
        if (ObserverMultiTouch* g = Group()) g->MultiTouch(TouchId);
    // Group flags stay until the group is ended or the record begins again.
    Running = false;
}

}  // namespace hop
