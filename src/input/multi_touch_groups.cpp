/*
 * Lends groups from a fixed pool and ties each to touch records in both directions: the group
 * points at its records, and each record carries the group's index.
 */
#include "hop/input/multi_touch_groups.h"

#include <string>

#include "hop/input/touch_records.h"
#include "hop/platform/base/debug.h"

namespace hop {

// Overwrites the slots in place, so a pointer obtained earlier from Create then refers to a fresh
// group.
void MultiTouchGroups::Reset(DragObserver* owner) {
    for (int32_t i = 0; i < kObserverPoolSize; ++i)
        groups_[static_cast<std::size_t>(i)] = ObserverMultiTouch(i, owner);
}

ObserverMultiTouch* MultiTouchGroups::Create(std::span<const int32_t> touchesIdxs,
                                             TouchRecords& records) {
    if (touchesIdxs.size() > size()) {
        Debug::LogError("[DragObserver] CreateMultiTouch: more than " +
                        std::to_string(kObserverPoolSize) + " touches in one group.");
        return nullptr;
    }
    // All indices are checked before anything is written, so a refused call leaves groups and
    // records unchanged.
    for (int32_t idx : touchesIdxs)
        if (idx < 0 || idx >= kObserverPoolSize) {
            Debug::LogError("[DragObserver] CreateMultiTouch: touch index " + std::to_string(idx) +
                            " is outside the pool.");
            return nullptr;
        }
    // Takes the lowest free slot: with 0 and 1 running, g stops at 2 and the records get
    // MultiTouchId 2.
    int32_t g = 0;
    while (g < kObserverPoolSize && groups_[static_cast<std::size_t>(g)].Running) ++g;
    if (g == kObserverPoolSize) return nullptr;
    ObserverMultiTouch* group = &groups_[static_cast<std::size_t>(g)];
    group->CreateMultiTouch();
    group->TouchCount = static_cast<int32_t>(touchesIdxs.size());
    for (std::size_t i = 0; i < touchesIdxs.size(); ++i) {
        ObserverTouch& r = records[touchesIdxs[i]];
        r.MultiTouch = true;
        r.MultiTouchId = g;
        // Points into the record pool, so the group sees later changes to the touch.
        group->Touches[i] = &r;
    }
    return group;
}

int32_t MultiTouchGroups::RunningCount() const {
    int32_t n = 0;
    for (const ObserverMultiTouch& g : groups_) n += g.Running ? 1 : 0;
    return n;
}

}  // namespace hop
