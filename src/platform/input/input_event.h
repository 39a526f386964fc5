#pragma once
/// \file
/// One raw platform input as the devices push it into InputDevice, stamped with the frame that
/// consumes it. Replays record and play these (input_replay.h).
#include <cstdint>

#include "hop/platform/math/vector.h"

namespace hop {

/// One raw input of a run, as replays store it (input_replay.h).
struct InputEvent {
    /// What happened.
    enum class Kind : uint8_t {
        FingerDown,    ///< id: the finger; pos: where
        FingerMove,    ///< id: the finger; pos: where
        FingerUp,      ///< id: the finger; pos: where
        FingerCancel,  ///< id: the finger
        KeyDown,       ///< id: the key code
        KeyUp,         ///< id: the key code
        MouseDown,     ///< id: the button; pos: where
        MouseUp,       ///< id: the button; pos: where
        MouseMove,     ///< pos: where
        Focus,         ///< id 1: the window gained focus, 0: lost it
        FrameTime,     ///< value: seconds each frame lasts from this frame on
        Screen,        ///< pos: the screen's size in pixels from this frame on
        End,           ///< the run ended before this frame
        Seed,  ///< a run of the game starts at this frame, its random source seeded with `seed`
    };
    int64_t frame = 0;             ///< the frame it belongs to (from 0)
    Kind kind = Kind::FingerDown;  ///< what happened
    int id = 0;                    ///< finger id, key code, mouse button or focus state
    Vector2 pos;                   ///< screen pixels (origin bottom-left), or the screen's size
    float value = 0;               ///< a FrameTime's seconds
    uint32_t seed = 0;             ///< a Seed's seed
};

/// Told of every raw input a device pushes, before InputDevice filters it.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    /// One raw input (its frame is filled in by the recorder).
    virtual void OnInput(const InputEvent& e) = 0;
};

}  // namespace hop
