#pragma once
/// \file
/// Ref<T>: a weak handle to an engine object. It reads as null once the object is destroyed and
/// never dangles. Copying a handle does not allocate.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "hop/platform/core/object.h"

namespace hop {

/// A weak handle to an engine object of type T (see the file's description).
template <class T>
class Ref {
  public:
    using element_type = T;  ///< the type it points at

    /// A null handle.
    Ref() = default;
    /// A null handle.
    Ref(std::nullptr_t) {}
    /// A handle to `p` (null for null).
    Ref(T* p) : anchor_(p ? static_cast<const Object*>(p)->anchor() : nullptr) {}
    /// A handle to `p`.
    Ref(T& p) : Ref(&p) {}
    /// A handle of a derived type's object.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    /// The object, or null once it is destroyed.
    T* get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    /// The object (null once destroyed).
    T* operator->() const { return get(); }
    /// The object; the handle must not be null.
    T& operator*() const { return *get(); }
    /// Whether the object exists.
    explicit operator bool() const { return get() != nullptr; }

    /// Handles compare by the object they were made from; two handles to one destroyed object
    /// stay equal to each other and equal to null.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    /// Whether the object is gone (or the handle was null).
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// Whether it points at `p`.
    bool operator==(const T* p) const { return get() == p; }

    /// Makes the handle null.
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
