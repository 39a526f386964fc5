#pragma once
// PauseControl: opens the game scene's pause panel and halts the game while it is shown.
//
// The panel opens on a release of the corner pause button, on the back key (Escape) or a pad's
// Start, and when the window loses focus or a game controller is unplugged while a run is in play;
// never once the run is over (the game-over popup is up then; its button hides with the game over).
// While it is shown the engine's time scale is 0, so physics, spawning and the props stand still,
// and every sound that was playing is paused. Close() (the panel's resume button, or the back key
// or Start while the panel is up) hides it and lets the same run go on where it stopped: the paused
// sounds resume and the time scale is back to 1.
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class AudioSource;
class ObserverCollider;
class ObserverTouch;
class TextMesh;
class UIText;

class PauseControl : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<ObserverCollider> pauseButton;
    // Drawn over the world (screen texts), so the panel's dimming cannot cover them: hidden while
    // the panel is up.
    std::vector<Ref<GameObject>> hideWhilePaused;
    // The run's score and world progress, copied from the HUD into the panel when it opens.
    Ref<UIText> hudScore;
    Ref<TextMesh> hudWorld;
    Ref<TextMesh> hudProgress;
    Ref<TextMesh> runScore;
    Ref<TextMesh> runWorld;

    bool paused() const;
    // Shows the panel and halts the game; false when the run is over or it is already shown.
    bool Open();
    // Hides the panel and continues the run; false when it is not shown.
    bool Close();

    void onPauseButtonDown(ObserverTouch& source);
    void onPauseButtonUp(ObserverTouch& source);

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void ShowOverlays(bool on);
    void ShowRun();
    Ref<AudioSource> auTouch_;
    // The sources paused by Open(), resumed by Close(); `found_` is the search's scratch list.
    std::vector<Ref<AudioSource>> pausedSounds_;
    std::vector<AudioSource*> found_;
};

}  // namespace hop
