#pragma once
// ScreenButton: an on-screen button of the main menu, drawn with the immediate-mode GUI.
//
// A touch that begins inside the button presses it (the button looks pressed while the finger is
// over it, and the menu's press handler plays the touch sound); lifting that finger inside the
// button calls the menu's release handler with the button object's name. Lifting it outside, or a
// cancelled touch, does nothing. One finger at a time; on desktops the mouse is finger 0.
#include <memory>
#include <string>

#include "game/menu/screen_layout.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/color.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class Menu;
class ObserverTouch;
class Texture2D;

class ScreenButton : public Behaviour {
  public:
    ScreenButton();
    ~ScreenButton() override;

    ScreenLayout layout;
    std::shared_ptr<Texture2D> texture;
    Color color = Color::white();
    // Tint while pressed; the pressed button is also drawn slightly smaller.
    Color pressedColor{0.72f, 0.72f, 0.78f, 1.0f};
    std::string label;
    int fontSize = 34;
    Color labelColor = Color::white();
    bool bold = true;
    // GUI depth: lower depths draw over higher ones.
    int32_t depth = 0;
    // The menu to report to; the scene's Menu when not set.
    Ref<Menu> menu;

    bool pressed() const { return finger_ >= 0 && inside_; }
    bool held() const { return finger_ >= 0; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    Menu* Receiver();

    int finger_ = -1;
    bool inside_ = false;
    std::unique_ptr<ObserverTouch> touch_;  // the record handed to the menu on a press
    TextRaster labelRaster_;
};

}  // namespace hop
