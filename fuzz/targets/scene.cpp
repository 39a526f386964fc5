// Fuzz target: a scene file, parsed from text (refused files throw LoadError).
#include "hop/platform/core/scene.h"

#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "hop/platform/data/scene_loader.h"

HOP_FUZZ_TARGET(scene) {
    hopfuzz::ScratchDir();  // quiets the log
    try {
        hop::SceneLoader::LoadText(input, "fuzz.json");
    } catch (const std::exception&) {
    }
}
