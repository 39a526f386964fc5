#include "game/menu/pad_hint.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"

namespace hop {

HOP_REGISTER_COMPONENT(PadHint)

std::string* PadHint::Text() const {
    if (auto* t = GetComponent<UIText>()) return &t->text;
    if (auto* t = GetComponent<TextMesh>()) return &t->text;
    return nullptr;
}

void PadHint::LateUpdate() {
    const bool pad = Input::device().lastSource() == InputSource::Gamepad;
    if (pad == showing_) return;
    std::string* text = Text();
    if (!text) return;
    showing_ = pad;
    if (pad) {
        saved_ = *text;
        *text = padText;
    } else {
        *text = saved_;
    }
}

void PadHint::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("padText", padText);
}

}  // namespace hop
