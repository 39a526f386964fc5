#pragma once
// KeyTap: a keyboard shortcut for an on-screen control. Pressing `key` taps the control through
// the platform's touch input, as a finger would (down and up at its centre, reported over the next
// two frames), so the control behaves exactly as when touched. The control is the ScreenButton on
// the same object, or else its ObserverCollider seen through the main camera.
//
// `key` names a key: a letter or digit ("M", "3"), or "Return", "Space", "Backspace", "Tab",
// "Escape", "Up", "Down", "Left", "Right", "F1".."F12". An unknown name is reported once and the
// shortcut stays off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/input/input.h"
#include "hop/platform/math/vector.h"

namespace hop {

class KeyTap : public Behaviour {
  public:
    std::string key;

    static std::optional<KeyCode> ParseKey(std::string_view name);
    // The screen point (pixels, origin bottom-left) the tap lands on; none without a control.
    std::optional<Vector2> TapPoint() const;
    static std::optional<Vector2> TapPointOf(const GameObject& control);
    // Taps `control` through the touch input as the shortcut does; false when it has no control,
    // or a tap was made this frame already (two must not interleave their finger events).
    static bool Tap(const GameObject& control);

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

    // Finger ids used for taps: above any the window reports for the mouse or emulated touches.
    static constexpr int kFingerId = 1000;

    // Forgets the last tap's frame: frame counts start again with every engine.
    static void ForgetTaps() { lastTapFrame_ = -1; }

  private:
    KeyCode code_ = KeyCode::None;
    static inline int64_t lastTapFrame_ = -1;
};

}  // namespace hop
