#include "hop/animate/eased_keyframes.h"

#include "hop/platform/base/time.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/render/material.h"

namespace hop {

namespace {

using namespace animate_detail;

// Fills a tween record and its clock track; `start` is the value read now.
template <class Tween, class Value>
void SetUp(Tween& tw, Track<Value>& track, Value start, Value dst, float duration, float delay,
           Ease ease) {
    tw.ease = ease;
    tw.totalTime = duration;
    tw.SetStartValue(start);
    tw.tweenValue = dst;
    tw.SetStartTime(Time::time());
    tw.delay = delay;
    tw.SetCanStart(delay == 0);
    tw.Init();
    track = ClockTrackOf(tw);
}

// One tween step of a record: nothing before the delay has passed, then the eased value while
// inside the duration, else the exact target (and the record ends). Returns whether the keyframe
// keeps running. A keyframe run again after it ended is past its duration and so places the
// target and ends again.
template <class Tween, class Value, class Apply>
bool Step(Tween& tw, const Track<Value>& track, Apply apply) {
    const float now = Time::time();
    if (!tw.canStart()) {
        if (!track.DelayPassed(now)) return true;
        tw.SetCanStart(true);
    }
    if (track.InsideAt(now)) {
        apply(track.ValueAt(track.TimeAt(now)));
        return true;
    }
    tw.SetEnded(true);
    apply(tw.tweenValue);
    return false;
}

}  // namespace

// --- EasedTransformKeyFrame -------------------------------------------------------------------
Vector3 WorldPositionChannel::Read(const Transform& t) { return t.position(); }
void WorldPositionChannel::Write(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 WorldEulerChannel::Read(const Transform& t) { return t.eulerAngles(); }
void WorldEulerChannel::Write(Transform& t, Vector3 v) { t.SetRotation(Quaternion::Euler(v)); }
Vector3 LocalScaleChannel::Read(const Transform& t) { return t.localScale(); }
void LocalScaleChannel::Write(Transform& t, Vector3 v) { t.SetLocalScale(v); }

template <class Channel>
EasedTransformKeyFrame<Channel>::EasedTransformKeyFrame(int id, Transform* src, Value dst,
                                                        float speed, float delay, Ease ease)
    : SourceKeyFrame(id, src) {
    Transform* t = Live(Source, Channel::Name, "the transform");
    SetUp(tween, track_, t ? Channel::Read(*t) : Channel::Fallback(), dst, speed, delay, ease);
}

template <class Channel>
bool EasedTransformKeyFrame<Channel>::Update() {
    Transform* t = Live(Source, Channel::Name, "the transform");
    if (!t) return false;
    return Step(tween, track_, [t](Value v) { Channel::Write(*t, v); });
}

template class EasedTransformKeyFrame<WorldPositionChannel>;
template class EasedTransformKeyFrame<WorldEulerChannel>;
template class EasedTransformKeyFrame<LocalScaleChannel>;

// --- AlphaToParam -----------------------------------------------------------------------------
AlphaToParam::AlphaToParam(int id, Material* target, float destination, float speed, float delay,
                           Ease ease)
    : KeyFrameBase(id), Target(target), Speed(speed) {
    Material* m = Live(Target, "AlphaToParam", "the material");
    SetUp(tween, track_, m ? m->color().a : 0.0f, destination, speed, delay, ease);
}

bool AlphaToParam::Update() {
    Material* m = Live(Target, "AlphaToParam", "the material");
    if (!m) return false;
    return Step(tween, track_, [m](float alpha) {
        Color c = m->color();
        c.a = alpha;
        m->SetColor(c);
    });
}

}  // namespace hop
