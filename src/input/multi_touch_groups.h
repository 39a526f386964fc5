#pragma once
/// \class hop::MultiTouchGroups
/// MultiTouchGroups: the touch tracker's fixed pool of multi-touch groups (ObserverMultiTouch),
/// slot i holding MultiTouchId i, indexed like an array (DragObserver::MultiTouches). Forming a
/// group binds running touch records into a free slot; the pool never moves or grows, and
/// nothing here allocates except the message of a refused request.
#include <array>
#include <cstdint>
#include <span>

#include "hop/input/observer_multi_touch.h"

namespace hop {

class DragObserver;
class TouchRecords;

class MultiTouchGroups {
  public:
    /// The groups, by pool index.
    using Pool = std::array<ObserverMultiTouch, kObserverPoolSize>;

    /// Fresh groups of `owner`, each with its own index as MultiTouchId.
    void Reset(DragObserver* owner);

    /// Array access to the pool.
    ///@{
    ObserverMultiTouch& operator[](std::size_t i) { return groups_[i]; }
    const ObserverMultiTouch& operator[](std::size_t i) const { return groups_[i]; }
    static constexpr std::size_t size() { return kObserverPoolSize; }
    Pool::iterator begin() { return groups_.begin(); }
    Pool::iterator end() { return groups_.end(); }
    Pool::const_iterator begin() const { return groups_.begin(); }
    Pool::const_iterator end() const { return groups_.end(); }
    ///@}

    /// Binds the records at the given pool indices into a free group and returns it; null when
    /// every group runs, or (with an error logged) when there are more indices than records or
    /// one lies outside the pool.
    ObserverMultiTouch* Create(std::span<const int32_t> touchesIdxs, TouchRecords& records);
    /// How many groups run.
    int32_t RunningCount() const;

  private:
    Pool groups_;
};

}  // namespace hop
