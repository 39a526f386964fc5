#pragma once
/// \file
/// One raw platform input as the devices push it into InputDevice, stamped with the frame that
/// consumes it. Replays record and play these (input_replay.h).
#include <cstdint>

#include "hop/platform/math/vector.h"

namespace hop {

struct InputEvent {
    enum class Kind : uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Focus,      ///< id 1: the window gained focus, 0: lost it
        FrameTime,  ///< value: seconds each frame lasts from this frame on
        Screen,     ///< pos: the screen's size in pixels from this frame on
        End,        ///< the run ended before this frame
        Seed,  ///< a run of the game starts at this frame, its random source seeded with `seed`
    };
    int64_t frame = 0;
    Kind kind = Kind::FingerDown;
    int id = 0;  ///< finger id, key code, mouse button or focus state
    Vector2 pos;
    float value = 0;
    uint32_t seed = 0;
};

/// Told of every raw input a device pushes, before InputDevice filters it.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void OnInput(const InputEvent& e) = 0;
};

}  // namespace hop
