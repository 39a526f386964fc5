#pragma once
// The built-in bot: plays the game as a player would, by looking at the scene (where the ball and
// the next score gate are, what blocks the gate) and tapping through the platform input. It never
// calls game code. A tap lasts one frame: the finger goes down before one frame and up before the
// next.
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
