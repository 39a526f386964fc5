/*
 * Lists the tween fields for a visitor, the three shared ones ahead of each record's own
 * tweenValue, and stamps or copies the common settings.
 */
#include "hop/animate/tween_records.h"

#include "hop/platform/base/time.h"
#include "hop/platform/data/number_text.h"
#include "hop/platform/data/reflect.h"

namespace hop {

void BaseTweenObject::ReflectBase(FieldVisitor& v) {
    v("totalTime", totalTime);
    v("delay", delay);
    v("ease", ease);
}

void TweenPositionObject::Reflect(FieldVisitor& v) {
    ReflectBase(v);
    v("tweenValue", tweenValue);
}

void TweenRotationObject::Reflect(FieldVisitor& v) {
    ReflectBase(v);
    v("tweenValue", tweenValue);
}

void TweenAlphaObject::Reflect(FieldVisitor& v) {
    ReflectBase(v);
    v("tweenValue", tweenValue);
}

void BaseTweenObject::Init() {
    // Records stamped at the same clock reading get the same id.
    _id = "tween";
    AppendFloat(_id, Time::time());
}

// The type is copied too, so copying between different record classes changes the target's type.
void BaseTweenObject::CopyTween(const BaseTweenObject& tween) {
    totalTime = tween.totalTime;
    delay = tween.delay;
    ease = tween.ease;
    _tweenType = tween._tweenType;
}

}  // namespace hop
