#pragma once
/// \file
/// Keyframes that move, rotate or scale a transform at a speed, without easing.
///
/// Two speed models occur:
/// - progress: a progress value grows by frame time x Speed, so the way takes 1/Speed seconds;
///   the value is interpolated from the start to the destination at that progress (0..1);
/// - approach: each frame the value covers the fraction frame time x Speed (clamped to 0..1) of
///   the remaining way and ends by a distance test.
/// Each gives way to a keyframe of the same class on the same transform. A transform that is
/// missing or destroyed is reported as an error and ends the keyframe.
#include "hop/animate/keyframe.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// Progress model on the local position. The frame in which the progress passes 1 writes exactly
/// Destination and ends the keyframe; a progress of exactly 1 keeps it for one more frame.
class MoveToKeyFrame : public ProgressKeyFrame<Ref<Transform>, Vector3> {
  public:
    /// Not used by this keyframe, which ends on its progress alone.
    static constexpr float MinArrivalDistance = 0.005f;

    /// (id, transform, destination local position, speed in progress a second).
    using ProgressKeyFrame::ProgressKeyFrame;

    void Start() override;
    bool Update() override;

  private:
    bool isPlaying = false;
};

/// Progress model on the local rotation (spherical); ends once within 0.05 degrees of Destination,
/// which it then sets exactly.
class RotateToKeyFrame : public ProgressKeyFrame<Ref<Transform>, Quaternion> {
  public:
    static constexpr float MinArrivalDistance = 0.05f;  ///< Arrival angle, degrees.

    /// (id, transform, destination local rotation, speed in progress a second).
    using ProgressKeyFrame::ProgressKeyFrame;

    void Start() override;
    bool Update() override;
};

/// Progress model on the local scale; ends once within 0.05 of Destination, which it then sets
/// exactly.
class ScaleToKeyFrame : public ProgressKeyFrame<Ref<Transform>, Vector3> {
  public:
    static constexpr float MinArrivalDistance = 0.05f;  ///< Arrival distance of the scale vector.

    /// (id, transform, destination local scale, speed in progress a second).
    using ProgressKeyFrame::ProgressKeyFrame;

    void Start() override;
    bool Update() override;
};

/// Approach model: turns the transform about the world axis Around through the world point Point,
/// from its local z angle towards EndAngle (degrees). The increments applied add up to EndAngle
/// minus the start angle.
class RotateAroundKeyFrame : public SourceKeyFrame<Ref<Transform>> {
  public:
    static constexpr float MinArrivalDistance = 0.005f;  ///< Arrival angle, degrees.

    /// Turns `src` about the world axis `around` through the world point `point` to the angle
    /// `end` (degrees); `speed` is the fraction of the remaining way covered a second.
    RotateAroundKeyFrame(int id, Transform* src, Vector3 point, Vector3 around, float end,
                         float speed);

    float Speed = 0;     ///< Fraction of the remaining way a second.
    float EndAngle = 0;  ///< Degrees.
    Vector3 Point;       ///< World point the axis passes through.
    Vector3 Around;      ///< World axis.
    float Elapsed = 0;   ///< Reset by Start; not advanced by this keyframe.

    void Start() override;
    bool Update() override;

  private:
    float curAngle = 0;
    float lastAngle = 0;
};

}  // namespace hop
