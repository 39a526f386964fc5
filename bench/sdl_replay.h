#pragma once
// A recorded draw list handed straight to SDL, call by call, as our pass would hand it: the floor
// the draw benchmarks compare our pass with.
#include <SDL.h>

#include <vector>

#include "hop/platform/render/draw_list.h"

namespace hop::bench {

// Queues `calls` on `r` (no flush: the caller flushes, as after our frame).
inline void ReplayBatches(SDL_Renderer* r, const std::vector<DrawList::Batch>& calls) {
    for (const auto& c : calls) {
        if (c.fill) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
            SDL_RenderFillRect(r, &c.rect);
            continue;
        }
        if (c.texture) SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_RenderGeometry(r, c.texture, c.verts.data(), static_cast<int>(c.verts.size()),
                           c.indices.data(), static_cast<int>(c.indices.size()));
    }
}

}  // namespace hop::bench
