#pragma once
// ExampleEffectsBoard: drives the effects example and writes what happens into its Label.
//
// - Fade: the scene's FadeEffects goes to half dark in FadeSeconds, holds there for HoldSeconds
//   (FadeTo holds an alpha; FadeIn and FadeOut cannot), clears again and so on. Its end-of-fade
//   event comes through the fade's EventDispatcher, to which the board attaches a listener.
// - Sound pool: every SoundInterval seconds it plays Clip through the scene's MicroSoundSystem,
//   which picks the first of its audio sources that is not busy; the label shows which sources
//   sound and how many plays found none free.
// - Positioning: the scene's corner markers carry AutomaticPositioning (nothing to drive here).
#include <string>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/text/text_mesh.h"

namespace hop {

class FadeEffects;

class ExampleEffectsBoard : public Behaviour {
  public:
    Ref<TextMesh> Label;
    float FadeSeconds = 0.8f;
    float HoldSeconds = 1.2f;
    float SoundInterval = 0.15f;
    std::string Clip = "jump";

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    // The fade's EventDispatcher listener: one argument, the FadeEffects.
    void OnFadeFinished(FadeEffects* fade);
    void Show();

    Ref<FadeEffects> fade_;
    bool darkening_ = true;
    float holdLeft_ = -1;  // counting down while a fade holds; -1: fading
    float soundIn_ = 0;
    int fadesFinished_ = 0;
    int played_ = 0, refused_ = 0;
};

}  // namespace hop
