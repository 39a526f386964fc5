#include <cstdio>

#include "app/run.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/frame_clock.h"

namespace hop {

// Until the window system exists, a windowed run is a real-time headless run.
int RunWindowed(Engine& engine, const RunConfig& cfg) {
    std::fprintf(stderr, "hopball: no window system in this build; running without a window\n");
    RealtimeClock clock;
    int frames = 0;
    while ((cfg.frames == 0 || frames < cfg.frames) && !Application::quitRequested()) {
        engine.Frame(clock.Tick());
        ++frames;
    }
    return 0;
}

}  // namespace hop
