#pragma once
// InputHint: a line of key hints ("Enter play  W world ...") that shows only where its input is
// the player's. `input` names it: "keyboard" hints show except on a touch device (the phone
// build), which has no keys to press. The object hides itself as it first becomes active.
#include <string>

#include "hop/platform/core/behaviour.h"

namespace hop {

class InputHint : public Behaviour {
  public:
    std::string input = "keyboard";

    // True when hints of `input` fit this device.
    static bool Fits(const std::string& input);

    void Awake() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
