#pragma once
/// \file
/// Eased keyframes: move, rotate or scale a transform, or fade a material, over a duration with an
/// easing kind and a start delay. The start value and the start time are taken when the keyframe is
/// constructed (Start does nothing), so a keyframe started later is already advanced by the time
/// passed. Time is the engine clock (Time::time): each keyframe steps its record as a clock track
/// of the motion core (ClockTrackOf, hop/platform/math/track.h). Each gives way to a keyframe of
/// the same class on the same transform.
#include "hop/animate/keyframe.h"
#include "hop/animate/tween_records.h"
#include "hop/platform/math/ease.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/track.h"

namespace hop {

class Material;
class Transform;

/// An eased keyframe on a transform. `Channel` says which value it eases: its Record type, its
/// Name (in error messages), Read(transform) for the start value, Fallback when the transform is
/// missing at construction, and Write(transform, value).
template <class Channel>
class EasedTransformKeyFrame : public SourceKeyFrame<Ref<Transform>> {
  public:
    using Record = typename Channel::Record;     ///< The tween record kept by the keyframe.
    using Value = decltype(Record::tweenValue);  ///< The eased value (a Vector3).

    /// `speed` is the duration in seconds. Defined for the channels below.
    EasedTransformKeyFrame(int id, Transform* src, Value dst, float speed, float delay, Ease ease);

    bool Update() override;

    /// The keyframe's tween record: its start time and value, delay, duration and state.
    const Record& Tween() const { return tween; }

  private:
    Record tween;
    Track<Value> track_;  ///< the record as a clock track, taken when the keyframe is built
};

namespace animate_detail {
/// The world position.
struct WorldPositionChannel {
    using Record = TweenPositionObject;
    static constexpr const char* Name = "MoveToKeyFrameParam";
    static Vector3 Read(const Transform& t);
    static Vector3 Fallback() { return {}; }
    static void Write(Transform& t, Vector3 v);
};
/// The world Euler angles (degrees), each angle on its own and without wrapping.
struct WorldEulerChannel {
    using Record = TweenRotationObject;
    static constexpr const char* Name = "RotateToKeyFrameParam";
    static Vector3 Read(const Transform& t);
    static Vector3 Fallback() { return {}; }
    static void Write(Transform& t, Vector3 v);
};
/// The local scale (kept in a position record).
struct LocalScaleChannel {
    using Record = TweenPositionObject;
    static constexpr const char* Name = "ScaleToKeyFrameParam";
    static Vector3 Read(const Transform& t);
    static Vector3 Fallback() { return Vector3::one(); }
    static void Write(Transform& t, Vector3 v);
};
}  // namespace animate_detail

/// Eases the world position.
class MoveToKeyFrameParam final
    : public EasedTransformKeyFrame<animate_detail::WorldPositionChannel> {
  public:
    using EasedTransformKeyFrame::EasedTransformKeyFrame;
};

/// Eases the world Euler angles (degrees), each angle on its own and without wrapping.
class RotateToKeyFrameParam final
    : public EasedTransformKeyFrame<animate_detail::WorldEulerChannel> {
  public:
    using EasedTransformKeyFrame::EasedTransformKeyFrame;
};

/// Eases the local scale (kept in a position record).
class ScaleToKeyFrameParam final
    : public EasedTransformKeyFrame<animate_detail::LocalScaleChannel> {
  public:
    using EasedTransformKeyFrame::EasedTransformKeyFrame;
};

/// Eases the alpha of a material's main colour ("_Color"), keeping its red, green and blue. Gives
/// way to an AlphaToParam with the same id.
class AlphaToParam : public KeyFrameBase {
  public:
    /// `speed` is the duration in seconds.
    AlphaToParam(int id, Material* target, float destination, float speed, float delay, Ease ease);

    Ref<Material> Target;  ///< The material faded (not owned); a destroyed one ends the keyframe.
    float Speed = 0;       ///< The duration in seconds, as given.

    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return animate_detail::SameClassAndField(*this, other, &AlphaToParam::Id);
    }
    /// The keyframe's tween record: its start time and alpha, delay, duration and state.
    const TweenAlphaObject& Tween() const { return tween; }

  private:
    TweenAlphaObject tween;
    Track<float> track_;  ///< the record as a clock track, taken when the keyframe is built
};

}  // namespace hop
