#pragma once
/// \file
/// Keyframes that run other keyframes: in order (SequenceKeyFrame), side by side
/// (SimultaneousKeyFrame), or after a wait (TimeKeyFrame). A group starts, updates and stops its
/// children itself; the scheduler sees only the group. Sequence and parallel groups announce each
/// child that ends through the scheduler's Finished event (Animate::Instance()).
/// Missing (null) children are reported as errors and left out.
#include <cstdint>
#include <vector>

#include "hop/animate/keyframe.h"

namespace hop {

/// Runs KeyFrames one after another. The next child starts in the frame the previous one ends and
/// gets its first update in the next frame. Gives way to a sequence with the same id, or to
/// whatever its current child gives way to. Stopping the sequence does not stop its child.
/// A Finished handler of a child may start the sequence again (the way to loop it): the new round
/// begins with its first child, and the ended child is stopped unless it is that first child.
class SequenceKeyFrame : public KeyFrameBase {
  public:
    /// Takes the children, in order; null ones are reported and left out.
    SequenceKeyFrame(int id, std::vector<KeyFramePtr> keyFrames);

    int index = 0;  ///< Position in KeyFrames of the running child; 0 at Start.
    std::vector<KeyFramePtr> KeyFrames;  ///< The children, in the order they run.

    void Start() override;
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    bool Holds(const IAnimateKeyFrame& keyFrame) const override;

  private:
    /// Counts the starts, so that an update notices a restart made by a Finished handler.
    std::uint32_t starts_ = 0;
};

/// Runs KeyFrames side by side; children leave the running list as they end (they are not
/// stopped) and the group ends when none is left. Gives way to a parallel group with the same id,
/// or to whatever one of its first n children gives way to, n being the number still running.
/// The update walks the running list; a Finished handler of a child may start the group again,
/// which ends that walk (the new run has every child started and running).
class SimultaneousKeyFrame : public KeyFrameBase {
  public:
    /// Takes the children; null ones are reported and left out.
    SimultaneousKeyFrame(int id, std::vector<KeyFramePtr> keyFrames);

    std::vector<KeyFramePtr> KeyFrames;  ///< The children, all started by Start.

    void Start() override;
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    bool Holds(const IAnimateKeyFrame& keyFrame) const override;

  private:
    std::vector<KeyFramePtr> playingFrames;
    std::uint32_t starts_ = 0;
};

/// Waits StartTime seconds, then replaces the running keyframe its child gives way to (passing
/// over itself and any group holding it), starts the child and forwards updates to it; it ends
/// with the child. Gives way to a TimeKeyFrame holding the same child, or to whatever its child
/// gives way to. Stopping it does not stop the child.
class TimeKeyFrame : public KeyFrameBase {
  public:
    /// Starts `keyFrame` after `startTime` seconds; a null one is reported.
    TimeKeyFrame(int id, float startTime, KeyFramePtr keyFrame);

    float StartTime = 0;   ///< The wait, seconds.
    float Elapsed = 0;     ///< Seconds of frame time waited since Start.
    KeyFramePtr KeyFrame;  ///< The child.
    bool Started = false;  ///< Set once the child has been started.

    void Start() override;
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    bool Holds(const IAnimateKeyFrame& keyFrame) const override;
};

}  // namespace hop
