#include "hop/input/observer_multi_touch.h"

#include "hop/input/drag_observer.h"

namespace hop {

ObserverMultiTouch::ObserverMultiTouch(int32_t multiTouchId)
    : ObserverMultiTouch(multiTouchId, DragObserver::Instance()) {}

ObserverMultiTouch::ObserverMultiTouch(int32_t multiTouchId, DragObserver* observer)
    : MultiTouchId(multiTouchId), Observer(observer) {}

void ObserverMultiTouch::EndMultiTouch() {
    Running = false;
    TouchDelegate = MultiTouchDelegate{};
    for (int32_t i = 0; i < TouchCount && i < kObserverPoolSize; ++i)
        if (ObserverTouch* t = Touches[static_cast<std::size_t>(i)]) t->MultiTouch = false;
}

void ObserverMultiTouch::Notify() {
    if (!TouchDelegate) return;
    // A copy: the callback may clear or replace itself (EndMultiTouch) while it runs.
    MultiTouchDelegate callback = TouchDelegate;
    callback(*this);
}

void ObserverMultiTouch::BeginMultiTouch(int32_t touchId) {
    // The group lives in its tracker's pool: a callback that ends the tracker ends the group.
    const Ref<DragObserver> tracker = Observer;
    const bool tracked = static_cast<bool>(tracker);
    Start = true;
    ModifiedTouchIdx = touchId;
    Notify();
    if (!tracked || tracker) Start = false;
}

void ObserverMultiTouch::MultiTouch(int32_t touchId) {
    ModifiedTouchIdx = touchId;
    Notify();
}

ObserverTouch* ObserverMultiTouch::ModifiedTouch() const {
    DragObserver* o = Observer.get();
    if (!o || ModifiedTouchIdx < 0 || ModifiedTouchIdx >= DragObserver::MaxTouchCount)
        return nullptr;
    return &o->Record(ModifiedTouchIdx);
}

}  // namespace hop
