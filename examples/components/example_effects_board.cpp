/*
 * Runs two independent cycles and prints their state. The fade cycle passes between the listener
 * and Update: the end event loads holdLeft_, Update counts it down and starts the opposite fade,
 * whose end comes back through the listener. The sound cycle is a plain countdown in Update that
 * tallies the outcome of each play.
 */
#include "example_effects_board.h"

#include <cstdio>

#include "hop/effects/fade_effects.h"
#include "hop/effects/micro_sound_system.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(ExampleEffectsBoard)

void ExampleEffectsBoard::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Label", Label);
    v("FadeSeconds", FadeSeconds);
    v("HoldSeconds", HoldSeconds);
    v("SoundInterval", SoundInterval);
    v("Clip", Clip);
}

void ExampleEffectsBoard::Start() {
    fade_ = FadeEffects::Instance();
    if (FadeEffects* fade = fade_.get()) {
        fade->EffectFinished.AttachListener(Listener(this, &ExampleEffectsBoard::OnFadeFinished));
        fade->FadeTo(0.5f, FadeSeconds);
    }
    Show();
}

void ExampleEffectsBoard::OnDestroy() {
    if (FadeEffects* fade = fade_.get())
        fade->EffectFinished.RemoveListener(Listener(this, &ExampleEffectsBoard::OnFadeFinished));
}

void ExampleEffectsBoard::OnFadeFinished(FadeEffects*) {
    ++fadesFinished_;
    holdLeft_ = HoldSeconds;  // the fade holds its alpha meanwhile
}

void ExampleEffectsBoard::Update() {
    const float dt = Time::deltaTime();
    // Fires once, on the frame that takes the hold below zero: 1.2 with steps of 0.5 goes 0.7,
    // 0.2, -0.3. The negative remainder then marks fading, so HoldSeconds must not be negative.
    if (holdLeft_ >= 0 && (holdLeft_ -= dt) < 0) {
        darkening_ = !darkening_;
        if (FadeEffects* fade = fade_.get()) fade->FadeTo(darkening_ ? 0.5f : 0.0f, FadeSeconds);
    }
    if ((soundIn_ -= dt) <= 0) {
        soundIn_ = SoundInterval;
        // The result of Play picks which counter goes up; with no sound system neither moves.
        if (MicroSoundSystem* sound = MicroSoundSystem::Instance())
            ++(sound->Play(Clip) ? played_ : refused_);
    }
    Show();
}

void ExampleEffectsBoard::Show() {
    if (!Label) return;
    std::string sources;
    if (MicroSoundSystem* sound = MicroSoundSystem::Instance())
        for (const auto& s : sound->AudioSources) sources += s && s->isPlaying() ? "#" : ".";
    const FadeEffects* fade = fade_.get();
    char text[256];
    std::snprintf(text, sizeof text,
                  "FADE  alpha %.2f, %s\nends heard through its\nEventDispatcher: %d\n\n"
                  "SOUND POOL  [%s]\nplayed %d, no free source %d",
                  fade ? fade->Alpha : 0.0f, holdLeft_ >= 0 ? "holding" : "fading", fadesFinished_,
                  sources.c_str(), played_, refused_);
    // Assigned only when the wording differs, leaving an unchanged label alone.
    if (Label->text != text) Label->text = text;
}

}  // namespace hop
