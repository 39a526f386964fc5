// Fuzz target: a sprite-sheet export, parsed from text.
#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "hop/sprite/sprite_sheet_import.h"

HOP_FUZZ_TARGET(sprite) {
    hopfuzz::ScratchDir();  // quiets the log
    try {
        hop::SpriteSheetImport::FromText(input, "fuzz.anim.json");
    } catch (const std::exception&) {
    }
}
