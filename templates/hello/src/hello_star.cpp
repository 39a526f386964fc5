#include "hello_star.h"

#include <hop/animate/animate.h>
#include <hop/animate/eased_keyframes.h>  // ScaleToKeyFrameParam (animate/keyframes.h: every kind)
#include <hop/effects/fade_effects.h>
#include <hop/input/observer_collider.h>
#include <hop/platform/core/game_object.h>
#include <hop/platform/core/registry.h>
#include <hop/platform/core/transform.h>
#include <hop/platform/data/reflect.h>
#include <hop/platform/input/input.h>
#include <hop/sprite/animation2d.h>

// The name scene files use for it: { "type": "HelloStar", "PopScale": 1.5 }.
HOP_REGISTER_COMPONENT(HelloStar)

namespace {
constexpr int kPop = 1;  // the keyframe's id: the caller's own number
}  // namespace

void HelloStar::Reflect(hop::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("PopScale", PopScale);
    v("PopSeconds", PopSeconds);
    v("BurstClip", BurstClip);
    v("IdleClip", IdleClip);
}

void HelloStar::Start() {
    restScale_ = transform()->localScale();
    // The touch tracker raises the collider's events for touches that begin on it.
    if (auto* collider = GetComponent<hop::ObserverCollider>())
        collider->TouchDown.Subscribe({this, &HelloStar::OnTouchDown});
    // The burst plays once; the idle clip takes over when it ends.
    if (auto* sprite = GetComponent<hop::Animation2D>())
        sprite->Finished.Subscribe({this, &HelloStar::OnClipFinished});
}

void HelloStar::OnClipFinished(hop::Animation2D* sprite) { sprite->Play(IdleClip); }

void HelloStar::OnDestroy() {
    if (auto* collider = GetComponent<hop::ObserverCollider>())
        collider->TouchDown.Unsubscribe({this, &HelloStar::OnTouchDown});
    if (auto* sprite = GetComponent<hop::Animation2D>())
        sprite->Finished.Unsubscribe({this, &HelloStar::OnClipFinished});
}

void HelloStar::OnTouchDown(hop::ObserverTouch&) {
    ++Taps;
    if (auto* sprite = GetComponent<hop::Animation2D>()) sprite->Play(BurstClip);
    // The pop: grow with an overshoot, then settle back; a tap during a pop starts it again.
    if (auto* animate = hop::Animate::Instance()) {
        animate->PlaySequence(
            kPop,
            {std::make_shared<hop::ScaleToKeyFrameParam>(kPop, transform(), restScale_ * PopScale,
                                                         PopSeconds, 0.0f, hop::Ease::EaseOutBack),
             std::make_shared<hop::ScaleToKeyFrameParam>(kPop, transform(), restScale_, PopSeconds,
                                                         0.0f, hop::Ease::EaseInOutQuad)});
    }
}

void HelloStar::Update() {
    if (!hop::Input::GetKeyDown(hop::KeyCode::F)) return;
    dark_ = !dark_;
    if (auto* fade = hop::FadeEffects::Instance()) fade->FadeTo(dark_ ? 0.5f : 0.0f, 0.4f);
}
