// Fuzz target: a prefab file, parsed from text.
#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "hop/platform/data/scene_loader.h"

HOP_FUZZ_TARGET(prefab) {
    hopfuzz::ScratchDir();  // quiets the log
    try {
        hop::SceneLoader::LoadPrefabText(input, "fuzz.json");
    } catch (const std::exception&) {
    }
}
