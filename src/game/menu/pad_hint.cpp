/*
 * Swaps a hint line between its own text and the pad text, acting only when the newest input
 * changes to or from a gamepad.
 */
#include "game/menu/pad_hint.h"

#include "hop/platform/base/application.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"

namespace hop {

HOP_REGISTER_COMPONENT(PadHint)

std::string* PadHint::Text() const {
    // A UIText is preferred when the object carries both kinds.
    if (auto* t = GetComponent<UIText>()) return &t->text;
    if (auto* t = GetComponent<TextMesh>()) return &t->text;
    return nullptr;
}

void PadHint::LateUpdate() {
    const bool pad = Input::device().lastSource() == InputSource::Gamepad;
    if (pad == showing_) return;
    std::string* text = Text();
    // showing_ is still unchanged here, so an object without a text is tried again next frame.
    if (!text) return;
    showing_ = pad;
    if (pad) {
        // Saved anew at each switch, so the line's latest wording comes back.
        saved_ = *text;
        *text = padText;
        // Where the back key does not quit (the browser), B does not either.
        const std::string quit = "  B quit";
        if (!Application::canQuit())
            if (auto at = text->find(quit); at != std::string::npos) text->erase(at, quit.size());
    } else {
        *text = saved_;
    }
}

void PadHint::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("padText", padText);
}

}  // namespace hop
