/*
 * Switches off, as it awakes, a hint object whose input does not suit the platform, so keyboard
 * hints stay hidden on Android.
 */
#include "game/menu/input_hint.h"

#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(InputHint)

bool InputHint::Fits(const std::string& input) {
    if (input == "keyboard") return Application::platform() != RuntimePlatform::Android;
    return false;
}

void InputHint::Awake() {
    // An unknown name only warns here; Fits then turns it down, so that object is hidden too.
    if (input != "keyboard")
        Debug::LogWarning("InputHint on \"" + gameObject()->name + "\": unknown input \"" + input +
                          "\"");
    if (!Fits(input)) gameObject()->SetActive(false);
}

void InputHint::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("input", input);
}

}  // namespace hop
