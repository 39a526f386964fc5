#pragma once
// PadHint: a key hints line's game-controller variant. While a pad gave the newest input it shows
// `padText` in its object's text (a UIText or a TextMesh); when another input does, it puts back
// what the text said before, so whatever else writes the line keeps its say.
#include <string>

#include "hop/platform/core/behaviour.h"

namespace hop {

class PadHint : public Behaviour {
  public:
    std::string padText;

    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

  private:
    std::string* Text() const;
    std::string saved_;
    bool showing_ = false;
};

}  // namespace hop
