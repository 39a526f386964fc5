#include "animate/eased_keyframes.h"

#include "animate/equations.h"
#include "platform/math/quaternion.h"
#include "platform/runtime/time.h"

namespace hop {

namespace animate_detail {
void CheckDelay(BaseTweenObject& tween) {
    if (Time::time() > tween.startTime() + tween.delay && !tween.canStart())
        tween.SetCanStart(true);
}
bool InsideDuration(const BaseTweenObject& tween) {
    return tween.totalTime != 0 &&
           Time::time() <= tween.totalTime + tween.startTime() + tween.delay;
}
float TweenTime(const BaseTweenObject& tween) {
    return Time::time() - (tween.startTime() + tween.delay);
}
}  // namespace animate_detail

namespace {

using namespace animate_detail;

// Fills a tween record; `start` is the value read now.
template <class Tween, class Value>
void SetUp(Tween& tw, Value start, Value dst, float duration, float delay, Ease ease) {
    tw.ease = ease;
    tw.totalTime = duration;
    tw.SetStartValue(start);
    tw.tweenValue = dst;
    tw.SetStartTime(Time::time());
    tw.delay = delay;
    tw.SetCanStart(delay == 0);
    tw.Init();
}

float Eased(float t, float b, float c, float d, Ease ease) {
    return Equations::ChangeFloat(t, b, c, d, ease);
}
Vector3 Eased(float t, Vector3 b, Vector3 c, float d, Ease ease) {
    return Equations::ChangeVector(t, b, c, d, ease);
}

// One tween step of a record: the eased value while inside the duration, else the exact target
// (and the record ends). Returns whether the keyframe keeps running. A keyframe run again after
// it ended is past its duration and so places the target and ends again.
template <class Tween, class Apply>
bool Step(Tween& tw, Apply apply) {
    CheckDelay(tw);
    if (!tw.canStart()) return true;
    const auto start = tw.startValue();
    if (InsideDuration(tw)) {
        apply(Eased(TweenTime(tw), start, tw.tweenValue - start, tw.totalTime, tw.ease));
        return true;
    }
    tw.SetEnded(true);
    apply(tw.tweenValue);
    return false;
}

}  // namespace

// --- EasedTransformKeyFrame -------------------------------------------------------------------
template <class Channel>
EasedTransformKeyFrame<Channel>::EasedTransformKeyFrame(int id, Transform* src, Value dst,
                                                        float speed, float delay, Ease ease)
    : SourceKeyFrame(id, src) {
    Transform* t = Live(Source, Channel::Name, "the transform");
    SetUp(tween, t ? Channel::Read(*t) : Channel::Fallback(), dst, speed, delay, ease);
}

template <class Channel>
bool EasedTransformKeyFrame<Channel>::Update() {
    Transform* t = Live(Source, Channel::Name, "the transform");
    if (!t) return false;
    return Step(tween, [t](Value v) { Channel::Write(*t, v); });
}

template class EasedTransformKeyFrame<WorldPositionChannel>;
template class EasedTransformKeyFrame<WorldEulerChannel>;
template class EasedTransformKeyFrame<LocalScaleChannel>;

// --- AlphaToParam -----------------------------------------------------------------------------
AlphaToParam::AlphaToParam(int id, Material* target, float destination, float speed, float delay,
                           Ease ease)
    : KeyFrameBase(id), Target(target), Speed(speed) {
    Material* m = Live(Target, "AlphaToParam", "the material");
    SetUp(tween, m ? m->color().a : 0.0f, destination, speed, delay, ease);
}

bool AlphaToParam::Update() {
    Material* m = Live(Target, "AlphaToParam", "the material");
    if (!m) return false;
    return Step(tween, [m](float alpha) {
        Color c = m->color();
        c.a = alpha;
        m->SetColor(c);
    });
}

}  // namespace hop
