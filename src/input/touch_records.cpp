/*
 * Searches a small fixed pool of touch records by linear scan, the lowest matching index winning.
 * A finished record keeps its old finger id and collider, so the searches for those also require
 * Running.
 */
#include "hop/input/touch_records.h"

#include "hop/input/observer_collider.h"

namespace hop {

void TouchRecords::Reset(DragObserver* owner) {
    for (int32_t i = 0; i < kObserverPoolSize; ++i)
        records_[static_cast<std::size_t>(i)] = ObserverTouch(i, owner);
}

int32_t TouchRecords::NextRunning(int32_t after) const {
    // Starts one past `after`: 2 begins at slot 3, 7 finds nothing, and anything below -1 begins
    // at 0. Passing each result back in walks the running records; stop at -1, since passing that
    // in starts over.
    for (int32_t i = after < -1 ? 0 : after + 1; i < kObserverPoolSize; ++i)
        if (records_[static_cast<std::size_t>(i)].Running) return i;
    return -1;
}

int32_t TouchRecords::NextRunningAlone(int32_t after) const {
    for (int32_t i = after < -1 ? 0 : after + 1; i < kObserverPoolSize; ++i) {
        const ObserverTouch& t = records_[static_cast<std::size_t>(i)];
        if (t.Running && !t.MultiTouch) return i;
    }
    return -1;
}

int32_t TouchRecords::FindFree() const {
    for (int32_t i = 0; i < kObserverPoolSize; ++i)
        if (!records_[static_cast<std::size_t>(i)].Running) return i;
    return -1;
}

int32_t TouchRecords::FindFinger(int32_t fingerId) const {
    for (int32_t i = 0; i < kObserverPoolSize; ++i) {
        const ObserverTouch& t = records_[static_cast<std::size_t>(i)];
        if (t.Running && t.FingerId == fingerId) return i;
    }
    return -1;
}

int32_t TouchRecords::FindHolder(const ObserverCollider* collider) const {
    // A touch that began on empty space holds a null collider, so without this check a null search
    // would match it.
    if (!collider) return -1;
    for (int32_t i = 0; i < kObserverPoolSize; ++i) {
        const ObserverTouch& t = records_[static_cast<std::size_t>(i)];
        if (t.Running && t.TouchCollider.get() == collider) return i;
    }
    return -1;
}

int32_t TouchRecords::RunningCount() const {
    int32_t n = 0;
    for (const ObserverTouch& t : records_) n += t.Running ? 1 : 0;
    return n;
}

}  // namespace hop
