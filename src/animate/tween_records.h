#pragma once
/// \file
/// Tween records: the timing and values of one eased tween. The eased keyframes keep one each;
/// StageTween edits them as scene data (totalTime, delay, ease and tweenValue are reflected). Both
/// step a record as a clock track of the motion core (ClockTrackOf, hop/platform/math/track.h).
#include <cstdint>
#include <string>

#include "hop/platform/math/ease.h"
#include "hop/platform/math/track.h"
#include "hop/platform/math/vector.h"

namespace hop {

class FieldVisitor;

/// What a tween record eases (StageTween ends a running tween of the same type when another
/// starts).
enum class TweenType : int32_t { TweenPosition = 0, TweenRotation = 1, TweenAlpha = 2 };

/// The timing and state shared by the tween records: duration, delay, easing kind, start time and
/// the flags the tweens' owners set as they run it.
class BaseTweenObject {
  public:
    BaseTweenObject() = default;

    float totalTime = 0;       ///< seconds
    float delay = 0;           ///< seconds after startTime before the tween runs
    Ease ease = Ease::Linear;  ///< The easing kind of the change.

    /// The kind of record (set by the derived class's constructor).
    ///@{
    TweenType tweenType() const { return _tweenType; }
    void SetTweenType(TweenType v) { _tweenType = v; }
    ///@}
    /// Engine clock (Time::time, seconds) at which the tween was added; the delay counts from it.
    ///@{
    float startTime() const { return _startTime; }
    void SetStartTime(float v) { _startTime = v; }
    ///@}
    /// Set once the tween is over (its time ran out, or another of its type replaced it).
    ///@{
    bool ended() const { return _ended; }
    void SetEnded(bool v) { _ended = v; }
    ///@}
    /// Set once the delay has passed (StageTween reads the start value from the object then).
    ///@{
    bool canStart() const { return _canStart; }
    void SetCanStart(bool v) { _canStart = v; }
    ///@}
    /// Tells tweens added at different times apart (see Init).
    ///@{
    const std::string& id() const { return _id; }
    void SetId(std::string v) { _id = std::move(v); }
    ///@}

    /// Gives the record the id "tween" followed by the clock now (seconds, shortest decimal).
    void Init();
    /// Copies totalTime, delay, ease and the tween type; timing, flags and id stay.
    void CopyTween(const BaseTweenObject& tween);

  protected:
    /// Visits the scene-data fields shared by the records: totalTime, delay and ease.
    void ReflectBase(FieldVisitor& v);

  private:
    TweenType _tweenType = TweenType::TweenPosition;
    float _startTime = 0;
    bool _ended = false;
    bool _canStart = false;
    std::string _id;
};

/// Target world position (or, for ScaleToKeyFrameParam, local scale).
class TweenPositionObject : public BaseTweenObject {
  public:
    TweenPositionObject() { SetTweenType(TweenType::TweenPosition); }
    /// The value the tween ends at.
    Vector3 tweenValue;
    /// The value the tween starts from, read from the object when its delay has passed.
    ///@{
    Vector3 startValue() const { return startValue_; }
    void SetStartValue(Vector3 v) { startValue_ = v; }
    ///@}
    /// Visits the scene-data fields: totalTime, delay, ease and tweenValue.
    void Reflect(FieldVisitor& v);

  private:
    Vector3 startValue_;
};

/// Target world Euler angles in degrees.
class TweenRotationObject : public BaseTweenObject {
  public:
    TweenRotationObject() { SetTweenType(TweenType::TweenRotation); }
    /// The value the tween ends at.
    Vector3 tweenValue;
    /// The value the tween starts from, read from the object when its delay has passed.
    ///@{
    Vector3 startValue() const { return startValue_; }
    void SetStartValue(Vector3 v) { startValue_ = v; }
    ///@}
    /// Visits the scene-data fields: totalTime, delay, ease and tweenValue.
    void Reflect(FieldVisitor& v);

  private:
    Vector3 startValue_;
};

/// Target alpha.
class TweenAlphaObject : public BaseTweenObject {
  public:
    TweenAlphaObject() { SetTweenType(TweenType::TweenAlpha); }
    /// The value the tween ends at.
    float tweenValue = 0;
    /// The value the tween starts from, read from the object when its delay has passed.
    ///@{
    float startValue() const { return startValue_; }
    void SetStartValue(float v) { startValue_ = v; }
    ///@}
    /// Visits the scene-data fields: totalTime, delay, ease and tweenValue.
    void Reflect(FieldVisitor& v);

  private:
    float startValue_ = 0;
};

/// The clock track of a record: from its start value to its tweenValue over totalTime seconds,
/// after its delay counted from its startTime, with its ease.
template <class Record>
Track<decltype(Record::tweenValue)> ClockTrackOf(const Record& record) {
    Track<decltype(Record::tweenValue)> track;
    track.from = record.startValue();
    track.to = record.tweenValue;
    track.duration = record.totalTime;
    track.delay = record.delay;
    track.start = record.startTime();
    track.SetEase(record.ease);
    return track;
}

}  // namespace hop
