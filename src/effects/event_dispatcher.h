#pragma once
/// \class hop::EventDispatcher
/// EventDispatcher: an ordered list of listeners of any signature (listener.h) that the owner
/// dispatches an argument list to, in attachment order.
///
/// Listeners may detach themselves or others while a dispatch runs: the running dispatch then
/// calls every remaining listener exactly once and never calls a removed one. A listener attached
/// during a dispatch is called from the next dispatch on. A listener whose parameters do not fit
/// the arguments (ListenerArgumentError) or that throws ends the dispatch there; the error reaches
/// the caller of Dispatch and the listeners after it are not called.
///
/// A listener may also dispatch the same dispatcher again (the inner dispatch runs to its end, then
/// the outer one goes on; removals keep every running dispatch's place), and may destroy the
/// dispatcher (or its owner): the running dispatches then end without touching it. Assigning to a
/// dispatcher while it dispatches ends its running dispatches after the current listener.
///
/// Dispatching allocates nothing (arguments small enough for std::any's inline buffer, such as
/// pointers and numbers, are not copied to the heap).
#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hop/effects/listener.h"

namespace hop {

class EventDispatcher {
  public:
    EventDispatcher() = default;
    /// Copies hold the listeners and the latest argument, never the running dispatches.
    EventDispatcher(const EventDispatcher& other);
    /// Takes the other's listeners and latest argument, as the copy constructor does.
    EventDispatcher& operator=(const EventDispatcher& other);
    virtual ~EventDispatcher();

    /// Appends the listener unless an equal one is attached.
    void AttachListener(const Listener& listener);
    /// Detaches it; detaching a listener that is not attached does nothing.
    void RemoveListener(const Listener& listener);
    /// Whether an equal listener is attached.
    bool HasListener(const Listener& listener) const;

    /// Calls every listener with the argument list.
    void Dispatch(std::span<const std::any> arguments);
    /// Calls every listener with one argument.
    template <class T>
    requires(!std::convertible_to<T, std::span<const std::any>>) void Dispatch(T&& argument) {
        DispatchOne(ListenerArgument(std::forward<T>(argument)));
    }
    /// Calls every listener with no arguments.
    void Dispatch() { Dispatch(std::span<const std::any>{}); }

    /// "[EventsDispatcher] " followed by the number of attached listeners.
    virtual std::string ToString() const;

  private:
    /// One running dispatch, on the stack of Dispatch; nested dispatches form a chain, innermost
    /// first. `idx` is the listener being called, `count` the number of listeners it will call.
    struct Pass {
        int32_t idx = 0;
        int32_t count = 0;
        Pass* outer = nullptr;
        bool gone = false;  ///< the dispatcher was destroyed
    };
    void DispatchOne(std::any argument);
    int32_t IndexOf(const Listener& listener) const;
    bool dispatching() const { return passes_ != nullptr; }

    std::vector<Listener> delegates;
    Pass* passes_ = nullptr;
    /// The argument of the latest one-argument dispatch.
    std::array<std::any, 1> objTemp;
};

/// Attach / remove, returning the same dispatcher (so `d = d + listener` keeps `d`).
EventDispatcher& operator+(EventDispatcher& dispatcher, const Listener& listener);
EventDispatcher& operator-(EventDispatcher& dispatcher, const Listener& listener);

}  // namespace hop
