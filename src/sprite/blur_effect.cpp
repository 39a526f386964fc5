/*
 * Fades a stack of enlarged sprite copies in and out behind their source. PrepareClones builds the
 * copies once, each with its own material and a pair of colours that differ only in alpha; clones,
 * materials_, startColors and endColors share one index. currentStart and currentEnd point at the
 * two colour lists, and Update blends from one to the other, swapping the pointers at the end of
 * each fade. ShowBlur and HideBlur toggle the copies together with the component's enabled state,
 * while DestroyBlur sets a flag that stops them being made again.
 */
#include "hop/sprite/blur_effect.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/render/shader.h"
#include "hop/sprite/animation2d.h"

namespace hop {

HOP_REGISTER_COMPONENT(BlurEffect)

void BlurEffect::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("BackgroundClones", BackgroundClones);
    v("Speed", Speed);
}

void BlurEffect::Start() {
    PrepareClones();
    if (enabled()) ResetBlur();
}

void BlurEffect::PrepareClones() {
    // Start and ShowBlur both call this, in either order, so a second call must not make a second
    // set. A failure below leaves prepared_ false, and a later call tries again.
    if (prepared_ || destroyed_) return;
    Animation2D* source = GetComponent<Animation2D>();
    if (!source || !source->EventsAsset) {
        Debug::LogError("[BlurEffect] " + gameObject()->name +
                        " needs an Animation2D with an EventsAsset");
        return;
    }
    SourceAnimation2D = source;
    const int n = BackgroundClones > 0 ? BackgroundClones : 0;
    clones.assign(static_cast<std::size_t>(n), Ref<Animation2D>());
    materials_.assign(static_cast<std::size_t>(n), nullptr);
    startColors.assign(static_cast<std::size_t>(n), Color{});
    endColors.assign(static_cast<std::size_t>(n), Color{});
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        Animation2D* copy = source->CloneAnimationOnly();
        clones[k] = copy;
        Renderer* r = copy->GetComponent<Renderer>();
        // The material is copied because Update sets a different alpha on each clone; a shared one
        // would fade them all, and the source, together.
        auto mat = r->sharedMaterial ? std::make_shared<Material>(*r->sharedMaterial)
                                     : std::make_shared<Material>();
        mat->SetShader(Shader::Find("2D/UnlitAlpha Opacity"));
        r->SetMaterial(mat);
        // The default three copies get alpha 0.7, 0.6 and 0.5, from the nearest to the farthest.
        mat->SetColor(Color{1, 1, 1, static_cast<float>(i) * -0.1f + 0.7f});
        materials_[k] = mat;
        Transform* t = copy->transform();
        t->Translate(Vector3{0, 0, 0.5f * static_cast<float>(i)}, Space::Self);
        t->SetLocalScale(Vector3::one() * (1.0f + 0.1f * static_cast<float>(i + 1)));
        startColors[k] = mat->color();
        endColors[k] = Color{startColors[k].r, startColors[k].g, startColors[k].b, 0};
    }
    prepared_ = true;
}

void BlurEffect::ShowBlur() {
    if (enabled()) return;
    if (destroyed_) {
        Debug::LogError("[BlurEffect] ShowBlur on " + gameObject()->name +
                        " after DestroyBlur: the copies are gone");
        return;
    }
    // A component that never ran its first frame has no copies yet: make them now.
    PrepareClones();
    // Resetting before the copies are shown makes them reappear transparent, not in the colours
    // they had when hidden.
    ResetBlur();
    SetVisible(true);
    SetEnabled(true);
    elapsed = 0;
}

void BlurEffect::HideBlur() {
    if (!enabled()) return;
    SetVisible(false);
    SetEnabled(false);
}

void BlurEffect::DestroyBlur() {
    SetEnabled(false);
    // A copy may already be gone, in which case its Ref yields null and is skipped.
    for (const Ref<Animation2D>& c : clones)
        if (Animation2D* a = c.get()) Destroy(a->gameObject());
    clones.clear();
    materials_.clear();
    destroyed_ = true;
}

void BlurEffect::SetVisible(bool isVisible) {
    for (const Ref<Animation2D>& c : clones) {
        Animation2D* a = c.get();
        if (!a) continue;
        if (isVisible)
            a->Show();
        else
            a->Hide();
    }
}

void BlurEffect::ResetBlur() {
    currentStart = &endColors;
    currentEnd = &startColors;
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i]) materials_[i]->SetColor((*currentStart)[i]);
}

void BlurEffect::Update() {
    if (!currentStart) return;  // not prepared
    // elapsed is the fraction of the current fade: at Speed 3, frames of 0.1 s take it through
    // 0.3, 0.6, 0.9 and 1.2, and the fourth one ends the fade.
    elapsed += Time::deltaTime() * Speed;
    Animation2D* source = SourceAnimation2D.get();
    for (std::size_t i = 0; i < clones.size(); ++i) {
        Animation2D* copy = clones[i].get();
        if (!copy) continue;
        // Copies are updated only when their clip or frame differs from the source's. Without a
        // source they keep their last frame and go on fading.
        if (source && (source->CurrentEvent != copy->CurrentEvent ||
                       source->CurrentFrame != copy->CurrentFrame)) {
            copy->CurrentEvent = source->CurrentEvent;
            copy->ShowFrameKeepMaterial(source->CurrentFrame);
        }
        materials_[i]->SetColor(Color::Lerp((*currentStart)[i], (*currentEnd)[i], elapsed));
    }
    if (elapsed > 1) {
        elapsed = 0;
        if (currentStart == &startColors) {
            currentStart = &endColors;
            currentEnd = &startColors;
        } else {
            currentStart = &startColors;
            currentEnd = &endColors;
        }
    }
}

}  // namespace hop
