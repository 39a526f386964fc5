/*
 * Searches the catalogue once per wanted name, so the order of preference decides, not the order
 * of the catalogue.
 */
#include "game/start_scene.h"

#include "hop/platform/data/scene_loader.h"

namespace hop {

std::string StartScene() {
    auto cat = SceneLoader::Catalogue();
    for (const char* want : {"menu", "gamePlay", "demo"})
        for (const auto& e : cat)
            for (const auto& n : e.names)
                if (n == want) return want;
    return cat.empty() ? "" : cat.front().names.front();
}

}  // namespace hop
