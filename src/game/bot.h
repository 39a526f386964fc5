#pragma once
// The built-in bot: plays the game as a player would, by looking at the scene (where the ball is,
// what blocks the way ahead, which buttons are up) and tapping through the platform input. It uses
// only the engine's scene look-ups and input, never the game's components, so the game sees its
// taps exactly as a finger's. `hopball --bot` and the scenario tests use it. A tap lasts one frame:
// the finger goes down before one frame and up before the next.
#include <optional>
#include <utility>

#include "platform/math/vector.h"

namespace hop {

class Bot {
  public:
    // An advising bot presses nothing: it only notes where it would tap, for a player outside
    // the process (the browser test) to tap there through the real input.
    explicit Bot(bool advise = false) : advise_(advise) {}
    // Looks at the running scene and queues this frame's finger events (or notes its advice).
    void BeforeFrame();
    int taps() const { return taps_; }
    // The advised tap, in screen pixels (origin bottom-left), if one is due; taking it clears it.
    std::optional<Vector2> TakeAdvice() { return std::exchange(advice_, std::nullopt); }

  private:
    void Tap(Vector3 world);
    // The height the ball should hop from, for the gate ahead.
    float TargetHeight(Vector3 ball) const;

    static constexpr int kFinger = 1;
    bool fingerDown_ = false;
    float sinceTap_ = 1.0f;
    float waitBeforeButton_ = 0;
    int taps_ = 0;
    bool advise_ = false;
    std::optional<Vector2> advice_;
};

}  // namespace hop
