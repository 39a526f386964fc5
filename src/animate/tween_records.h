#pragma once
/// \file
/// Tween records: the timing and values of one eased tween. The eased keyframes keep one each;
/// StageTween edits them as scene data (totalTime, delay, ease and tweenValue are reflected).
#include <cstdint>
#include <string>

#include "hop/animate/ease.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/math/vector.h"

namespace hop {

enum class TweenType : int32_t { TweenPosition = 0, TweenRotation = 1, TweenAlpha = 2 };

class BaseTweenObject {
  public:
    BaseTweenObject() = default;

    float totalTime = 0;  ///< seconds
    float delay = 0;      ///< seconds after startTime before the tween runs
    Ease ease = Ease::Linear;

    TweenType tweenType() const { return _tweenType; }
    void SetTweenType(TweenType v) { _tweenType = v; }
    float startTime() const { return _startTime; }
    void SetStartTime(float v) { _startTime = v; }
    bool ended() const { return _ended; }
    void SetEnded(bool v) { _ended = v; }
    bool canStart() const { return _canStart; }
    void SetCanStart(bool v) { _canStart = v; }
    const std::string& id() const { return _id; }
    void SetId(std::string v) { _id = std::move(v); }

    /// Gives the record the id "tween" followed by the clock now (seconds, shortest decimal).
    void Init();
    /// Copies totalTime, delay, ease and the tween type; timing, flags and id stay.
    void CopyTween(const BaseTweenObject& tween);

  protected:
    void ReflectBase(FieldVisitor& v) {
        v("totalTime", totalTime);
        v("delay", delay);
        v("ease", ease);
    }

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
    Vector3 tweenValue;
    Vector3 startValue() const { return _startValue; }
    void SetStartValue(Vector3 v) { _startValue = v; }
    void Reflect(FieldVisitor& v) {
        ReflectBase(v);
        v("tweenValue", tweenValue);
    }

  private:
    Vector3 _startValue;
};

/// Target world Euler angles in degrees.
class TweenRotationObject : public BaseTweenObject {
  public:
    TweenRotationObject() { SetTweenType(TweenType::TweenRotation); }
    Vector3 tweenValue;
    Vector3 startValue() const { return _startValue; }
    void SetStartValue(Vector3 v) { _startValue = v; }
    void Reflect(FieldVisitor& v) {
        ReflectBase(v);
        v("tweenValue", tweenValue);
    }

  private:
    Vector3 _startValue;
};

/// Target alpha.
class TweenAlphaObject : public BaseTweenObject {
  public:
    TweenAlphaObject() { SetTweenType(TweenType::TweenAlpha); }
    float tweenValue = 0;
    float startValue() const { return _startValue; }
    void SetStartValue(float v) { _startValue = v; }
    void Reflect(FieldVisitor& v) {
        ReflectBase(v);
        v("tweenValue", tweenValue);
    }

  private:
    float _startValue = 0;
};

}  // namespace hop
