// Fuzz target: a sound recipe (the synth's text format).
#include <exception>
#include <string>

#include "fuzz_target.h"
#include "synth/recipe.h"

HOP_FUZZ_TARGET(sound) {
    synth::Recipe recipe;
    std::string error;
    synth::Parse(input, recipe, error);
}
