#pragma once
/// \class hop::SlotList
/// SlotList: an ordered list of pointers with adding and removal in constant time, for the
/// registries the scene and the engine systems keep (behaviours per message, audio sources,
/// colliders, bodies). Each element stores its index in the list (its slot; the caller says where
/// through a function). Remove leaves a hole (a null entry), so an index loop under way sees no
/// shifting; Compact closes the holes, keeping the order, and rewrites the slots. Loops skip nulls.
/// Remove is idempotent: an element not (or no longer) at its slot is left alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hop {

template <class T>
class SlotList {
  public:
    using SlotOf = uint32_t& (*)(T&);  ///< where an element keeps its slot
    /// An empty list whose elements keep their slot where `slotOf` says.
    explicit SlotList(SlotOf slotOf) : slotOf_(slotOf) {}

    /// Appends `x` and records its slot.
    void Add(T* x) {
        slotOf_(*x) = static_cast<uint32_t>(items_.size());
        items_.push_back(x);
    }
    /// Leaves a hole where `x` is (nothing when it is not there).
    void Remove(T* x) {
        const uint32_t i = slotOf_(*x);
        if (i < items_.size() && items_[i] == x) {
            items_[i] = nullptr;
            ++holes_;
        }
    }
    /// Whether `x` is in the list.
    bool Contains(const T* x) const {
        const uint32_t i = slotOf_(const_cast<T&>(*x));
        return i < items_.size() && items_[i] == x;
    }
    /// Closes the holes, keeping the order.
    void Compact() {
        if (holes_ == 0) return;
        std::size_t w = 0;
        for (T* x : items_)
            if (x) {
                slotOf_(*x) = static_cast<uint32_t>(w);
                items_[w++] = x;
            }
        items_.resize(w);
        holes_ = 0;
    }
    /// Empties the list.
    void Clear() {
        items_.clear();
        holes_ = 0;
    }
    /// Makes room for `n` entries.
    void Reserve(std::size_t n) { items_.reserve(n); }

    /// Entries, holes included (null).
    std::size_t size() const { return items_.size(); }
    /// Entry `i` (null for a hole).
    T* operator[](std::size_t i) const { return items_[i]; }
    /// The entries, holes included.
    const std::vector<T*>& items() const { return items_; }

  private:
    SlotOf slotOf_;
    std::vector<T*> items_;
    std::size_t holes_ = 0;
};

}  // namespace hop
