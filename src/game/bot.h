#pragma once
// The built-in bot: plays the game as a player would, by looking at the scene (where the ball is,
// what blocks the way ahead, which buttons are up) and tapping through the platform input. It uses
// only the engine's scene look-ups and input, never the game's components, so the game sees its
// taps exactly as a finger's. `hopball --bot` and the scenario tests use it. A tap lasts one frame:
// the finger goes down before one frame and up before the next.
#include "platform/math/vector.h"

namespace hop {

class Bot {
  public:
    // Looks at the running scene and queues this frame's finger events.
    void BeforeFrame();
    int taps() const { return taps_; }

  private:
    void Tap(Vector3 world);
    // The height the ball should hop from, for the gate ahead.
    float TargetHeight(Vector3 ball) const;

    static constexpr int kFinger = 1;
    bool fingerDown_ = false;
    float sinceTap_ = 1.0f;
    float waitBeforeButton_ = 0;
    int taps_ = 0;
};

}  // namespace hop
