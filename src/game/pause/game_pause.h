#pragma once
// gamePause: the buttons of the game scene's pause panel. It subscribes to the touch-down and
// touch-up events of its colliders and tells them apart by their object's name: "tmResume" closes
// the panel through the PauseControl beside it, so the paused run goes on; "tmPlayagain" loads a
// fresh game scene (which goes straight into play, the run's start flag being still set), "tmMenu"
// loads the menu, "tmSound" switches the sound on or off (its label, `soundLabel`, says which). A
// press on any of them plays the touch sound.
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class AudioSource;
class ObserverCollider;
class ObserverTouch;
class TextMesh;
class Transform;

class gamePause : public Behaviour {
  public:
    std::vector<Ref<ObserverCollider>> allColliders;
    // Parts of the panel, as the scene lists them; not read here.
    std::vector<Ref<Transform>> trScroll;
    Ref<TextMesh> soundLabel;
    // "tmMusic" and "tmEffects" step their volume down by a quarter (from 0 back to full); their
    // labels say the volume.
    Ref<TextMesh> musicLabel;
    Ref<TextMesh> effectsLabel;

    void processButtonsDown(ObserverTouch& source);
    void processButtonsUp(ObserverTouch& source);

    void Start() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void ShowSoundLabel();
    static bool IsButton(const ObserverTouch& source, const char* name);

    Ref<AudioSource> auHeli;
    Ref<AudioSource> auTouch;
    Ref<AudioSource> auBgs;
};

}  // namespace hop
