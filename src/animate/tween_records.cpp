#include "animate/tween_records.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/time.h"

namespace hop {

namespace {
// The shortest decimal text that reads back as `v`, as std::to_chars writes it; built on
// snprintf because not every standard library the game builds with has to_chars for floats.
void AppendShortest(std::string& out, float v) {
    char digits[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(digits, nullptr) == v) break;
    }
    out += digits;
}
}  // namespace

void BaseTweenObject::Init() {
    _id = "tween";
    AppendShortest(_id, Time::time());
}

void BaseTweenObject::CopyTween(const BaseTweenObject& tween) {
    totalTime = tween.totalTime;
    delay = tween.delay;
    ease = tween.ease;
    _tweenType = tween._tweenType;
}

}  // namespace hop
