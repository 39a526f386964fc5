#pragma once
// LayoutColumn: the scene's layout column, set when the scene wakes: screen-space layouts and the
// cameras marked `inColumn` keep to the centred part of a wider screen, `aspect` wide (width /
// height; the game's 9:16), while backdrop cameras fill the rest. See Screen::column().
#include "hop/platform/core/behaviour.h"

namespace hop {

class LayoutColumn : public Behaviour {
  public:
    float aspect = 9.0f / 16.0f;

    void Awake() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
