#pragma once
/// \class hop::TouchRecords
/// TouchRecords: the touch tracker's fixed pool of touch records (ObserverTouch), slot i holding
/// TouchId i, and the look-ups over it. The pool never moves or grows, so a record's address
/// holds for the tracker's life (groups and handlers keep pointers into it). Look-ups allocate
/// nothing and run no handlers.
#include <array>
#include <cstdint>

#include "hop/input/observer_touch.h"

namespace hop {

class DragObserver;
class ObserverCollider;

class TouchRecords {
  public:
    /// The records, by pool index.
    using Pool = std::array<ObserverTouch, kObserverPoolSize>;

    /// Fresh records of `owner`, each with its own index as TouchId.
    void Reset(DragObserver* owner);

    /// The pool, read-only.
    const Pool& All() const { return records_; }
    /// Record `i`, 0 <= i < kObserverPoolSize.
    ObserverTouch& operator[](int32_t i) { return records_[static_cast<std::size_t>(i)]; }

    /// The first running record after pool index `after` (-1: from the start); -1 when none.
    int32_t NextRunning(int32_t after) const;
    /// The same among records in no multi-touch group.
    int32_t NextRunningAlone(int32_t after) const;
    /// The first record not running; -1 when all run.
    int32_t FindFree() const;
    /// The running record of a platform finger; -1 when none.
    int32_t FindFinger(int32_t fingerId) const;
    /// The running record holding `collider`; -1 when none (or for null).
    int32_t FindHolder(const ObserverCollider* collider) const;
    /// How many records run.
    int32_t RunningCount() const;

  private:
    Pool records_;
};

}  // namespace hop
