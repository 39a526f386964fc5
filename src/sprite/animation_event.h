#pragma once
/// \class hop::Animation2DEvent
/// Animation2DEvent: one clip of a sprite animation (clips are called events throughout): its rate,
/// its behaviour bits and its frames in playing order.
#include <memory>
#include <vector>

#include "hop/sprite/animation_frame.h"
#include "hop/sprite/animation_types.h"

namespace hop {

using Animation2DFrames = std::vector<Animation2DFrame>;

class Animation2DEvent {
  public:
    /// No frame array at all.
    Animation2DEvent() = default;
    /// Stores the three as given; the frame array is shared, not copied.
    Animation2DEvent(float fps, AnimationFlags flags, std::shared_ptr<Animation2DFrames> frames)
        : Fps(fps), Flags(flags), Frames(std::move(frames)) {}
    /// A new array of `framesNo` empty frame slots.
    Animation2DEvent(float fps, int flags, int framesNo);

    float Fps = 0;                                      ///< frames per second
    AnimationFlags Flags = AnimationFlags::EVENT_ONCE;  ///< how the clip plays
    std::shared_ptr<Animation2DFrames> Frames;          ///< the frames, shared by copies

    /// Whether Flags has EVENT_LOOP, EVENT_HIDE_AFTER_STOPPED, EVENT_DONT_STOP_WAV.
    ///@{
    bool Loop() const { return HasFlag(Flags, AnimationFlags::EVENT_LOOP); }
    bool HideAfterStop() const { return HasFlag(Flags, AnimationFlags::EVENT_HIDE_AFTER_STOPPED); }
    bool DontStopWav() const { return HasFlag(Flags, AnimationFlags::EVENT_DONT_STOP_WAV); }
    ///@}

    /// Number of frames (0 without a frame array).
    int FrameCount() const { return Frames ? static_cast<int>(Frames->size()) : 0; }

    /// Stores `frame` at Frames[idx]; throws std::out_of_range for an index outside the array
    /// (nothing changes).
    void SetFrame(int idx, const Animation2DFrame& frame);
};

}  // namespace hop
