#pragma once
// Mixes a recipe's voices into 16-bit mono samples.
#include <cstdint>
#include <vector>

#include "synth/recipe.h"

namespace synth {

std::vector<int16_t> Render(const Recipe& r);

}  // namespace synth
