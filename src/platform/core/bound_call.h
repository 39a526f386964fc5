#pragma once
/// \file
/// BoundCall<Args...>: the type-erased call target that Delegate (event.h) and Listener
/// (effects/listener.h) are front ends over. It holds a member function bound to an object, a free
/// function, or any other callable, and is called with Args....
///
/// How Args... reach the target's own parameters is the front end's choice: every binding takes an
/// `Adapt` type whose static `Call(f, args...)` calls `f`, a callable taking the target's
/// parameters, with them. Delegate passes its arguments straight through; Listener unpacks a list
/// of std::any.
///
/// Two bound calls are equal when they call the same member function on the same object, or the
/// same free function, through the same adapter. One made from a callable equals only its copies;
/// the copies share the callable, which lives as long as any of them (so a copy taken before a
/// call keeps the callable alive while it runs). Copying does not allocate; calling allocates
/// nothing beyond what the adapter and the target do.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace hop {

/// A type-erased call target (see the file's description).
template <class... Args>
class BoundCall {
  public:
    BoundCall() = default;

    /// `method` called on `object` (a const object takes a const member function).
    template <class Adapt, class C, class Method>
    static BoundCall Member(C* object, Method method) {
        static_assert(std::is_member_function_pointer_v<Method>);
        BoundCall b;
        b.target_ = const_cast<std::remove_const_t<C>*>(object);
        b.Store(method);
        b.invoke_ = [](const BoundCall& self, Args... args) {
            const Method m = self.Load<Method>();
            C* obj = static_cast<C*>(self.target_);
            Adapt::Call([obj, m](auto&&... a) { (obj->*m)(std::forward<decltype(a)>(a)...); },
                        std::forward<Args>(args)...);
        };
        return b;
    }

    /// A free (or static member) function.
    template <class Adapt, class Fn>
    static BoundCall Function(Fn fn) {
        static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>);
        BoundCall b;
        b.Store(fn);
        b.invoke_ = [](const BoundCall& self, Args... args) {
            Adapt::Call(self.Load<Fn>(), std::forward<Args>(args)...);
        };
        return b;
    }

    /// Any other callable, moved or copied into a holder its copies share.
    template <class Adapt, class F>
    static BoundCall Callable(F&& f) {
        using Fn = std::decay_t<F>;
        BoundCall b;
        auto holder = std::make_shared<Fn>(std::forward<F>(f));
        b.target_ = holder.get();
        b.owner_ = std::move(holder);
        b.invoke_ = [](const BoundCall& self, Args... args) {
            Adapt::Call(*static_cast<Fn*>(self.target_), std::forward<Args>(args)...);
        };
        return b;
    }

    /// Does nothing when empty.
    void operator()(Args... args) const {
        if (invoke_) invoke_(*this, std::forward<Args>(args)...);
    }
    /// Whether it calls something.
    explicit operator bool() const { return invoke_ != nullptr; }

    /// See the file's description.
    bool operator==(const BoundCall& o) const {
        return invoke_ == o.invoke_ && target_ == o.target_ && size_ == o.size_ &&
               std::memcmp(storage_, o.storage_, size_) == 0;
    }

    /// The object a member function is bound to, or the callable's holder (null for free
    /// functions and when empty).
    const void* target() const { return target_; }

  private:
    /// A member or function pointer, kept as bytes so that one storage serves every type.
    template <class P>
    void Store(P pointer) {
        static_assert(sizeof(P) <= sizeof(storage_), "member pointer too large");
        std::memcpy(storage_, &pointer, sizeof(P));
        size_ = sizeof(P);
    }
    template <class P>
    P Load() const {
        P pointer;
        std::memcpy(&pointer, storage_, sizeof(P));
        return pointer;
    }

    using Invoke = void (*)(const BoundCall&, Args...);
    Invoke invoke_ = nullptr;
    void* target_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[16] = {};
    std::size_t size_ = 0;
    std::shared_ptr<void> owner_;
};

}  // namespace hop
