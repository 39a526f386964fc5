#pragma once
/// \file
/// A renderer's, camera's or screen text's registration with the render system (render_system.h),
/// from its Awake to its OnDestroy: the system it is with and its place in the system's list.
#include <cstdint>

namespace hop {

class RenderSystem;

struct RenderEntry {
    RenderSystem* system = nullptr;
    uint32_t slot = 0;
};

}  // namespace hop
