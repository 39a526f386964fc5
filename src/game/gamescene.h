#pragma once
// gamescene: the controller of the game scene. Sets up the physics and the look of a run, scrolls
// the view at a constant speed, turns presses on the play area ("touchPlay") into jumps of the
// ball, starts the run on the first press and handles the game-over popup's buttons
// ("btnPlayagain", "btnMenu"). Owns the run's flags isGameStart and isGameOver, which outlive
// scene loads.
//
// The popup comes up while the crash shows and turns into place (its entrance is scene data);
// its buttons take presses only from `popupReadyAfter` seconds of game time after the game over,
// and a release acts only for a press that began from then on, so a panic tap or a key held
// through the crash never skips the result. When the run goes to an online board and the player
// has not chosen a name there yet, the name card comes over the popup as it is fully shown.
#include <memory>
#include <string>
#include <vector>

#include "game/tuning.h"
#include "hop/platform/core/behaviour.h"

namespace hop {

class AudioSource;
class BoardNameCard;
class Material;
class ObserverCollider;
class ObserverTouch;

class enemyBase;

class gamescene : public Behaviour {
  public:
    // The title and the tap icon of the start prompt, hidden by the first hop of a run (the
    // names say they are switched off).
    Ref<GameObject> titlefalse;
    Ref<GameObject> tapiconfalse;
    Ref<GameObject> ball;
    std::vector<Ref<ObserverCollider>> allColliders;
    Ref<GameObject> cameraGo;
    static inline bool isGameStart = false;

  private:
    Ref<enemyBase> enBase;

  public:
    Ref<GameObject> tapStart;
    static inline bool isGameOver = false;

  private:
    Ref<AudioSource> auJump;
    Ref<AudioSource> auTouch;
    Ref<AudioSource> auBgs;
    float translation = 0;
    float cameraSpeed = tuning::kScrollSpeed;  // units/s

  public:
    std::vector<std::shared_ptr<Material>> matBg;
    Ref<GameObject> gameBg;
    // Seconds of game time from the game over until the popup is fully shown.
    float popupReadyAfter = 0;
    // The card asking for a name on the board, shown once the popup is (see BoardNameCard).
    Ref<BoardNameCard> nameCard;

    // The popup's buttons take presses (the run is over, the popup has had its entrance and no
    // name card is over it).
    bool popupReady() const;

    void processButtonsDown(ObserverTouch& source);
    void processButtonsUp(ObserverTouch& source);
    void processButtonsDown(const std::string& source);
    void processButtonsUp(const std::string& source);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void MoveCamera();
    // The press steps; `hideTitle` adds the string form's hiding of the tap hint and the title.
    void Press(const std::string& name, bool hideTitle);
    void Release(const std::string& name);
    void Subscribe(bool on);
    bool subscribed_ = false;
    float overAt_ = -1;          // game time of the game over; negative while the run goes on
    bool popupPressed_ = false;  // a popup button press began once the popup was ready
    bool nameAsked_ = false;     // the name card was shown for this game over
};

}  // namespace hop
