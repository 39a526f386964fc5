#include <chrono>
#include <cstdio>
#include <thread>

#include "app/run.h"
#include "game/bot.h"
#include "platform/render/offscreen.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/stop_signal.h"
#include "platform/window/window.h"

namespace hop {

// Runs frames on the real clock until the window closes (or --frames are done); with
// --screenshot the last frame drawn is written to the file.
int RunWindowed(Engine& engine, const RunConfig& cfg) {
    constexpr std::chrono::microseconds kFrame{16667};
    Window window(engine);
    if (!window.ok()) {
        std::fprintf(stderr, "hopball: cannot open the window (see above); try --headless\n");
        return 1;
    }
    RealtimeClock clock;
    Bot bot;
    int frames = 0;
    while ((cfg.frames == 0 || frames < cfg.frames) && !Application::quitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        window.PumpEvents();
        // A stop signal (or SDL's quit on one) ends the run after this frame, which a
        // screenshot keeps.
        const bool stopping = StopSignal() != 0;
        if (Application::quitRequested() && !stopping) break;
        if (cfg.bot) bot.BeforeFrame();
        engine.Frame(clock.Tick());
        ++frames;
        const bool last = stopping || (cfg.frames != 0 && frames == cfg.frames);
        if (last && !cfg.screenshot.empty() && !SaveRendererPNG(window.renderer(), cfg.screenshot))
            return 1;
        window.Present();
        // Without vsync, pace the loop at about 60 frames a second instead of spinning.
        if (!window.vsync()) {
            const auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
        }
        if (stopping) break;
    }
    return StoppedBySignal();
}

}  // namespace hop
