/*
 * Follows one finger from its press inside the button to its release, and draws the button to
 * match. Update claims a finger that begins inside the rectangle, tells the Menu at once, and
 * sends the object's name to it only if that finger also ends inside. OnGUI reads the same pressed
 * state for its look, and OnDisable drops the finger.
 */
#include "game/menu/screen_button.h"

#include <cmath>

#include "game/menu/menu.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/render/gui.h"

namespace hop {

HOP_REGISTER_COMPONENT(ScreenButton)

ScreenButton::ScreenButton() : touch_(std::make_unique<ObserverTouch>()) {}

// Defined here because deleting the ObserverTouch held by touch_ needs its full type, which this
// file includes.
ScreenButton::~ScreenButton() = default;

void ScreenButton::Start() {
    // A menu set beforehand is kept; the search only fills an empty one.
    if (!menu) menu = FindObjectOfType<Menu>();
}

Menu* ScreenButton::Receiver() { return menu.get(); }

void ScreenButton::Update() {
    const Rect r = layout.screenRect();
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch& t = Input::device().touch(i);
        // With no finger held, only a touch beginning inside is taken, so a finger sliding in from
        // elsewhere does not press the button.
        if (finger_ < 0) {
            if (t.phase == TouchPhase::Began && r.Contains(t.position)) {
                finger_ = t.fingerId;
                inside_ = true;
                touch_->FingerId = t.fingerId;
                touch_->StartPos = touch_->LastPos = Vector3(t.position.x, t.position.y, 0);
                if (Menu* m = Receiver()) m->processButtonsDown(*touch_);
            }
            continue;
        }
        if (t.fingerId != finger_) continue;
        // Tested anew each frame: sliding off and back still counts, lifting outside does not.
        inside_ = r.Contains(t.position);
        touch_->LastPos = Vector3(t.position.x, t.position.y, 0);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The result is kept in a local and the finger let go before the handler runs.
            const bool act = t.phase == TouchPhase::Ended && inside_;
            finger_ = -1;
            inside_ = false;
            if (act)
                if (Menu* m = Receiver()) m->processButtonsUp(gameObject()->name);
            // The handler may have hidden or destroyed this button; touch nothing more.
            return;
        }
    }
}

void ScreenButton::OnGUI() {
    Rect r = layout.guiRect();
    const bool down = pressed();
    if (down) {
        // Pressed look: 4% smaller about the centre, and tinted.
        const float dx = r.width * 0.02f, dy = r.height * 0.02f;
        // A 100 by 50 button moves in by 2 and 1 and becomes 96 by 48.
        r = {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
    }
    // Colour and depth are shared GUI state, so both are put back at the end for whatever draws
    // next.
    const Color savedColor = GUI::color;
    const int savedDepth = GUI::depth;
    GUI::depth = depth;
    GUI::color = down ? pressedColor : color;
    if (texture) GUI::DrawTexture(r, texture.get());
    if (!label.empty()) {
        // The text is rastered at its final pixel size: font size 20 at scale 1.5 gives 30.
        const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * layout.scale()));
        labelRaster_.Update(label, px, TextAlignment::Center, bold);
        if (Texture2D* glyphs = labelRaster_.texture()) {
            const float w = static_cast<float>(labelRaster_.width()),
                        h = static_cast<float>(labelRaster_.height());
            GUI::color = labelColor;
            // Whole pixel positions keep the glyphs from being blurred.
            GUI::DrawTexture({std::round(r.x + (r.width - w) * 0.5f),
                              std::round(r.y + (r.height - h) * 0.5f), w, h},
                             glyphs);
        }
    }
    GUI::color = savedColor;
    GUI::depth = savedDepth;
}

void ScreenButton::OnDisable() {
    // A button hidden in mid-press gets no Update to see the finger lift; still holding that id,
    // it would ignore new presses when shown again.
    finger_ = -1;
    inside_ = false;
}

void ScreenButton::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    layout.Reflect(v);
    v("texture", texture);
    v("color", color);
    v("pressedColor", pressedColor);
    v("label", label);
    v("fontSize", fontSize);
    v("labelColor", labelColor);
    v("bold", bold);
    v("depth", depth);
    v("menu", menu);
}

}  // namespace hop
