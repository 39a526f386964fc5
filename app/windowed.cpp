#include <cstdio>
#include <memory>

#include "app/run.h"
#include "app/web_page.h"
#include "game/bot.h"
#include "platform/render/offscreen.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/main_loop.h"
#include "platform/window/window.h"

namespace hop {
namespace {

// Everything the windowed frames use, owned by the frame loop.
struct WindowedRun {
    explicit WindowedRun(std::shared_ptr<Engine> e) : engine(std::move(e)), window(*engine) {}
    std::shared_ptr<Engine> engine;
    Window window;
    RealtimeClock clock;
    Bot bot;
    int frames = 0;
    int exitCode = 0;
};

}  // namespace

// Runs frames on the real clock until the window closes (or --frames are done); with
// --screenshot the last frame drawn is written to the file.
int RunWindowed(std::shared_ptr<Engine> engine, const RunConfig& cfg) {
    auto run = std::make_shared<WindowedRun>(std::move(engine));
    if (!run->window.ok()) {
        std::fprintf(stderr, "hopball: cannot open the window (see above); try --headless\n");
        return 1;
    }
    WebPage::Attach(run->engine, &run->frames);
    // Without vsync the desktop loop is paced at about 60 frames a second instead of spinning.
    const bool pace = !run->window.vsync();
    RunMainLoop(
        [run, cfg] {
            if ((cfg.frames != 0 && run->frames >= cfg.frames) || Application::quitRequested())
                return false;
            run->window.PumpEvents();
            if (Application::quitRequested()) return false;
            if (cfg.bot) run->bot.BeforeFrame();
            run->engine->Frame(run->clock.Tick());
            ++run->frames;
            const bool last = cfg.frames != 0 && run->frames == cfg.frames;
            if (last && !cfg.screenshot.empty() &&
                !SaveRendererPNG(run->window.renderer(), cfg.screenshot)) {
                run->exitCode = 1;
                return false;
            }
            run->window.Present();
            WebPage::FrameShown(run->frames);
            return true;
        },
        pace);
    return run->exitCode;
}

}  // namespace hop
