#pragma once
// FocusScope: the buttons a game controller or the keyboard's arrows reach, with a focus ring.
//
// A scene lists its screens as scopes (a FocusScope each, on an object that stays active): the
// scope of the menu, of a popup, of the pause panel. The scope in charge is the highest
// `priority` among those whose `root` is active (a popup over its menu). In it the D-pad, the
// arrow keys and Tab move the focus through the active `buttons`, in their order; A (and Enter,
// while the ring shows) presses the focused button, B presses `back` (or quits the game with
// `backQuits`, where the back key quits: the bare menu), Start presses `start`. A scope without
// buttons is play: every face button (A, B, X, Y) taps `hop`, as a touch would. Presses go through
// the touch input (KeyTap::Tap), so a button acts exactly as when touched.
//
// The ring shows from the first arrow, Tab or pad button and hides at the next touch or click;
// when a scope takes charge its focus starts on its first active button.
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/texture.h"

namespace hop {

class FocusScope : public Behaviour {
  public:
    Ref<GameObject> root;
    int priority = 0;
    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> back;
    Ref<GameObject> start;
    Ref<GameObject> hop;
    bool backQuits = false;
    std::shared_ptr<Texture2D> ring;

    // The scope in charge, or null.
    static FocusScope* Current();
    // Whether the focus ring shows (Enter then presses the focused button, not its shortcut).
    static bool RingShown() { return ringShown_; }
    // The focused button of the scope in charge; null when none.
    GameObject* focused() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;
    void Reflect(FieldVisitor& v) override;

  private:
    bool Live() const;
    void Move(int step);
    static bool Press(GameObject* control);

    int focus_ = 0;
    bool inCharge_ = false;
    static inline bool ringShown_ = false;
};

}  // namespace hop
