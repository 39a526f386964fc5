#pragma once
// Menu: the controller of the menu scene. It resets the run's flags, requests the banner, signs
// the player in, shows the world the next game plays and lets the player pick any world reached,
// resets the progress after a confirmation, starts the game, opens the store and privacy pages,
// takes an advert turn from "btnMoreGames", shows the best score, switches the sound on and off
// ("btnSound") and quits on the back key.
//
// "btnGamecenter" (SCORES, key L) opens the scores card on every platform: the online board's top
// 10 and the player's rank when a board server is set and its standings could be read, else this
// device's best runs with a one-line note saying so. Its close button ("btnScoresClose") and the
// back key close it; the back key quits from every other panel state. On the phone, with the
// network and the game services at hand, the button asks the game services for their leaderboard
// view (signing the player in first if need be), and the local game services show this card as
// that view; elsewhere the menu shows the card itself.
//
// Buttons are told apart by the name of the released control: the text form is what the
// on-screen buttons (ScreenButton) call; the touch form serves touchable colliders.
#include <string>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/services/game_services.h"

namespace hop {

class AudioSource;
class Camera;
class ObserverCollider;
class ObserverTouch;
class ScreenButton;
class UIText;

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
    // The scores card: its root, the table of rows, the player's line and the note under it.
    Ref<GameObject> popupScores;
    Ref<UIText> txtScoresRows;
    Ref<UIText> txtScoresYou;
    Ref<UIText> txtScoresNote;

    bool scoresShown() const;

    void processButtonsUp(const std::string& source);
    void processButtonsUp(ObserverTouch& source);
    void processButtonsDown(ObserverTouch& source);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    // The release actions shared by both forms; `fromTouch` leaves out "btnGamecenter".
    void Release(const std::string& name, bool fromTouch);
    // The number shown in txtWorldNo (1 when it does not read as a number).
    int32_t ShownWorld() const;
    void ShowWorld(int32_t n);
    static void ShowLeaderboard();
    static void SignIn(bool thenShowLeaderboard);
    // Shows the card; `closed` (the game services' view completion) runs when it closes.
    void ShowScores(ViewClosed closed = nullptr);
    void FillScores();
    void CloseScores();
    // The back key closed the card: it quits nothing until it is let go.
    bool backHeldFromCard_ = false;
    float scoresRefresh_ = 0;
    ViewClosed scoresClosed_;  // seconds until the card reads the online standings again

    Ref<AudioSource> auTouch;
    Ref<Camera> camGUI;
};

}  // namespace hop
