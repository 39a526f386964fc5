#include "hop/animate/tween_records.h"

#include "hop/platform/base/time.h"
#include "hop/platform/data/number_text.h"

namespace hop {

void BaseTweenObject::Init() {
    _id = "tween";
    AppendFloat(_id, Time::time());
}

void BaseTweenObject::CopyTween(const BaseTweenObject& tween) {
    totalTime = tween.totalTime;
    delay = tween.delay;
    ease = tween.ease;
    _tweenType = tween._tweenType;
}

}  // namespace hop
