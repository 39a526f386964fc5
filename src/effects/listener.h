#pragma once
// Listener: a type-erased callable of any signature, called with a list of std::any arguments.
//
// The call is dynamic: the argument list must match the parameters in number and type, or the
// call throws ListenerArgumentError before the callable runs. A parameter matches an argument that
// holds exactly its decayed type (`const std::string&` takes a std::string); a parameter of type
// std::any takes any argument; a pointer parameter also takes a null argument (std::nullptr_t)
// and the pointers C++ converts to it implicitly: `const T*` takes a `T*`, and a pointer to a base
// class (or `void*`) takes a pointer to a derived object when the argument was made by
// ListenerArgument (EventDispatcher's one-argument Dispatch does). That last conversion goes
// through the exception machinery and allocates; exact and const matches do not.
// Return values are discarded.
//
// Two listeners are equal when they call the same member function on the same object, or the same
// free function. A listener made from a lambda (FromCallable) equals only its own copies.
// Copying a listener does not allocate.
#include <any>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace hop {

// The argument list does not fit the listener's parameters.
class ListenerArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
    static ListenerArgumentError Count(std::size_t expected, std::size_t given);
    static ListenerArgumentError Type(std::size_t index, const std::type_info& expected,
                                      const std::type_info& given);
};

namespace listener_detail {
// Throws the pointer an argument holds, so that a handler of a pointer type it converts to can
// catch it converted.
using PointerThrower = void (*)(const std::any&);
// A fixed table, filled once per pointer type: registering allocates nothing.
void RegisterPointerThrower(const std::type_info& held, PointerThrower thrower);
PointerThrower FindPointerThrower(const std::type_info& held);
template <class T>
void RegisterPointer() {
    static const bool registered =
        (RegisterPointerThrower(typeid(T*), [](const std::any& a) { throw std::any_cast<T*>(a); }),
         true);
    (void)registered;
}
}  // namespace listener_detail

// The argument `value` for a listener call: a std::any holding it; a pointer to an object may then
// also be taken as a pointer to one of its bases.
template <class T>
std::any ListenerArgument(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<D> && std::is_object_v<std::remove_pointer_t<D>>)
        listener_detail::RegisterPointer<std::remove_pointer_t<D>>();
    return std::any(std::forward<T>(value));
}

class Listener {
  public:
    using Arguments = std::span<const std::any>;

    Listener() = default;

    template <class C, class R, class... P>
    Listener(C* object, R (C::*method)(P...)) {
        BindMember<C, R (C::*)(P...), P...>(object, method);
    }
    template <class C, class R, class... P>
    Listener(const C* object, R (C::*method)(P...) const) {
        BindMember<const C, R (C::*)(P...) const, P...>(object, method);
    }
    template <class R, class... P>
    Listener(R (*fn)(P...)) {
        using Fn = R (*)(P...);
        target_ = nullptr;
        std::memcpy(storage_, &fn, sizeof(Fn));
        size_ = sizeof(Fn);
        invoke_ = [](const Listener& l, Arguments args) {
            Fn f;
            std::memcpy(&f, l.storage_, sizeof(Fn));
            Apply<P...>(f, args, std::index_sequence_for<P...>{});
        };
    }

    // Any other callable; its parameters are read from its call operator (no overloads, no
    // templated parameters).
    template <class F>
    static Listener FromCallable(F&& f) {
        using Fn = std::decay_t<F>;
        Listener l;
        auto holder = std::make_shared<Fn>(std::forward<F>(f));
        l.target_ = holder.get();
        l.owner_ = std::move(holder);
        l.size_ = 0;
        l.invoke_ = CallableInvoker<Fn>(&Fn::operator());
        return l;
    }

    // Calls the listener; throws ListenerArgumentError when the arguments do not fit, and lets
    // through whatever the callable throws.
    void operator()(Arguments args) const {
        if (invoke_) invoke_(*this, args);
    }
    explicit operator bool() const { return invoke_ != nullptr; }

    bool operator==(const Listener& o) const {
        return invoke_ == o.invoke_ && target_ == o.target_ && size_ == o.size_ &&
               std::memcmp(storage_, o.storage_, size_) == 0;
    }

  private:
    using Invoke = void (*)(const Listener&, Arguments);

    template <class P>
    static decltype(auto) Arg(Arguments args, std::size_t i) {
        using D = std::remove_cvref_t<P>;
        static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                      "listener parameters are taken by value or by const reference");
        if constexpr (std::is_same_v<D, std::any>) {
            return static_cast<const std::any&>(args[i]);
        } else if constexpr (std::is_pointer_v<D>) {
            return PointerArg<D>(args, i);
        } else {
            if (const D* value = std::any_cast<D>(&args[i])) return static_cast<const D&>(*value);
            throw ListenerArgumentError::Type(i, typeid(D), args[i].type());
        }
    }

    template <class D>
    static D PointerArg(Arguments args, std::size_t i) {
        const std::any& a = args[i];
        if (const D* value = std::any_cast<D>(&a)) return *value;
        using T = std::remove_pointer_t<D>;
        if constexpr (!std::is_same_v<T, std::remove_cv_t<T>>) {
            if (const auto* value = std::any_cast<std::remove_cv_t<T>*>(&a)) return *value;
        }
        if (a.type() == typeid(std::nullptr_t)) return nullptr;
        if (listener_detail::PointerThrower thrower =
                listener_detail::FindPointerThrower(a.type())) {
            try {
                thrower(a);
            } catch (D converted) {
                return converted;
            } catch (...) {
            }
        }
        throw ListenerArgumentError::Type(i, typeid(D), a.type());
    }

    template <class... P, class F, std::size_t... I>
    static void Apply(F&& f, Arguments args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(P))
            throw ListenerArgumentError::Count(sizeof...(P), args.size());
        f(Arg<P>(args, I)...);
    }

    template <class C, class Method, class... P>
    void BindMember(C* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(storage_), "member pointer too large");
        target_ = const_cast<std::remove_const_t<C>*>(object);
        std::memcpy(storage_, &method, sizeof(Method));
        size_ = sizeof(Method);
        invoke_ = [](const Listener& l, Arguments args) {
            Method m;
            std::memcpy(&m, l.storage_, sizeof(Method));
            C* obj = static_cast<C*>(l.target_);
            Apply<P...>([&](auto&&... a) { (obj->*m)(std::forward<decltype(a)>(a)...); }, args,
                        std::index_sequence_for<P...>{});
        };
    }

    template <class Fn, class R, class... P>
    static constexpr Invoke CallableInvokerFor() {
        return [](const Listener& l, Arguments args) {
            Apply<P...>(*static_cast<Fn*>(l.target_), args, std::index_sequence_for<P...>{});
        };
    }
    template <class Fn, class R, class C, class... P>
    static constexpr Invoke CallableInvoker(R (C::*)(P...) const) {
        return CallableInvokerFor<Fn, R, P...>();
    }
    template <class Fn, class R, class C, class... P>
    static constexpr Invoke CallableInvoker(R (C::*)(P...)) {
        return CallableInvokerFor<Fn, R, P...>();
    }

    Invoke invoke_ = nullptr;
    void* target_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[16] = {};
    std::size_t size_ = 0;
    std::shared_ptr<void> owner_;
};

}  // namespace hop
