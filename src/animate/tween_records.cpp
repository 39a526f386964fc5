#include "animate/tween_records.h"

#include <charconv>

#include "platform/base/time.h"

namespace hop {

void BaseTweenObject::Init() {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Time::time());
    _id = "tween";
    if (ec == std::errc()) _id.append(digits, end);
}

void BaseTweenObject::CopyTween(const BaseTweenObject& tween) {
    totalTime = tween.totalTime;
    delay = tween.delay;
    ease = tween.ease;
    _tweenType = tween._tweenType;
}

}  // namespace hop
