/*
 * Creates clips with a frame array of their own and replaces single frames in it; clip copies
 * share the array, so a write through one shows in all.
 */
#include "hop/sprite/animation_event.h"

#include <stdexcept>
#include <string>

namespace hop {

// A negative framesNo gives an empty array, not a null one, so SetFrame then throws for every
// index.
Animation2DEvent::Animation2DEvent(float fps, int flags, int framesNo)
    : Fps(fps),
      Flags(static_cast<AnimationFlags>(flags)),
      Frames(std::make_shared<Animation2DFrames>(
          static_cast<std::size_t>(framesNo < 0 ? 0 : framesNo))) {}

void Animation2DEvent::SetFrame(int idx, const Animation2DFrame& frame) {
    // With 4 frames, 0 to 3 pass and 4 throws.
    if (!Frames || idx < 0 || idx >= FrameCount())
        throw std::out_of_range("Animation2DEvent::SetFrame: frame " + std::to_string(idx) +
                                " is outside the clip's " + std::to_string(FrameCount()) +
                                " frames");
    (*Frames)[static_cast<std::size_t>(idx)] = frame;
}

}  // namespace hop
