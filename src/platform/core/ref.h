#pragma once
/// \file
/// Ref<T>: a weak handle to an engine object. It reads as null once the object is destroyed and
/// never dangles. Copying a handle does not allocate.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "hop/platform/core/object.h"

namespace hop {

template <class T>
class Ref {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : anchor_(p ? static_cast<const Object*>(p)->anchor() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Handles compare by the object they were made from; two handles to one destroyed object
    /// stay equal to each other and equal to null.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { anchor_.reset(); }

    /// Downcast: null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    /// The anchor this handle was made from, also after the object is gone.
    const ObjectAnchor* anchor() const { return anchor_.get(); }

  private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace hop
