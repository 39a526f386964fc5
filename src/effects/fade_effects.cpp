/*
 * Fades the screen by drawing a black overlay whose opacity changes from one GUI pass to the next.
 * FadeIn, FadeOut and FadeTo only set up state and enable the component; the stepping and drawing
 * happen in OnGUI, where toActive_ chooses between the open-ended fade and the timed one. Both
 * ways finish in OnEffectFinished.
 */
#include "hop/effects/fade_effects.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/math/mathf.h"
#include "hop/platform/render/gui.h"

namespace hop {

HOP_REGISTER_COMPONENT(FadeEffects)

void FadeEffects::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Alpha", Alpha);
    v("FadeDir", FadeDir);
    v("FadeSpeed", FadeSpeed);
    v("FadeOutTexture", FadeOutTexture);
}

FadeEffects* FadeEffects::Instance() {
    if (!instance) {
        instance = FindObjectOfType<FadeEffects>();
        if (!instance)
            ReportMissingSingleton("FadeEffects",
                                   "Could not locate an FadeEffects object. You have to have "
                                   "exactly one FadeEffects in the scene.",
                                   LogLevel::Info);
    }
    return instance.get();
}

void FadeEffects::FadeIn() {
    toActive_ = false;
    Alpha = 0;
    FadeDir = -1;
    SetEnabled(true);
}

void FadeEffects::FadeOut() {
    toActive_ = false;
    Alpha = 0.5f;
    FadeDir = 1;
    SetEnabled(true);
}

void FadeEffects::FadeTo(float alpha, float seconds) {
    toActive_ = true;
    toArrived_ = false;
    toTarget_ = Mathf::Clamp01(alpha);
    // Going from 0.2 to 0.8 in 2 seconds gives 0.3 per second.
    toRate_ = seconds > 0 ? Mathf::Abs(toTarget_ - Alpha) / seconds : 0;
    // Forgets the last stepped frame, so a FadeTo called again within one frame still steps at its
    // next pass.
    toFrame_ = -1;
    SetEnabled(true);
}

void FadeEffects::OnEffectFinished() { EffectFinished.Dispatch(this); }

void FadeEffects::Start() {
    if (!FadeOutTexture) FadeOutTexture = Texture2D::Solid(Color(1, 1, 1, 1));
    FadeIn();
}

void FadeEffects::Draw() {
    GUI::color = Color(0, 0, 0, Alpha);
    GUI::depth = kDepth;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    GUI::DrawTexture(Rect(-w, 0, 2 * w, h), FadeOutTexture.get());
}

void FadeEffects::FadeToPass() {
    if (!toArrived_ && toFrame_ != Time::frameCount()) {
        toFrame_ = Time::frameCount();
        const float step = toRate_ > 0 ? toRate_ * Time::deltaTime() : 1.0f;
        // Min and Max stop at toTarget_ itself, which makes the equality test for the arrival
        // below exact.
        Alpha = Alpha < toTarget_ ? Mathf::Min(Alpha + step, toTarget_)
                                  : Mathf::Max(Alpha - step, toTarget_);
    }
    if (Alpha > 0) Draw();
    if (!toArrived_ && Alpha == toTarget_) {
        // Set before the dispatch: a listener may call FadeTo, and its cleared flag must not be
        // overwritten afterwards.
        toArrived_ = true;
        OnEffectFinished();
    }
}

void FadeEffects::OnGUI() {
    if (toActive_) {
        FadeToPass();
        return;
    }
    // The clamp lands on exactly 0 or 1: from 0.95, a step of 0.1 gives 1, not 1.05.
    Alpha = Mathf::Clamp01(Alpha + FadeDir * FadeSpeed * Time::deltaTime());
    Draw();
    if (Alpha == 0 || Alpha == 1) {
        // Disabled before the listeners run, so a fade started by one of them stays enabled.
        SetEnabled(false);
        OnEffectFinished();
    }
}

}  // namespace hop
