// hop_synth RECIPE.txt OUT.wav: makes a sound from a text recipe (see synth/recipe.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "synth/recipe.h"
#include "synth/render.h"
#include "synth/wav.h"

// Returns 2 for wrong usage and 1 when reading, parsing or writing fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hop_synth RECIPE.txt OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "hop_synth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    synth::Recipe recipe;
    std::string error;
    // The error already starts with the line number, so only the program and file names are put
    // before it.
    if (!synth::Parse(text.str(), recipe, error)) {
        std::fprintf(stderr, "hop_synth: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // A seq of rests alone parses but adds no voice. A positive length still lets such a recipe
    // through.
    if (recipe.voices.empty() && recipe.length <= 0) {
        std::fprintf(stderr, "hop_synth: %s: the recipe makes no sound\n", argv[1]);
        return 1;
    }
    if (!synth::WriteWav(argv[2], synth::Render(recipe), recipe.rate, error)) {
        std::fprintf(stderr, "hop_synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
