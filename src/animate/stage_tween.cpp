/*
 * Plays position, rotation and alpha tweens from one list of records, each moving from waiting to
 * running to ended. Start fills the list from the scene data; each Update first lets DetectDelay
 * release the tweens whose delay has passed, then has UpdateTween write the values of the running
 * ones. The canStart and ended flags on each record carry the state between the two. When all have
 * ended and looping is on, MakeLoop puts them back to waiting.
 */
#include "hop/animate/stage_tween.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/render/gui_texture.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"

namespace hop {

HOP_REGISTER_COMPONENT(StageTween)

namespace {

// Gives access to the flags and ids the three kinds have in common; the reference points into the
// record and lasts only as long as it does.
BaseTweenObject& Base(std::variant<TweenPositionObject, TweenRotationObject, TweenAlphaObject>& r) {
    return std::visit([](auto& t) -> BaseTweenObject& { return t; }, r);
}

template <class Tween>
Tween Fresh(const Tween& obj) {
    Tween t;
    // Stamped with the time of adding, so the delay of a tween added at run time counts from that
    // call.
    t.SetStartTime(Time::time());
    t.CopyTween(obj);
    t.tweenValue = obj.tweenValue;
    t.Init();
    return t;
}

// The eased value of a vector tween at the clock now, its overshoot past the end included; ends
// the tween once past its duration.
template <class Tween>
Vector3 EasedVector(Tween& t) {
    const float now = Time::time();
    const Track<Vector3> track = ClockTrackOf(t);
    // Ending the tween does not skip the value below, so the last frame is still written.
    if (track.OverAt(now)) t.SetEnded(true);
    return track.ValueAt(track.TimeAt(now));
}

}  // namespace

// The running list is left out, since Start rebuilds it from these lists.
void StageTween::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("positions", positions);
    v("rotations", rotations);
    v("alphas", alphas);
    v("loopArray", loopArray);
}

void StageTween::Start() {
    // Keeps a second Start from doubling the tweens; it also drops those added by hand before
    // Start.
    tweens.clear();
    AddTweens();
}

void StageTween::Update() {
    // Delays come first, so a tween released in this frame takes its start value before
    // UpdateTween writes anything, and is itself stepped in the same frame.
    DetectDelay();
    UpdateTween();
}

void StageTween::AddTweens() {
    for (const auto& p : positions) TweenPosition(p);
    for (const auto& r : rotations) TweenRotation(r);
    for (const auto& a : alphas) TweenAlpha(a);
}

void StageTween::TweenPosition(const TweenPositionObject& obj) { tweens.emplace_back(Fresh(obj)); }
void StageTween::TweenRotation(const TweenRotationObject& obj) { tweens.emplace_back(Fresh(obj)); }
void StageTween::TweenAlpha(const TweenAlphaObject& obj) { tweens.emplace_back(Fresh(obj)); }

void StageTween::DetectDelay() {
    const float now = Time::time();
    for (Record& r : tweens) {
        BaseTweenObject& base = Base(r);
        if (!std::visit([now](const auto& t) { return ClockTrackOf(t).DelayPassed(now); }, r) ||
            base.canStart())
            continue;
        Transform* t = transform();
        // The start value is read when the delay is over, not when the tween was added: with a
        // delay of 2 s, an object moved meanwhile sets out from its new place. Without a colour
        // holder the alpha starts from white's 1.
        if (auto* p = std::get_if<TweenPositionObject>(&r))
            p->SetStartValue(t->position());
        else if (auto* q = std::get_if<TweenRotationObject>(&r))
            q->SetStartValue(t->eulerAngles());
        else if (auto* a = std::get_if<TweenAlphaObject>(&r))
            a->SetStartValue(Holder().Get().a);
        ClearTweensSameType(base);
        base.SetCanStart(true);
    }
}

