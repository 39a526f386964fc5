/*
 * Draws a component's texture by lending its colour and depth to the GUI's shared state for one
 * call, and passes its fields to a visitor by name.
 */
#include "hop/platform/render/gui_texture.h"

#include "hop/platform/base/screen.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/gui.h"

namespace hop {

HOP_REGISTER_COMPONENT(GUITexture)

void GUITexture::OnGUI() {
    if (!texture) return;
    // Both sides must be positive: an inset of 100 x 0 also fills the screen.
    const Rect where =
        pixelInset.width > 0 && pixelInset.height > 0
            ? pixelInset
            : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The GUI's colour and depth stay set until changed: restore them for other drawers.
    const Color savedColor = GUI::color;
    const int savedDepth = GUI::depth;
    // Set before the call, because DrawTexture copies both into the recorded draw.
    GUI::color = color;
    GUI::depth = depth;
    GUI::DrawTexture(where, texture.get());
    GUI::color = savedColor;
    GUI::depth = savedDepth;
}

void GUITexture::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("texture", texture);
    v("color", color);
    v("pixelInset", pixelInset);
    v("depth", depth);
}

}  // namespace hop
