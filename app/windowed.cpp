#include <chrono>
#include <cstdio>
#include <thread>

#include "app/run.h"
#include "app/run_inputs.h"
#include "game/bot.h"
#include "platform/render/offscreen.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/frame_clock.h"
#include "platform/window/window.h"

namespace hop {

// Runs frames on the real clock until the window closes (or --frames are done); with
// --screenshot the last frame drawn is written to the file.
int RunWindowed(Engine& engine, const RunConfig& cfg, RunInputs& inputs) {
    constexpr std::chrono::microseconds kFrame{16667};
    Window window(engine);
    if (!window.ok()) {
        std::fprintf(stderr, "hopball: cannot open the window (see above); try --headless\n");
        return 1;
    }
    RealtimeClock clock;
    Bot bot(cfg.botSkill, engine.options().seed);
    const int limit = inputs.FrameLimit(cfg.frames);
    int frames = 0;
    while ((limit == 0 || frames < limit) && !Application::quitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        inputs.BeginFrame(frames);
        const bool focused = Application::isFocused();
        window.PumpEvents();
        if (Application::isFocused() != focused) inputs.Focus(Application::isFocused());
        if (Application::quitRequested()) break;
        if (cfg.bot) bot.BeforeFrame();
        engine.Frame(inputs.FrameTime(clock.Tick()));
        ++frames;
        const bool last = limit != 0 && frames == limit;
        if (last && !cfg.screenshot.empty() && !SaveRendererPNG(window.renderer(), cfg.screenshot))
            return 1;
        window.Present();
        // Without vsync, pace the loop at about 60 frames a second instead of spinning.
        if (!window.vsync()) {
            const auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
        }
    }
    return inputs.Save(frames) ? 0 : 1;
}

}  // namespace hop
