#pragma once
/// \file
/// A renderer's, camera's or screen text's registration with the render system (render_system.h),
/// from its Awake to its OnDestroy: the system it is with and its place in the system's list.
#include <cstdint>

namespace hop {

class RenderSystem;

/// Where a renderer, camera or screen text is registered (see the file's description).
struct RenderEntry {
    /// The system it is registered with; null when it is not
    RenderSystem* system = nullptr;
    /// Its index in that system's list
    uint32_t slot = 0;
};

}  // namespace hop
