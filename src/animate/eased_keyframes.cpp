#include "hop/animate/eased_keyframes.h"

#include "hop/animate/equations.h"
#include "hop/platform/base/time.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/render/material.h"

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

EaseFloat CurveOf(Ease ease, float*) { return Equations::Function(ease); }
EaseVector3 CurveOf(Ease ease, Vector3*) { return Equations::VectorFunction(ease); }

// Fills a tween record and what its step needs; `start` is the value read now.
template <class Tween, class Value>
void SetUp(Tween& tw, EasedStep<Value>& step, Value start, Value dst, float duration, float delay,
           Ease ease) {
    tw.ease = ease;
    tw.totalTime = duration;
    tw.SetStartValue(start);
    tw.tweenValue = dst;
    tw.SetStartTime(Time::time());
    tw.delay = delay;
    tw.SetCanStart(delay == 0);
    tw.Init();
    step.curve = CurveOf(ease, static_cast<Value*>(nullptr));
    step.begin = tw.startTime() + tw.delay;
    step.end = tw.totalTime + tw.startTime() + tw.delay;
    step.change = dst - start;
}

// One tween step of a record: nothing before the delay has passed, then the eased value while
// inside the duration, else the exact target (and the record ends). Returns whether the keyframe
// keeps running. A keyframe run again after it ended is past its duration and so places the
// target and ends again. (The values are those of CheckDelay, InsideDuration and TweenTime.)
template <class Tween, class Value, class Apply>
bool Step(Tween& tw, const EasedStep<Value>& step, Apply apply) {
    const float now = Time::time();
    if (!tw.canStart()) {
        if (!(now > step.begin)) return true;
        tw.SetCanStart(true);
    }
    if (tw.totalTime != 0 && now <= step.end) {
        apply(step.curve ? step.curve(now - step.begin, tw.startValue(), step.change, tw.totalTime)
                         : Value{});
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
    SetUp(tween, step, t ? Channel::Read(*t) : Channel::Fallback(), dst, speed, delay, ease);
}

template <class Channel>
bool EasedTransformKeyFrame<Channel>::Update() {
    Transform* t = Live(Source, Channel::Name, "the transform");
    if (!t) return false;
    return Step(tween, step, [t](Value v) { Channel::Write(*t, v); });
}

template class EasedTransformKeyFrame<WorldPositionChannel>;
template class EasedTransformKeyFrame<WorldEulerChannel>;
template class EasedTransformKeyFrame<LocalScaleChannel>;

// --- AlphaToParam -----------------------------------------------------------------------------
AlphaToParam::AlphaToParam(int id, Material* target, float destination, float speed, float delay,
                           Ease ease)
    : KeyFrameBase(id), Target(target), Speed(speed) {
    Material* m = Live(Target, "AlphaToParam", "the material");
    SetUp(tween, step, m ? m->color().a : 0.0f, destination, speed, delay, ease);
}

bool AlphaToParam::Update() {
    Material* m = Live(Target, "AlphaToParam", "the material");
    if (!m) return false;
    return Step(tween, step, [m](float alpha) {
        Color c = m->color();
        c.a = alpha;
        m->SetColor(c);
    });
}

}  // namespace hop
