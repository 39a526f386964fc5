#include "effects/event_dispatcher.h"

namespace hop {

int32_t EventDispatcher::IndexOf(const Listener& listener) const {
    for (std::size_t i = 0; i < delegates.size(); ++i)
        if (delegates[i] == listener) return static_cast<int32_t>(i);
    return -1;
}

void EventDispatcher::AttachListener(const Listener& listener) {
    if (IndexOf(listener) < 0) delegates.push_back(listener);
}

void EventDispatcher::RemoveListener(const Listener& listener) {
    int32_t p = IndexOf(listener);
    if (p < 0) return;
    // The list shifts left under the running dispatch's cursor. A listener attached during the
    // dispatch lies beyond its end and leaves the dispatch's range as it is.
    if (dispatching && p < count) {
        --count;
        if (p <= idx) --idx;
    }
    delegates.erase(delegates.begin() + p);
}

bool EventDispatcher::HasListener(const Listener& listener) const { return IndexOf(listener) >= 0; }

void EventDispatcher::Dispatch(std::span<const std::any> arguments) {
    // Cleared also when a listener throws, so that a later removal is not taken for one made
    // during a dispatch.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{dispatching};
    dispatching = true;
    idx = 0;
    count = static_cast<int32_t>(delegates.size());
    while (idx < count) {
        // A copy: the listener may remove itself (or attach others) while it runs.
        Listener current = delegates[static_cast<std::size_t>(idx)];
        current(arguments);
        ++idx;
    }
}

void EventDispatcher::DispatchOne(std::any argument) {
    objTemp[0] = std::move(argument);
    Dispatch(std::span<const std::any>(objTemp));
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
