#pragma once
/// \file
/// Delegate<Args...> and Event<Args...>: the one multicast event type of the engine.
///
/// - Handlers run synchronously in subscription order; subscribing a handler twice runs it twice.
/// - Unsubscribe removes the latest subscription equal to the given delegate.
/// - Subscribing or unsubscribing while the event is being raised takes effect from the next raise:
///   a raise walks the handler list as it was when the raise began.
/// - Delegates compare equal when they call the same member function on the same object, or the
///   same free function. A delegate made from a lambda equals only its own copies.
/// Raising does not allocate; subscribing copies the handler list (copy on write). A delegate is
/// a BoundCall (bound_call.h) that passes the event's arguments straight to the handler.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "hop/platform/core/bound_call.h"

namespace hop {

/// One handler of an Event (see the file's description).
template <class... Args>
class Delegate {
  public:
    /// An empty delegate (false as a bool).
    Delegate() = default;

    /// A member function bound to an object. The signature is fixed by Args, so an overloaded
    /// handler name picks the overload that fits the event.
    template <class C>
    Delegate(C* object, void (C::*method)(Args...))
        : call_(Core::template Member<PassOn>(object, method)) {}
    /// A const member function bound to an object.
    template <class C>
    Delegate(const C* object, void (C::*method)(Args...) const)
        : call_(Core::template Member<PassOn>(object, method)) {}

    /// A free (or static member) function.
    Delegate(void (*fn)(Args...)) : call_(Core::template Function<PassOn>(fn)) {}

    /// Any other callable (a lambda); equal only to copies of this delegate.
    template <class F>
    static Delegate FromCallable(F&& f) {
        return Delegate(Core::template Callable<PassOn>(std::forward<F>(f)));
    }

    /// Calls the handler.
    void operator()(Args... args) const { call_(std::forward<Args>(args)...); }
    /// Whether it calls something.
    explicit operator bool() const { return static_cast<bool>(call_); }

    /// Equal when both call the same member function on the same object, or the same function.
    bool operator==(const Delegate& o) const { return call_ == o.call_; }

    /// The object a member delegate is bound to (null for free functions).
    const void* target() const { return call_.target(); }

  private:
    using Core = BoundCall<Args...>;
    /// The event's arguments are the handler's parameters.
    struct PassOn {
        template <class F>
        static void Call(F&& f, Args... args) {
            f(std::forward<Args>(args)...);
        }
    };
    explicit Delegate(Core call) : call_(std::move(call)) {}

    Core call_;
};

/// A multicast event (see the file's description).
template <class... Args>
class Event {
  public:
    using Handler = Delegate<Args...>;  ///< its handlers' type

    /// Adds a handler, run after those subscribed before it.
    void Subscribe(const Handler& h) {
        auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
        next->push_back(h);
        handlers_ = std::move(next);
    }
    /// Removes the latest subscription equal to h; returns false when there is none.
    bool Unsubscribe(const Handler& h) {
        if (!handlers_) return false;
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == h) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }
    /// Subscribe.
    Event& operator+=(const Handler& h) {
        Subscribe(h);
        return *this;
    }
    /// Unsubscribe.
    Event& operator-=(const Handler& h) {
        Unsubscribe(h);
        return *this;
    }
    /// Removes every handler.
    void Clear() { handlers_.reset(); }

    /// Runs every handler subscribed when the raise began; does nothing without subscribers.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h(args...);
    }
    /// Raise.
    void operator()(Args... args) const { Raise(args...); }
    /// As Raise, but stops before the next handler once `goOn()` is false: for events whose
    /// handlers may destroy what the event is about (and what its arguments refer to).
    template <class GoOn>
    void RaiseWhile(GoOn&& goOn, Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            if (!goOn()) return;
            h(args...);
        }
    }

    /// Number of subscriptions.
    std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    /// Whether there are none.
    bool Empty() const { return Count() == 0; }
    /// Whether a handler equal to `h` is subscribed.
    bool Contains(const Handler& h) const {
        if (!handlers_) return false;
        for (const Handler& x : *handlers_)
            if (x == h) return true;
        return false;
    }

  private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> handlers_;
};

}  // namespace hop