// Looks only at id and kind, so a matching tween that is still waiting for its delay is ended as
// well.
void StageTween::ClearTweensSameType(const BaseTweenObject& obj) {
    for (Record& r : tweens) {
        BaseTweenObject& other = Base(r);
        if (other.id() != obj.id() && other.tweenType() == obj.tweenType()) other.SetEnded(true);
    }
}

void StageTween::UpdateTween() {
    std::size_t ended = 0;
    for (Record& r : tweens) {
        BaseTweenObject& base = Base(r);
        if (base.canStart() && !base.ended()) {
            if (auto* p = std::get_if<TweenPositionObject>(&r))
                UpdatePosition(*p);
            else if (auto* q = std::get_if<TweenRotationObject>(&r))
                UpdateRotation(*q);
            else if (auto* a = std::get_if<TweenAlphaObject>(&r))
                UpdateAlpha(*a);
        }
        // Counted after the step, so a tween that ends in this frame counts at once. Ended records
        // stay in the list because MakeLoop needs them again.
        if (base.ended()) ++ended;
    }
    if (loopArray && ended == tweens.size()) MakeLoop();
}

void StageTween::UpdatePosition(TweenPositionObject& tween) {
    // With no duration there is nothing to ease, so the object jumps to the final value in one
    // frame.
    if (tween.totalTime == 0) {
        tween.SetEnded(true);
        transform()->SetPosition(tween.tweenValue);
        return;
    }
    transform()->SetPosition(EasedVector(tween));
}

void StageTween::UpdateRotation(TweenRotationObject& tween) {
    if (tween.totalTime == 0) {
        tween.SetEnded(true);
        transform()->SetRotation(Quaternion::Euler(tween.tweenValue));
        return;
    }
    // The angles are eased as vector components before the quaternion is built, so a turn from 350
    // to 10 goes back through 340 degrees, not forward through 20.
    transform()->SetRotation(Quaternion::Euler(EasedVector(tween)));
}

void StageTween::UpdateAlpha(TweenAlphaObject& tween) {
    ColorHolder holder = Holder();
    if (!holder) {
        Debug::LogError("StageTween: \"" + gameObject()->name +
                        "\" has neither a GUITexture nor a renderer for its alpha tween");
        // Ended so that the error is not logged every frame and a loop is not held up by this
        // tween.
        tween.SetEnded(true);
        return;
    }
    // The colour is read again each frame and only its alpha replaced, so red, green and blue
    // changed elsewhere are kept.
    Color c = holder.Get();
    if (tween.totalTime == 0) {
        tween.SetEnded(true);
        c.a = tween.tweenValue;
        holder.Set(c);
        return;
    }
    const float now = Time::time();
    const Track<float> track = ClockTrackOf(tween);
    c.a = track.ValueAt(track.TimeAt(now));
    holder.Set(c);
    if (track.OverAt(now)) tween.SetEnded(true);
}

// Looked up on each call, and the raw pointers are not stored beyond it. The GUI texture wins when
// the object has both.
StageTween::ColorHolder StageTween::Holder() const {
    if (auto* gui = GetComponent<GUITexture>()) return {gui, nullptr};
    if (auto* renderer = GetComponent<Renderer>()) return {nullptr, renderer->material()};
    return {};
}

Color StageTween::ColorHolder::Get() const {
    if (gui) return gui->color;
    if (material) return material->color();
    return Color::white();
}

void StageTween::ColorHolder::Set(Color c) const {
    if (gui)
        gui->color = c;
    else if (material)
        material->SetColor(c);
}

void StageTween::MakeLoop() {
    const float now = Time::time();
    for (Record& r : tweens) {
        BaseTweenObject& base = Base(r);
        base.SetEnded(false);
        // Makes DetectDelay read a new start value, so a tween that moved the object from 0 to 5
        // sets out from 5 in the next round unless something moved it back.
        base.SetCanStart(false);
        base.SetStartTime(now);
    }
}

}  // namespace hop
