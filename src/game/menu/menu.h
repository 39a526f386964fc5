#pragma once
// Menu: the controller of the menu scene. It resets the run's flags, requests the banner, signs
// the player in, shows the world the next game plays and lets the player pick any world reached,
// resets the progress after a confirmation, starts the game, opens the store and privacy pages,
// takes an advert turn from "btnMoreGames", shows the best score, switches the sound on and off
// ("btnSound") and quits on the back key.
//
// "btnGamecenter" (SCORES, key L) opens the scores card on every platform: the online board's top
// 10 and the player's rank when a board server is set and its standings could be read, else this
// device's best runs with a one-line note saying so. On the online board each row is a button
// that picks its run (the top one at first) and WATCH (key W) watches the run picked in the game
// (game/watching.h): it is downloaded in the background, the screen fades out, the run plays, and
// the menu comes back with the card up. Its close button ("btnScoresClose") and the
// back key close it; the back key quits from every other panel state. On the phone, with the
// network and the game services at hand, the button asks the game services for their leaderboard
// view (signing the player in first if need be), and the local game services show this card as
// that view; elsewhere the menu shows the card itself.
//
// Buttons are told apart by the name of the released control: the text form is what the
// on-screen buttons (ScreenButton) call; the touch form serves touchable colliders.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/watch_download.h"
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
    // The card's row buttons (one per row shown, top first), its WATCH button and its CLOSE
    // button (beside WATCH while that shows, else alone in the middle).
    std::vector<Ref<ScreenButton>> btnScoresRows;
    Ref<ScreenButton> btnScoresWatch;
    Ref<ScreenButton> btnScoresClose;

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
    // The row buttons over the rows shown, the one picked marked; WATCH names its rank.
    void PlaceRows();
    // Watching the picked run: its download, the fade out, then the game scene.
    void WatchPicked();
    void UpdateWatch();
    // The card's online rows: the runs they show (0: none to watch) and their ranks.
    std::vector<int64_t> rowRuns_, rowRanks_;
    std::size_t picked_ = 0;
    bool watchable_ = false;  // the board's runs can be watched here
    WatchDownload download_;
    std::optional<WatchRun> toWatch_;  // downloaded, waiting for the fade out
    std::string watchNote_;            // the card's note while watching is under way or failed
    // The card comes back up when a watched run returns to the menu.
    static inline bool reopenScores_ = false;
    // The back key closed the card: it quits nothing until it is let go.
    bool backHeldFromCard_ = false;
    float scoresRefresh_ = 0;
    ViewClosed scoresClosed_;  // seconds until the card reads the online standings again

    Ref<AudioSource> auTouch;
    Ref<Camera> camGUI;
};

}  // namespace hop
