#pragma once
// Menu: the controller of the menu scene. It resets the run's flags, requests the banner, signs
// the player in, shows the world the next game plays and lets the player pick any world reached,
// resets the progress after a confirmation, starts the game, opens the store and privacy pages,
// takes an advert turn from "btnMoreGames", shows the leaderboard, shows the best score, switches
// the sound on and off ("btnSound") and quits on the back key.
//
// Buttons are told apart by the name of the released control: the text form is what the
// on-screen buttons (ScreenButton) call; the touch form serves touchable colliders.
#include <string>
#include <vector>

#include "game/menu/screen_button.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/text/ui_text.h"

namespace hop {

class Menu : public Behaviour {
  public:
    std::vector<Ref<ObserverCollider>> allColliders;
    static inline std::string selectedBall = "0";
    Ref<GameObject> allGUI;
    Ref<GameObject> popupReset;
    Ref<GameObject> btnChange;
    Ref<UIText> txtWorldNo;
    // The best score ("BEST 12") and the sound switch.
    Ref<UIText> txtBest;
    Ref<ScreenButton> btnSound;

    void processButtonsUp(const std::string& source);
    void processButtonsUp(ObserverTouch& source);
    void processButtonsDown(ObserverTouch& source);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    // The release actions shared by both forms; `fromTouch` leaves out "btnGamecenter".
    void Release(const std::string& name, bool fromTouch);
    // The number shown in txtWorldNo (1 when it does not read as a number).
    int32_t ShownWorld() const;
    void ShowWorld(int32_t n);
    static void ShowLeaderboard();
    static void SignIn(bool thenShowLeaderboard);

    Ref<AudioSource> auTouch;
    Ref<Camera> camGUI;
};

}  // namespace hop
