#pragma once
/// \class hop::Behaviour
/// Behaviour: a component with per-frame hooks. Within a frame the engine calls, for every
/// behaviour that is enabled and active in the hierarchy:
///   Start        once, before the first Update in which it is enabled and active
///   Update       every frame, after the physics steps
///   LateUpdate   every frame, after all Updates
///   OnGUI        once per GUI pass, after the world is drawn
/// Physics calls OnCollisionEnter / OnTriggerEnter / OnTriggerExit after each step, and the
/// window calls OnApplicationFocus when it gains or loses focus.
///
/// The scene keeps, per message (Update, LateUpdate, OnGUI), the behaviours whose type overrides
/// it, so a pass visits only those. Typed creation (AddComponent<T>, the registry) records what a
/// type overrides through MakeComponent; a behaviour made any other way is visited by every pass.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "hop/platform/core/component.h"

namespace hop {

class Collider;
struct Collision;

/// A component with per-frame hooks (see the file's description for their order).
class Behaviour : public Component {
  public:
    /// Once, before the first Update in which it is enabled and active.
    virtual void Start() {}
    /// Every frame, after the physics steps.
    virtual void Update() {}
    /// Every frame, after all Updates.
    virtual void LateUpdate() {}
    /// Once per GUI pass, after the world is drawn.
    virtual void OnGUI() {}
    /// After a physics step in which its object's collider began touching another.
    virtual void OnCollisionEnter(const Collision&) {}
    /// After a physics step in which a trigger overlap with the given collider began.
    virtual void OnTriggerEnter(Collider&) {}
    /// After a physics step in which a trigger overlap with the given collider ended.
    virtual void OnTriggerExit(Collider&) {}
    /// When the window gains (true) or loses (false) the focus.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    /// Whether Start has run.
    bool started() const { return started_; }

    /// The per-frame messages, as bits of a mask and as indices of the scene's lists.
    enum Message : uint8_t {
        kUpdate,       ///< Update
        kLateUpdate,   ///< LateUpdate
        kGUI,          ///< OnGUI
        kMessageCount  ///< how many there are
    };
    static constexpr uint8_t kAllMessages = (1u << kMessageCount) - 1;  ///< every message's bit

    /// A behaviour with the scene's list positions in its anchor.
    Behaviour() : Component(MakeAnchor<Anchor>()) { kind_ = Kind::Behaviour; }

  private:
    friend class Scene;
    friend class Lifecycle;
    template <class T, class... A>
    friend std::unique_ptr<T> MakeComponent(A&&... args);

    /// Positions in the scene's lists (all behaviours, then one per message) and in its start
    /// queue, for removal in constant time. Used only when the lists change, so they live in the
    /// anchor, leaving the behaviour's own memory to what a pass reads.
    struct Anchor : ObjectAnchor {
        uint32_t slot[kMessageCount + 1] = {};
        uint32_t startSlot = 0;
    };
    Anchor& lists() const { return static_cast<Anchor&>(*anchor()); }

    bool started_ = false;
    bool startQueued_ = false;
    uint8_t messages_ = kAllMessages;
    /// The cache lines the object spans (of its own type), for passes that fetch it ahead.
    uint8_t lines_ = 2;
};

namespace detail {
// True unless T's member is Behaviour's own (a private or overloaded one counts as overridden).
#define HOP_BEHAVIOUR_OVERRIDES(Name, Fn)                                       \
    template <class T>                                                          \
    constexpr bool Overrides##Name() {                                          \
        if constexpr (requires { &T::Fn; })                                     \
            return !std::is_same_v<decltype(&T::Fn), decltype(&Behaviour::Fn)>; \
        else                                                                    \
            return true;                                                        \
    }
HOP_BEHAVIOUR_OVERRIDES(Update, Update)
HOP_BEHAVIOUR_OVERRIDES(LateUpdate, LateUpdate)
HOP_BEHAVIOUR_OVERRIDES(GUI, OnGUI)
#undef HOP_BEHAVIOUR_OVERRIDES
}  // namespace detail

/// The per-frame messages behaviour type T overrides, as a mask of 1 << Behaviour::Message.
template <class T>
constexpr uint8_t MessagesOf() {
    return static_cast<uint8_t>(
        (detail::OverridesUpdate<T>() ? 1u << Behaviour::kUpdate : 0u) |
        (detail::OverridesLateUpdate<T>() ? 1u << Behaviour::kLateUpdate : 0u) |
        (detail::OverridesGUI<T>() ? 1u << Behaviour::kGUI : 0u));
}

/// Creates a component of type T; a behaviour learns which per-frame messages its type overrides.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        auto& b = static_cast<Behaviour&>(*c);
        b.messages_ = MessagesOf<T>();
        b.lines_ = sizeof(T) <= 64 ? 1 : 2;
    }
    return c;
}

}  // namespace hop
