#pragma once
/// \class hop::Listener
/// Listener: a type-erased callable of any signature, called with a list of std::any arguments.
///
/// The call is dynamic: the argument list must match the parameters in number and type, or the
/// call throws ListenerArgumentError before the callable runs. A parameter matches an argument that
/// holds exactly its decayed type (`const std::string&` takes a std::string); a parameter of type
/// std::any takes any argument; a pointer parameter also takes a null argument (std::nullptr_t)
/// and the pointers C++ converts to it implicitly: `const T*` takes a `T*`, and a pointer to a base
/// class (or `void*`) takes a pointer to a derived object when the argument was made by
/// ListenerArgument (EventDispatcher's one-argument Dispatch does). That last conversion goes
/// through the exception machinery and allocates; exact and const matches do not.
/// Return values are discarded.
///
/// Two listeners are equal when they call the same member function on the same object, or the same
/// free function. A listener made from a lambda (FromCallable) equals only its own copies.
/// Copying a listener does not allocate. The binding itself is BoundCall's
/// (platform/core/bound_call.h), as Delegate's is; Listener adds the argument checks.
#include <any>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "hop/platform/core/bound_call.h"

namespace hop {

/// The argument list does not fit the listener's parameters.
class ListenerArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
    /// The error for `given` arguments where the listener takes `expected`.
    static ListenerArgumentError Count(std::size_t expected, std::size_t given);
    /// The error for argument `index` holding `given` where the listener takes `expected`.
    static ListenerArgumentError Type(std::size_t index, const std::type_info& expected,
                                      const std::type_info& given);
};

namespace listener_detail {
/// Throws the pointer an argument holds, so that a handler of a pointer type it converts to can
/// catch it converted.
using PointerThrower = void (*)(const std::any&);
/// A fixed table, filled once per pointer type: registering allocates nothing.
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

/// The argument `value` for a listener call: a std::any holding it; a pointer to an object may then
/// also be taken as a pointer to one of its bases.
template <class T>
std::any ListenerArgument(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<D> && std::is_object_v<std::remove_pointer_t<D>>)
        listener_detail::RegisterPointer<std::remove_pointer_t<D>>();
    return std::any(std::forward<T>(value));
}

/// One handler of an EventDispatcher: a member function, a function or a callable, called with
/// the dispatched argument list (each argument converted to its parameter's type).
class Listener {
  public:
    /// The arguments of one call.
    using Arguments = std::span<const std::any>;

    /// An empty listener (false as a bool).
    Listener() = default;

    /// `method` called on `object`.
    template <class C, class R, class... P>
    Listener(C* object, R (C::*method)(P...)) : call_(Core::Member<Unpack<P...>>(object, method)) {}
    /// A const `method` called on `object`.
    template <class C, class R, class... P>
    Listener(const C* object, R (C::*method)(P...) const)
        : call_(Core::Member<Unpack<P...>>(object, method)) {}
    /// A free function.
    template <class R, class... P>
    Listener(R (*fn)(P...)) : call_(Core::Function<Unpack<P...>>(fn)) {}

    /// Any other callable; its parameters are read from its call operator (no overloads, no
    /// templated parameters).
    template <class F>
    static Listener FromCallable(F&& f) {
        return Listener(CallableFor(&std::decay_t<F>::operator(), std::forward<F>(f)));
    }

    /// Calls the listener; throws ListenerArgumentError when the arguments do not fit, and lets
    /// through whatever the callable throws.
    void operator()(Arguments args) const { call_(args); }
    /// Whether it calls something.
    explicit operator bool() const { return static_cast<bool>(call_); }

    /// Equal when both call the same member function on the same object, or the same function.
    bool operator==(const Listener& o) const { return call_ == o.call_; }

  private:
    using Core = BoundCall<Arguments>;
    explicit Listener(Core call) : call_(std::move(call)) {}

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

    /// The argument list, checked and unpacked into the parameters P...
    template <class... P>
    struct Unpack {
        template <class F>
        static void Call(F&& f, Arguments args) {
            CallWith(f, args, std::index_sequence_for<P...>{});
        }
        template <class F, std::size_t... I>
        static void CallWith(F& f, Arguments args, std::index_sequence<I...>) {
            if (args.size() != sizeof...(P))
                throw ListenerArgumentError::Count(sizeof...(P), args.size());
            f(Arg<P>(args, I)...);
        }
    };

    /// A callable whose call operator takes P...
    template <class F, class R, class C, class... P>
    static Core CallableFor(R (C::*)(P...) const, F&& f) {
        return Core::Callable<Unpack<P...>>(std::forward<F>(f));
    }
    template <class F, class R, class C, class... P>
    static Core CallableFor(R (C::*)(P...), F&& f) {
        return Core::Callable<Unpack<P...>>(std::forward<F>(f));
    }

    Core call_;
};

}  // namespace hop
