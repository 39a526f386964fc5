#pragma once
/// \file
/// A replay the game plays into the engine's input in place of the player's devices: a run being
/// watched. While it plays, the loops feed its events and take its frame times (RunInputs in the
/// game's executable), and the window passes on none of the player's input, only Escape (or a
/// pad's B or Back), which stops it. Its screen size lines apply to Screen while it plays; Stop
/// puts back the size of its start. One at a time, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "hop/platform/input/input_replay.h"

namespace hop {

/// The replay being played (see the file's description).
class ReplayPlayback {
  public:
    /// Plays `replay` from the next frame the loop begins; `onFocus` is told its focus lines.
    /// Replaces one playing.
    static void Start(Replay replay, std::function<void(bool)> onFocus);
    /// Stops it (nothing when none plays); asked for by the player's Escape, or by the game.
    static void Stop();
    /// Whether one is playing (it may have played all its frames: finished()).
    static bool active() { return state_ != nullptr; }
    /// True once every frame of the replay was fed (or when none plays).
    static bool finished();
    /// The seed of the run starting now, from the replay's seed line for its next frame, taken
    /// once; nullopt when none plays or it names none.
    static std::optional<uint32_t> TakeSeed();
    /// The loops, at the start of each frame before the devices' events: feeds the replay's next
    /// frame into `device` (nothing when none plays or it has finished). Before its first frame
    /// the device forgets what is held or queued (its observer stays).
    static void BeginFrame(InputDevice& device);
    /// The frame's time: the replay's while it plays and sets one, else `fallback`.
    static float FrameTime(float fallback);

  private:
    struct State;
    static std::unique_ptr<State> state_;
};

}  // namespace hop
