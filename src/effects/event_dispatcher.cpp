#include "hop/effects/event_dispatcher.h"

namespace hop {

int32_t EventDispatcher::IndexOf(const Listener& listener) const {
    for (std::size_t i = 0; i < delegates.size(); ++i)
        if (delegates[i] == listener) return static_cast<int32_t>(i);
    return -1;
}

void EventDispatcher::AttachListener(const Listener& listener) {
    if (IndexOf(listener) < 0) delegates.push_back(listener);
}

EventDispatcher::EventDispatcher(const EventDispatcher& other)
    : delegates(other.delegates), objTemp(other.objTemp) {}

EventDispatcher& EventDispatcher::operator=(const EventDispatcher& other) {
    if (this == &other) return *this;
    delegates = other.delegates;
    objTemp = other.objTemp;
    // The running dispatches' places refer to the old list.
    for (Pass* p = passes_; p; p = p->outer) p->count = p->idx + 1;
    return *this;
}

EventDispatcher::~EventDispatcher() {
    for (Pass* p = passes_; p; p = p->outer) p->gone = true;
}

void EventDispatcher::RemoveListener(const Listener& listener) {
    int32_t p = IndexOf(listener);
    if (p < 0) return;
    // The list shifts left under every running dispatch's cursor. A listener attached during a
    // dispatch lies beyond its end and leaves that dispatch's range as it is.
    for (Pass* pass = passes_; pass; pass = pass->outer) {
        if (p >= pass->count) continue;
        --pass->count;
        if (p <= pass->idx) --pass->idx;
    }
    delegates.erase(delegates.begin() + p);
}

bool EventDispatcher::HasListener(const Listener& listener) const { return IndexOf(listener) >= 0; }

void EventDispatcher::Dispatch(std::span<const std::any> arguments) {
    Pass pass;
    pass.count = static_cast<int32_t>(delegates.size());
    pass.outer = passes_;
    // Unlinked also when a listener throws, so that a later removal is not taken for one made
    // during a dispatch; a destroyed dispatcher is not touched.
    struct Running {
        EventDispatcher& owner;
        Pass& pass;
        ~Running() {
            if (!pass.gone) owner.passes_ = pass.outer;
        }
    } running{*this, pass};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"  // unlinked by `running` on every exit
#endif
    passes_ = &pass;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    while (pass.idx < pass.count) {
        // A copy: the listener may remove itself (or attach others) while it runs.
        Listener current = delegates[static_cast<std::size_t>(pass.idx)];
        current(arguments);
        if (pass.gone) return;
        ++pass.idx;
    }
}

void EventDispatcher::DispatchOne(std::any argument) {
    objTemp[0] = argument;
    // Its own list: a nested one-argument dispatch replaces objTemp under this one.
    const std::array<std::any, 1> list{std::move(argument)};
    Dispatch(std::span<const std::any>(list));
}

std::string EventDispatcher::ToString() const {
    return "[EventsDispatcher] " + std::to_string(delegates.size());
}

EventDispatcher& operator+(EventDispatcher& dispatcher, const Listener& listener) {
    dispatcher.AttachListener(listener);
    return dispatcher;
}

EventDispatcher& operator-(EventDispatcher& dispatcher, const Listener& listener) {
    dispatcher.RemoveListener(listener);
    return dispatcher;
}

}  // namespace hop
