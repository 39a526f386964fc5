/*
 * Turns a key press into a synthetic finger tap on the control of the same object. Start resolves
 * the key name once into a code, Update watches that code and gives way to text entry and the
 * focus ring, and Tap finds the control's screen point and sends finger down and up there. The
 * frame of the last tap is shared by all instances, so it has to be forgotten when an engine
 * starts.
 */
#include "game/menu/key_tap.h"

#include <cctype>

#include "game/menu/focus_scope.h"
#include "game/menu/screen_button.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/runtime/engine_system.h"

namespace hop {

HOP_REGISTER_COMPONENT(KeyTap)
// A second engine in one process (a test, a checker replaying runs) counts frames from 0 again.
HOP_ON_ENGINE_START(KeyTap::ForgetTaps)

std::optional<KeyCode> KeyTap::ParseKey(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // Either case works: 'm' and 'M' both lie 12 past 'a', giving the code 12 after
        // KeyCode::A. The unsigned char above matters, as isalpha and isdigit are undefined for
        // negative char values.
        if (std::isalpha(c))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::tolower(c) - 'a'));
        if (std::isdigit(c))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        KeyCode code;
    };
    static constexpr Named kNamed[] = {
        {"Return", KeyCode::Return},       {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"Escape", KeyCode::Escape},       {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},      {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},
    };
    for (const Named& n : kNamed)
        if (n.name == name) return n.code;
    // "F12" builds f as 1, then 12, and lands 11 codes after F1. "F0" and "F13" are out of range
    // and end as no key, as does "F1x" at its letter.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int f = 0;
        for (char ch : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
            f = f * 10 + (ch - '0');
        }
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return std::nullopt;
}

std::optional<Vector2> KeyTap::TapPoint() const { return TapPointOf(*gameObject()); }

std::optional<Vector2> KeyTap::TapPointOf(const GameObject& control) {
    if (const auto* b = control.GetComponent<ScreenButton>()) {
        const Rect r = b->layout.screenRect();
        return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    if (auto* c = control.GetComponent<ObserverCollider>()) {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        // A collider lives in the world, so its centre goes through the main camera; a screen
        // button's rectangle is in screen pixels already.
        const Vector3 s = cam->WorldToScreenPoint(c->RecalculateBounds().center);
        return Vector2{s.x, s.y};
    }
    return std::nullopt;
}

void KeyTap::Start() {
    if (auto k = ParseKey(key)) {
        code_ = *k;
    } else {
        code_ = KeyCode::None;
        Debug::LogWarning("KeyTap on \"" + gameObject()->name + "\": unknown key name \"" + key +
                          "\"");
    }
}

void KeyTap::Update() {
    if (code_ == KeyCode::None || !Input::GetKeyDown(code_)) return;
    // While a name field takes typing, keys type: they are no shortcuts.
    if (Input::device().textInput()) return;
    // While the focus ring shows, Enter presses the focused button instead (FocusScope).
    if (code_ == KeyCode::Return && FocusScope::RingShown()) return;
    Tap(*gameObject());
}

bool KeyTap::Tap(const GameObject& control) {
    const std::optional<Vector2> at = TapPointOf(control);
    // Leaving before the frame is recorded means a control without a tap point does not use up
    // this frame's one tap.
    if (!at) return false;
    // One tap per frame: two shortcuts on one key must not interleave their finger events.
    if (lastTapFrame_ == Time::frameCount()) return false;
    InputDevice& d = Input::device();
    // The earlier tap's finger has not lifted yet, and a second down on the same id would mix the
    // two.
    if (d.IsFingerDown(kFingerId)) return false;
    lastTapFrame_ = Time::frameCount();
    const InputSource source = d.lastSource();
    d.FingerDown(kFingerId, *at);
    d.FingerUp(kFingerId, *at);
    d.SetLastSource(source);  // the key is still what the player last used
    return true;
}

void KeyTap::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("key", key);
}

}  // namespace hop
