#pragma once
// BoardNameCard: asks the player, on the game over of the first run that goes to the online
// board, for the name their runs go under there, instead of publishing a login name. The card
// shows over the game-over popup (whose buttons take no press meanwhile) and takes typed text:
// Enter, OK or the pad's A keep a name the board's rules take (NameProblem says why not, in the
// card); Escape, SKIP or the pad's B keep a neutral "player-XXXX". The runs waiting for a name
// then go under it, and the name is kept for later starts.
#include <string>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class ObserverCollider;
class ObserverTouch;
class TextMesh;

class BoardNameCard : public Behaviour {
  public:
    // The card's root (hidden until Show), the name as typed and the line under it.
    Ref<GameObject> card;
    Ref<TextMesh> field;
    Ref<TextMesh> hint;
    // The card's buttons, "btnNameOk" and "btnNameSkip".
    std::vector<Ref<ObserverCollider>> allColliders;

    bool shown() const;
    // Shows the card with an empty field and turns typing on.
    void Show();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

    void processButtonsUp(ObserverTouch& source);

  private:
    // Adds typed text to the name ("\b" erases the last character).
    void Type(std::string_view text);
    void Erase();
    void Confirm();
    // Gives the board `name`, hides the card and ends typing; what was down this frame is
    // withheld, so the key or tap that closed the card presses nothing under it.
    void Close(const std::string& name);
    void ShowField();
    void Subscribe(bool on);
    std::string name_;
    std::string problem_;  // why the name last confirmed cannot be taken
    bool subscribed_ = false;
};

}  // namespace hop
