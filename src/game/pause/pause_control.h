#pragma once
// PauseControl: opens the game scene's pause panel and halts the game while it is shown.
//
// The panel opens on a release of the corner pause button, on the back key (Escape), and when the
// window loses focus while a run is in play; never once the run is over (the game-over popup is up
// then). While it is shown the engine's time scale is 0, so physics, spawning and the props stand
// still; the panel's buttons (gamePause) leave by loading a scene, which sets the time scale back
// to 1.
#include "input/observer_collider.h"
#include "input/observer_touch.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace hop {

class PauseControl : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<ObserverCollider> pauseButton;

    bool paused() const;
    // Shows the panel and halts the game; false when the run is over or it is already shown.
    bool Open();

    void onPauseButtonUp(ObserverTouch& source);

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
